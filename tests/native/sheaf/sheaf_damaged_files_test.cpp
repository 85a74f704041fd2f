// Damaged and hostile files for both readers: every one gives a clean error
// and no document, without allocating on the word of a claimed count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "native/sheaf/sheaf_test_documents.h"
#include "sheaf/sheaf_binary_layout.h"
#include "sheaf/sheaf_crc32.h"
#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"

namespace {

// Builds binary payloads field by field, so tests can say anything a
// hostile file could say; Wrap gives them a correct header.
class Payload {
  public:
    // The larger fields are made of calls to this one. Each builder returns the payload itself, so
    // a whole sheet can be written as one chain.
    Payload& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Low byte first, whatever the machine's own order: 10000 is 0x2710 and goes out as 0x10,
    // 0x27, 0, 0.
    Payload& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Copies the bits unchanged, so NaN, infinities and denormals reach the reader exactly as
    // given.
    Payload& F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(bits >> (8 * i)));
        return *this;
    }
    // The leading 1 says that a paper follows; a sheet without one has a single 0 in its place.
    // The units are signed and keep their bits in the cast, so -2 goes out as 0xFFFFFFFE.
    Payload& Paper(double first, double second, std::int32_t units) {
        return U8(1).F64(first).F64(second).U32(static_cast<std::uint32_t>(units));
    }
    // Three bytes, a double and a count of 0: 3 + 8 + 4 = 15 bytes at the end of a sheet. The
    // points test steps back by that number.
    Payload& NoMarkup() { return U8(255).U8(0).U8(0).F64(0).U32(0); }
    // A sheet with paper, one line and no markup.
    Payload& PlainSheet() {
        // The 1 after the paper is the item count. The item begins with three bytes, its pen width
        // and its shape kind, and the line's four coordinates follow.
        Paper(210, 297, 1).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryLine);
        return F64(0).F64(0).F64(1).F64(1).NoMarkup();
    }
    std::vector<std::uint8_t> bytes;
};

// Puts version 1, no flags, the length and the checksum between magic and payload. The checksum
// covers the payload alone. With a header that fits, a test gets past the header's checks and
// reaches the one it is about.
std::vector<std::uint8_t> Wrap(const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> file(kSheafBinaryMagic.begin(), kSheafBinaryMagic.end());
    Payload header;
    header.U8(1).U8(0).U8(0).U8(0);
    header.U32(static_cast<std::uint32_t>(payload.size()));
    header.U32(SheafCrc32(payload));
    file.insert(file.end(), header.bytes.begin(), header.bytes.end());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// The part may stand anywhere in the message. The document has to be empty too, so that no
// half-read sheets get out with an error.
void ExpectRefused(const SheafReadResult& r, const std::string& part, const std::string& name) {
    EXPECT_FALSE(r.ok) << name;
    EXPECT_TRUE(r.document.sheets.empty()) << name;
    EXPECT_NE(r.error.find(part), std::string::npos) << name << ": \"" << r.error << "\"";
}

std::vector<std::uint8_t> Sample() { return WriteSheafBinary(EveryShapeDocument()).bytes; }

TEST(SheafDamagedFiles, AnythingButSheafIsNotASheafDocument) {
    // Among these are an empty file, seven bytes where the magic takes eight, and a UTF-8 byte
    // order mark with nothing but spaces after it.
    const std::string cases[] = {"",
                                 "hello",
                                 "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",
                                 "%PDF-1.4",
                                 std::string("\x89SHEAF\r", 7),
                                 "\xEF\xBB\xBF   ",
                                 "SHEAF"};
    for (const std::string& c : cases) {
        const std::vector<std::uint8_t> bytes(c.begin(), c.end());
        ExpectRefused(ReadSheafFile(bytes), "not a Sheaf document", c);
        ExpectRefused(ReadSheafBinary(bytes), "not a Sheaf binary document", c);
    }
    // Other XML is text, but not a Sheaf document.
    const std::string job = "<?xml version=\"1.0\"?><Sheaf_File><Print/></Sheaf_File>";
    // This one is recognised as text and handed on, so the complaint is about its root element and
    // not about the form.
    ExpectRefused(ReadSheafFile(std::vector<std::uint8_t>(job.begin(), job.end())),
                  "root element is not <sheaf>", job);
}

TEST(SheafDamagedFiles, TruncatedAtEveryByteIsRefused) {
    const std::vector<std::uint8_t> whole = Sample();
    // Stops one short of the full size, as the whole file is a good one.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + n);
        const SheafReadResult r = ReadSheafBinary(cut);
        ASSERT_FALSE(r.ok) << n;
        EXPECT_FALSE(r.error.empty()) << n;
    }
    // The same cuts with a header that matches them reach the payload's own
    // checks at every section boundary.
    const std::vector<std::uint8_t> payload(whole.begin() + kSheafBinaryHeaderSize, whole.end());
    for (std::size_t n = 0; n < payload.size(); ++n) {
        const SheafReadResult r = ReadSheafBinary(Wrap({payload.begin(), payload.begin() + n}));
        ASSERT_FALSE(r.ok) << n;
        EXPECT_TRUE(r.document.sheets.empty()) << n;
        // A search from the end that may start only at position 0 finds the word just where the
        // message begins with it. Each payload error therefore has to name its place first.
        EXPECT_EQ(r.error.rfind("offset ", 0), 0u) << n << ": " << r.error;
    }
    // And the text form cut at every byte.
    const std::vector<std::uint8_t> text = WriteSheafText(EveryShapeDocument()).bytes;
    // The bound leaves out the cut that loses only the last byte, unlike the two loops above.
    for (std::size_t n = 0; n + 1 < text.size(); ++n) {
        const SheafReadResult r = ReadSheafText({text.data(), n});
        ASSERT_FALSE(r.ok) << n;
        EXPECT_FALSE(r.error.empty()) << n;
    }
}

TEST(SheafDamagedFiles, HeaderDamageIsRefused) {
    const std::vector<std::uint8_t> whole = Sample();
    struct Case {
        const char* name;
        // Counted from the start of the file, header included.
        std::size_t at;
        int value;  // kFlip: one bit of the byte flipped
        const char* error;
    };
    // No byte value is negative, so the mark cannot be taken for one.
    constexpr int kFlip = -1;
    // Version, flags and magic can be changed without a new checksum, since that covers the
    // payload only. In the length case the highest byte becomes 0x7F, which claims at least
    // 2130706432 bytes; the reader has to compare that with the file's size and answer
    // "truncated".
    const Case cases[] = {
        {"flipped payload bit", kSheafBinaryHeaderSize + 9, kFlip, "checksum"},
        {"changed checksum", kSheafBinaryCrcOffset, kFlip, "checksum"},
        {"version 2", 8, 2, "unsupported version 2"},
        {"version 0", 8, 0, "unsupported version 0"},
        {"unknown flag", 10, 1, "unknown flags"},
        {"length too large", kSheafBinaryLengthOffset + 3, 0x7F, "truncated"},
        {"line ends rewritten", 6, '\n', "not a Sheaf binary document"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = whole;
        // Flipping a bit is certain to change the byte, whereas a fixed value might be the one
        // already there.
        bytes[c.at] = static_cast<std::uint8_t>(c.value == kFlip ? bytes[c.at] ^ 0x10 : c.value);
        ExpectRefused(ReadSheafBinary(bytes), c.error, c.name);
    }
    std::vector<std::uint8_t> longer = whole;
    // The length in the header stays as it was, so the extra byte lies behind the payload. The
    // last case of the payload test puts one inside it.
    longer.push_back(0);
    ExpectRefused(ReadSheafBinary(longer), "unexpected bytes after the document", "trailing");
}

TEST(SheafDamagedFiles, HostilePayloadsAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        Payload payload;
        const char* error;
    };
    // One sheet, built by `build`, then padding: the sheet and item counts
    // must not be refused as too long for the file before the check the
    // case is about.
    auto sheetWith = [](auto&& build) {
        Payload p;
        // The sheet count. What build adds starts with the paper flag.
        p.U32(1);
        build(p);
        for (int i = 0; i < 100; ++i) p.U8(0);
        return p;
    };
    // Counts are tested in two steps. Above the limit the error is "more than"; at the limit, with
    // too few bytes behind the count, it is "too short". So 10000 sheets pass the first check and
    // fail the second, as only one sheet follows. The extent 4.9e-324 is above zero, so it has to
    // be refused as too small and not as not positive. Units -2 has to appear with its sign, which
    // shows the field is read as signed.
    const Case cases[] = {
        {"a billion sheets", Payload().U32(1000000000), "more than 10000 sheets"},
        {"the most sheets, few bytes", Payload().U32(10000).PlainSheet(), "too short"},
        {"no sheets", Payload().U32(0), "at least one sheet"},
        {"NaN extent", sheetWith([&](Payload& p) { p.Paper(nan, 1, 1); }), "not a finite"},
        {"infinite extent", sheetWith([&](Payload& p) { p.Paper(1, inf, 1); }), "not a finite"},
        {"negative extent", sheetWith([&](Payload& p) { p.Paper(-210, 297, 1); }), "not positive"},
        {"zero extent", sheetWith([&](Payload& p) { p.Paper(210, 0, 1); }), "not positive"},
        {"huge extent", sheetWith([&](Payload& p) { p.Paper(1e300, 1, 1); }), "larger than"},
        {"tiny extent", sheetWith([&](Payload& p) { p.Paper(1, 1e-300, 1); }), "smaller than"},
        {"denormal extent", sheetWith([&](Payload& p) { p.Paper(4.9e-324, 1, 1); }),
         "smaller than"},
        {"units 3", sheetWith([&](Payload& p) { p.Paper(1, 1, 3); }), "units code 3"},
        {"units -2", sheetWith([&](Payload& p) { p.Paper(1, 1, -2); }), "units code -2"},
        {"paper flag 2", sheetWith([&](Payload& p) { p.U8(2); }), "paper flag"},
        {"four billion items", sheetWith([&](Payload& p) { p.U8(0).U32(0xFFFFFFFF); }),
         "more than 100000 items"},
        {"the most items, few bytes", sheetWith([&](Payload& p) { p.U8(0).U32(100000); }),
         "too short"},
        {"unknown shape",
         sheetWith([&](Payload& p) { p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(9); }),
         "unknown shape kind 9"},
        {"four billion points", sheetWith([&](Payload& p) {
             // No paper, one item, its three bytes, pen width and kind, then the claimed number of
             // points. Only padding follows.
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryPolyline).U32(0xFFFFFFFF);
         }),
         "more than 100000 points"},
        {"many points, few bytes", sheetWith([&](Payload& p) {
             // 50000 is within the limit, but the 100 bytes of padding cannot hold that many
             // points.
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryPolyline).U32(50000);
         }),
         "too short"},
        {"NaN coordinate", sheetWith([&](Payload& p) {
             // The line is complete and has its markup, so the NaN in its second coordinate is the
             // first thing wrong.
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryLine);
             p.F64(0).F64(nan).F64(1).F64(1).NoMarkup();
         }),
         "not finite"},
        {"negative pen", sheetWith([&](Payload& p) {
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(-1).U8(kSheafBinaryLine);
             p.F64(0).F64(0).F64(1).F64(1).NoMarkup();
         }),
         "pen width"},
        {"huge text", sheetWith([&](Payload& p) {
             // A text has a position, one more number and its length in bytes. The length is
             // refused by the limit before its bytes are looked for.
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryText);
             p.F64(0).F64(0).F64(1).U32(0xFFFFFFFF);
         }),
         "longer than 4096 bytes"},
        {"text past the end", sheetWith([&](Payload& p) {
             // 4000 is within the limit of 4096, but only 101 bytes are left: the 'a' and the
             // padding.
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryText);
             p.F64(0).F64(0).F64(1).U32(4000).U8('a');
         }),
         "ends too early"},
        {"text not UTF-8", sheetWith([&](Payload& p) {
             // 0xC3 opens a sequence of two bytes, and 'a' cannot be the second.
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryText);
             p.F64(0).F64(0).F64(1).U32(2).U8(0xC3).U8('a').NoMarkup();
         }),
         "not valid UTF-8"},
        {"text with a non-character", sheetWith([&](Payload& p) {
             // These bytes are well formed and stand for U+FFFF. XML, which the text form uses,
             // does not allow that character, so the binary reader refuses it too.
             p.U8(0).U32(1).U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryText);
             p.F64(0).F64(0).F64(1).U32(3).U8(0xEF).U8(0xBF).U8(0xBF).NoMarkup();
         }),
         "not valid UTF-8"},
        {"trailing bytes", Payload().U32(1).PlainSheet().U8(0), "after the last sheet"},
    };
    for (const Case& c : cases)
        ExpectRefused(ReadSheafBinary(Wrap(c.payload.bytes)), c.error, c.name);
}

// Each limit from both sides: the writers write the most the readers read,
// and neither goes one further.
TEST(SheafLimits, PaperExtents) {
    // Paper extents: the smallest and the largest are read back; beyond
    // either, neither writer nor reader takes them.
    for (const auto& [first, second, ok] : {std::tuple{kSheafMinExtent, kSheafMaxExtent, true},
                                            std::tuple{kSheafMinExtent * 0.999, 1.0, false},
                                            std::tuple{1.0, kSheafMaxExtent * 1.001, false}}) {
        // The first case puts both limits on one sheet. The other two go just past one of them and
        // leave the other side at 1.0, so a single extent is at fault.
        SheafDocument paper;
        paper.sheets.emplace_back();
        paper.sheets[0].paper = SheafPaper{first, second, kSheafUnitsInches};
        for (SheafForm form : {SheafForm::kBinary, SheafForm::kText}) {
            const SheafWriteResult w = WriteSheafFile(paper, form);
            EXPECT_EQ(w.ok, ok) << first << " " << second;
            if (w.ok) {
                // Equality is exact, so the text form too has to bring back the same doubles at
                // both ends of the range.
                EXPECT_EQ(ReadSheafFile(w.bytes).document, paper);
            }
        }
        // The writer gives no bytes for a bad extent, so the reader gets the same paper from a
        // payload made by hand: one sheet, no items, no markup.
        Payload p;
        p.U32(1).Paper(first, second, 0).U32(0).NoMarkup();
        EXPECT_EQ(ReadSheafBinary(Wrap(p.bytes)).ok, ok) << first << " " << second;
    }
}

TEST(SheafLimits, Sheets) {
    SheafDocument doc;
    // Empty sheets, without paper or items, are enough to reach the limit.
    doc.sheets.resize(kSheafMaxSheets);
    const SheafWriteResult most = WriteSheafBinary(doc);
    ASSERT_TRUE(most.ok) << most.error;
    const SheafReadResult back = ReadSheafBinary(most.bytes);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.document.sheets.size(), kSheafMaxSheets);
    doc.sheets.emplace_back();
    EXPECT_FALSE(WriteSheafBinary(doc).ok);
    Payload over;
    over.U32(kSheafMaxSheets + 1);
    // The loop runs once more than the limit, so all 10001 claimed sheets are there, 20 bytes
    // each. Missing bytes cannot be the reason for the refusal.
    for (std::size_t i = 0; i <= kSheafMaxSheets; ++i) over.U8(0).U32(0).NoMarkup();
    ExpectRefused(ReadSheafBinary(Wrap(over.bytes)), "more than 10000 sheets", "sheets + 1");
}

TEST(SheafLimits, ItemsOfASheet) {
    // Content and markup apart.
    SheafDocument items;
    items.sheets.emplace_back();
    for (std::size_t i = 0; i < kSheafMaxItemsPerSheet; ++i) {
        // An empty text is an item but has no points, so the limit on points stays out of the way.
        // Content and markup both reach 100000, which shows that each list has a limit of its own.
        SheafAddItem(items.sheets[0], SheafText{{0, 0}, 1, ""}, {0, 0, 0});
        SheafAddMarkup(items.sheets[0], SheafText{{0, 0}, 1, ""});
    }
    const SheafWriteResult mostItems = WriteSheafBinary(items);
    ASSERT_TRUE(mostItems.ok) << mostItems.error;
    EXPECT_EQ(ReadSheafBinary(mostItems.bytes).document, items);
    // The old header would no longer fit the changed payload, so it is cut off and Wrap makes a
    // new one.
    std::vector<std::uint8_t> oneMore(mostItems.bytes.begin() + kSheafBinaryHeaderSize,
                                      mostItems.bytes.end());
    // The sheet count takes bytes 0 to 3 and the paper flag byte 4, so the item count starts at 5
    // and the first item at 9. 100000 is 0x186A0: its low byte goes from 0xA0 to 0xA1 without a
    // carry.
    oneMore[5] = static_cast<std::uint8_t>(oneMore[5] + 1);  // content count, low byte
    Payload text;
    // A complete empty text, so the bytes agree with the raised count and only the limit is
    // broken.
    text.U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryText).F64(0).F64(0).F64(1).U32(0);
    oneMore.insert(oneMore.begin() + 9, text.bytes.begin(), text.bytes.end());
    ExpectRefused(ReadSheafBinary(Wrap(oneMore)), "more than 100000 items", "items + 1");
    // The content is still at its limit here; the markup alone goes past its own.
    SheafAddMarkup(items.sheets[0], SheafText{{0, 0}, 1, ""});
    EXPECT_FALSE(WriteSheafBinary(items).ok);
}

TEST(SheafLimits, Points) {
    // Points of one shape.
    SheafDocument points;
    points.sheets.emplace_back();
    SheafPolyline line;
    // Lays the 100000 points out in rows of 1000, so point 2345 is at (345, 2). No two are the
    // same, so a lost or swapped point shows in the comparison.
    for (std::size_t i = 0; i < kSheafMaxPointsPerShape; ++i)
        line.points.push_back({static_cast<double>(i % 1000), static_cast<double>(i / 1000)});
    SheafAddItem(points.sheets[0], line, {0, 0, 0});
    for (SheafForm form : {SheafForm::kBinary, SheafForm::kText}) {
        const SheafWriteResult w = WriteSheafFile(points, form);
        ASSERT_TRUE(w.ok) << w.error;
        const SheafReadResult r = ReadSheafFile(w.bytes);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.document, points);
    }
    // Changes the copy inside the sheet. The line itself stays at the limit for one shape and is
    // used again below.
    std::get<SheafPolyline>(points.sheets[0].content[0].shape).points.push_back({1, 1});
    EXPECT_FALSE(WriteSheafBinary(points).ok);
    EXPECT_FALSE(WriteSheafText(points).ok);

    // Points of the whole document: twenty full shapes are the most.
    SheafDocument total;
    total.sheets.emplace_back();
    // 20 shapes of 100000 points make 2000000, exactly the limit for a document.
    for (std::size_t i = 0; i < kSheafMaxPointsPerDocument / kSheafMaxPointsPerShape; ++i)
        SheafAddItem(total.sheets[0], line, {0, 0, 0});
    const SheafWriteResult all = WriteSheafBinary(total);
    ASSERT_TRUE(all.ok) << all.error;
    EXPECT_TRUE(ReadSheafBinary(all.bytes).ok);
    // Texts count no points: one more still goes both ways.
    SheafDocument withText = total;
    SheafAddItem(withText.sheets[0], SheafText{{0, 0}, 1, "t"}, {0, 0, 0});
    const SheafWriteResult textToo = WriteSheafBinary(withText);
    ASSERT_TRUE(textToo.ok) << textToo.error;
    EXPECT_EQ(ReadSheafBinary(textToo.bytes).document, withText);
    // A line counts as two points, which makes 2000002.
    SheafAddItem(total.sheets[0], SheafLine{{0, 0}, {1, 1}}, {0, 0, 0});
    EXPECT_FALSE(WriteSheafBinary(total).ok);
    // The reader counts too: the extra line appended by hand.
    std::vector<std::uint8_t> payload(all.bytes.begin() + kSheafBinaryHeaderSize, all.bytes.end());
    // The same place as in the items test, since this sheet has no paper either. The count goes
    // from 20 to 21.
    payload[5] = static_cast<std::uint8_t>(payload[5] + 1);  // item count, low byte
    Payload line2;
    line2.U8(0).U8(0).U8(0).F64(0).U8(kSheafBinaryLine).F64(0).F64(0).F64(1).F64(1);
    // The empty markup fills the last 15 bytes, so the line becomes the last item, behind the
    // twenty full shapes. No single shape is too long, so the reader has to keep a sum over all of
    // them to notice.
    payload.insert(payload.end() - 15,  // before the markup
                   line2.bytes.begin(), line2.bytes.end());
    ExpectRefused(ReadSheafBinary(Wrap(payload)), "points in all", "points + 2");
}

}  // namespace
