// The PDF writer's contract without outside tools: a failure anywhere ends
// the write as a failure, the limits on pages and coordinates hold from both
// sides, and the file's structure (cross reference offsets, outline, paper)
// is what a reader needs. The real readers check the files in
// sheaf_pdf_tools_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <string>

#include "pdf/sheaf_pdf_canvas.h"
#include "pdf/sheaf_pdf_writer.h"

namespace {

// A blue line that stays 10 mm from the edges at both ends, and one text. Callers pass a long text
// to make the page's content large.
SheafSheet A4Sheet(const std::string& text = "Plan") {
    SheafSheet sheet;
    sheet.paper = SheafPaper{210, 297, kSheafUnitsMillimetres};
    SheafAddItem(sheet, SheafLine{{10, 10}, {200, 287}}, {0, 0, 255}, 0.5);
    SheafAddItem(sheet, SheafText{{20, 20}, 5, text}, {0, 0, 0});
    return sheet;
}

// The empty fallback has no effect for a sheet with paper and known units, such as those of
// A4Sheet().
SheafPdfPage PageFor(const SheafSheet& sheet) {
    SheafPdfPage page;
    page.paper = SheafPdfPaperForSheet(sheet, {});
    return page;
}

// Takes the first `accepted` writes and refuses the rest.
class RefusingSink : public ISheafPdfSink {
  public:
    explicit RefusingSink(std::size_t accepted) : accepted_(accepted) {}
    bool Write(std::string_view bytes) override {
        // Counted before the refusal, so a test can see whether the writer calls again after a
        // failed write: if it does not, the count ends at accepted_ + 1.
        ++writes;
        if (writes > accepted_) return false;
        kept += bytes;
        return true;
    }
    std::size_t writes = 0;
    std::string kept;

  private:
    std::size_t accepted_;
};

// Counts bytes only, for files too large to keep.
class CountingSink : public ISheafPdfSink {
  public:
    bool Write(std::string_view bytes) override {
        bytes_ += bytes.size();
        // Keeps the end of the latest write, at most 16 bytes. The size is tested first because
        // subtracting 16 from a shorter one would wrap to a huge position, at which substr throws.
        last_ = std::string(bytes.substr(bytes.size() > 16 ? bytes.size() - 16 : 0));
        return true;
    }
    std::uint64_t bytes_ = 0;
    std::string last_;
};

// Letters that do not repeat, so compression leaves pages large.
std::string Noise(std::size_t length, std::uint32_t seed) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        // The unsigned product wraps at 32 bits, which is intended. The same seed gives the same
        // text on every run, and the sink failure test needs that to repeat its writes.
        seed = seed * 1103515245u + 12345u;
        // Gives the characters from A (65) to z (65 + 57 = 122), with the few signs between the
        // two alphabets. The upper bits are used because the low bits of such a generator repeat
        // quickly.
        text += static_cast<char>('A' + (seed >> 16) % 58);
    }
    return text;
}

// Writes one document and stops at the first refusal, without calling Finish() after it. The error
// text is copied out on success as well, and a null pointer skips that.
bool WriteJob(ISheafPdfSink& sink, std::size_t sheets, std::string* error = nullptr) {
    CSheafPdfWriter writer(sink, {L"Job"});
    bool ok = writer.BeginDocument(L"Tower");
    for (std::size_t i = 0; ok && i < sheets; ++i) {
        // The page index is the seed, so no two pages share their text.
        const SheafSheet sheet = A4Sheet(Noise(3000, static_cast<std::uint32_t>(i)));
        ok = writer.AddPage(sheet, PageFor(sheet), L"Sheet " + std::to_wstring(i + 1));
    }
    ok = ok && writer.Finish();
    if (error) *error = writer.Error();
    // The writer reports failure by its results and by Failed(); every job written through this
    // helper checks that the two agree.
    if (ok != !writer.Failed()) ADD_FAILURE() << "result and Failed() disagree";
    return ok;
}

TEST(SheafPdfWriter, ASinkThatFailsAtAnyPointFailsTheWholeWrite) {
    // A first run that refuses nothing counts the writes of the whole job, which sets the range of
    // the loop below.
    RefusingSink all(std::numeric_limits<std::size_t>::max());
    ASSERT_TRUE(WriteJob(all, 60));
    ASSERT_GE(all.writes, 3u);  // the pages go out as they are written
    // Each round refuses a write one later than the round before, from the first to the last of
    // the job. It stops short of all.writes, as a sink that accepts that many would let the job
    // succeed.
    for (std::size_t accepted = 0; accepted < all.writes; ++accepted) {
        RefusingSink sink(accepted);
        std::string error;
        EXPECT_FALSE(WriteJob(sink, 60, &error)) << "failing write " << accepted + 1;
        EXPECT_EQ(error, "the PDF file could not be written");
        EXPECT_EQ(sink.writes, accepted + 1) << "nothing is written after a failure";
    }
}

TEST(SheafPdfWriter, MisusedWritesFailWithAReason) {
    const SheafSheet sheet = A4Sheet();
    {
        CSheafPdfMemorySink sink;
        CSheafPdfWriter writer(sink, {L"Job"});
        EXPECT_FALSE(writer.AddPage(sheet, PageFor(sheet), L"1"));
        EXPECT_EQ(writer.Error(), "a page was added before its document");
        // The call would be in order by itself, but the first failure is final: neither a document
        // nor Finish() is taken after it.
        EXPECT_FALSE(writer.BeginDocument(L"late"));
        EXPECT_FALSE(writer.Finish());
    }
    {
        CSheafPdfMemorySink sink;
        CSheafPdfWriter writer(sink, {L"Job"});
        ASSERT_TRUE(writer.BeginDocument(L"Empty"));
        EXPECT_FALSE(writer.Finish());
        EXPECT_EQ(writer.Error(), "the PDF file would have no pages");
        // Nothing at all has reached the sink, not even a file header, so a document without pages
        // leaves no partial file.
        EXPECT_TRUE(sink.Bytes().empty());
    }
    {
        CSheafPdfMemorySink sink;
        CSheafPdfWriter writer(sink, {L"Job"});
        ASSERT_TRUE(writer.BeginDocument(L"One"));
        ASSERT_TRUE(writer.AddPage(sheet, PageFor(sheet), L"1"));
        ASSERT_TRUE(writer.Finish());
        // The finished file is copied, so that it can be compared after the refused calls below.
        // They must not add a byte to it.
        const std::string complete = sink.Bytes();
        EXPECT_FALSE(writer.AddPage(sheet, PageFor(sheet), L"2"));
        EXPECT_FALSE(writer.Finish());
        EXPECT_EQ(writer.Error(), "the PDF file is already finished");
        EXPECT_EQ(sink.Bytes(), complete);
    }
}

TEST(SheafPdfWriter, TakesAsManyPagesAsTheLimitAndNotOneMore) {
    SheafSheet sheet;  // the smallest page: white paper only
    sheet.paper = SheafPaper{10, 10, kSheafUnitsMillimetres};
    // The same job runs on both sides of the limit: the first must finish, the second must fail.
    for (const std::size_t pages : {kSheafPdfMaxPages, kSheafPdfMaxPages + 1}) {
        CountingSink sink;
        CSheafPdfWriter writer(sink, {L"Many"});
        ASSERT_TRUE(writer.BeginDocument(L"Many"));
        bool ok = true;
        for (std::size_t i = 0; ok && i < pages; ++i)
            ok = writer.AddPage(sheet, PageFor(sheet), {});
        ok = ok && writer.Finish();
        EXPECT_EQ(ok, pages <= kSheafPdfMaxPages) << pages;
        // Holds for both runs, since the refused page is not counted.
        EXPECT_EQ(writer.PageCount(), kSheafPdfMaxPages);
        if (ok) {
            // The sink keeps just the end of the latest write, so this needs the closing mark to
            // arrive whole in the last one.
            EXPECT_EQ(sink.last_.substr(sink.last_.size() - 6), "%%EOF\n");
            EXPECT_EQ(sink.bytes_, writer.BytesWritten());
        } else {
            EXPECT_EQ(writer.Error(), "the PDF file would have more than 100000 pages");
        }
    }
}

TEST(SheafPdfWriter, CrossReferenceOffsetsPointAtTheirObjects) {
    CSheafPdfMemorySink sink;
    ASSERT_TRUE(WriteJob(sink, 3));
    const std::string& pdf = sink.Bytes();
    // The search goes from the end, as a reader's does, since the valid entry is the last in the
    // file.
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    // Skips "xref\n" (5 bytes) and the "0 " of the first object number (2 bytes); stoul then stops
    // at the line end. Three pages give 16, where the leading 1 in the sum is the table's entry
    // for object 0.
    const std::size_t count = std::stoul(pdf.substr(xref + 7));
    // Three pages: pages tree, font, two objects a page, outline root, one
    // document, three sheets, information and catalogue.
    EXPECT_EQ(count, 1 + 2 + 6 + 5 + 2u);
    // The entries begin after the line "0 16", which starts 5 bytes past xref.
    const std::size_t table = pdf.find('\n', xref + 5) + 1;
    // Object 0 heads the list of free objects and has no place in the file, so the check starts at
    // 1.
    for (std::size_t n = 1; n < count; ++n) {
        // Every entry is exactly 20 bytes: ten digits of offset, a space, five digits of
        // generation, a space, the letter n, a space and a newline. That is how a reader finds
        // entry n without reading those before it.
        const std::string entry = pdf.substr(table + 20 * n, 20);
        ASSERT_EQ(entry.substr(10), " 00000 n \n") << n;
        const std::size_t offset = std::stoul(entry.substr(0, 10));
        // " 0 obj" is 6 characters long, so for object 12 the 8 bytes "12 0 obj" must stand at the
        // offset.
        EXPECT_EQ(pdf.compare(offset, std::to_string(n).size() + 6, std::to_string(n) + " 0 obj"),
                  0)
            << "object " << n;
    }
}

// The objects of a file as number and text between "obj" and "endobj".
std::map<int, std::string> Objects(const std::string& pdf) {
    std::map<int, std::string> out;
    // The number must start a line, so the end of a longer number is not taken for an object of
    // its own.
    const std::regex start(R"((^|\n)(\d+) 0 obj\n)");
    for (std::sregex_iterator it(pdf.begin(), pdf.end(), start), end; it != end; ++it) {
        const std::size_t from = static_cast<std::size_t>(it->position(0) + it->length(0));
        out[std::stoi((*it)[2].str())] = pdf.substr(from, pdf.find("\nendobj", from) - from);
    }
    return out;
}

// The object a dictionary's key refers to; 0 when it has none.
int Ref(const std::string& dict, const std::string& key) {
    std::smatch m;
    // The key is used as part of the pattern and must be followed by a reference, so a key with
    // another kind of value also gives 0. Object 0 is never a real target, which leaves 0 free to
    // mean none.
    if (!std::regex_search(dict, m, std::regex(key + " (\\d+) 0 R"))) return 0;
    return std::stoi(m[1].str());
}

struct OutlineItem {
    // Without the leading FEFF: the title A is kept as 0041.
    std::string title;  // the hex text string
    int page = 0;       // the destination's page object
    std::vector<OutlineItem> kids;
};

// Walks an outline level from its parent, checking the links both ways and
// the counts of an open outline.
std::vector<OutlineItem> Kids(const std::map<int, std::string>& objects, int parent,
                              std::size_t& descendants) {
    std::vector<OutlineItem> kids;
    const std::string& p = objects.at(parent);
    // Remembers the item before, 0 at the start, so the first item must have no /Prev and each
    // later one must name its neighbour.
    int previous = 0;
    // Follows /Next until an item has none. A link to an object that does not exist makes at()
    // throw, which fails the test.
    for (int item = Ref(p, "/First"); item != 0; item = Ref(objects.at(item), "/Next")) {
        const std::string& dict = objects.at(item);
        EXPECT_EQ(Ref(dict, "/Parent"), parent) << dict;
        EXPECT_EQ(Ref(dict, "/Prev"), previous) << dict;
        if (Ref(dict, "/Next") == 0) {
            EXPECT_EQ(Ref(p, "/Last"), item) << p;
        }
        previous = item;
        OutlineItem out;
        std::smatch m;
        EXPECT_TRUE(std::regex_search(dict, m, std::regex("/Title <FEFF([0-9A-F]*)>")));
        out.title = m[1].str();
        EXPECT_TRUE(std::regex_search(dict, m, std::regex(R"(/Dest \[(\d+) 0 R /Fit\])")));
        out.page = std::stoi(m[1].str());
        // The space after Page matters: without it the page tree's /Type /Pages would match too.
        EXPECT_NE(objects.at(out.page).find("/Type /Page "), std::string::npos);
        std::size_t below = 0;
        out.kids = Kids(objects, item, below);
        if (below > 0) {
            EXPECT_NE(dict.find("/Count " + std::to_string(below) + " "), std::string::npos)
                << dict;
        }
        // Adds to the caller's count, which must start at 0. A document with two sheets adds 3 and
        // one with a single sheet adds 2, so the root of the test below must say 5.
        descendants += 1 + below;
        kids.push_back(std::move(out));
    }
    return kids;
}

TEST(SheafPdfWriter, OutlineHasEachDocumentWithPagesAndItsNamedSheets) {
    CSheafPdfMemorySink sink;
    CSheafPdfWriter writer(sink, {L"Job"});
    const SheafSheet sheet = A4Sheet();
    ASSERT_TRUE(writer.BeginDocument(L"A"));
    ASSERT_TRUE(writer.AddPage(sheet, PageFor(sheet), L"1"));
    ASSERT_TRUE(writer.AddPage(sheet, PageFor(sheet), L"2"));
    ASSERT_TRUE(writer.BeginDocument(L"B"));  // no page: no bookmark
    ASSERT_TRUE(writer.BeginDocument(L"C"));
    ASSERT_TRUE(writer.AddPage(sheet, PageFor(sheet), L""));  // a copy: no bookmark
    ASSERT_TRUE(writer.AddPage(sheet, PageFor(sheet), L"x"));
    ASSERT_TRUE(writer.Finish());

    const std::map<int, std::string> objects = Objects(sink.Bytes());
    int catalog = 0;
    std::vector<int> pages;
    // The map runs by object number, so pages[0] is the page with the lowest number; the checks
    // below take that order as the order in which the pages were added.
    for (const auto& [number, dict] : objects) {
        if (dict.find("/Type /Catalog") != std::string::npos) catalog = number;
        if (dict.find("/Type /Page ") != std::string::npos) pages.push_back(number);
    }
    ASSERT_NE(catalog, 0);
    ASSERT_EQ(pages.size(), 4u);
    const int root = Ref(objects.at(catalog), "/Outlines");
    ASSERT_NE(root, 0);
    EXPECT_NE(objects.at(catalog).find("/PageMode /UseOutlines"), std::string::npos);
    std::size_t all = 0;
    const std::vector<OutlineItem> documents = Kids(objects, root, all);
    EXPECT_NE(objects.at(root).find("/Count " + std::to_string(all) + " "), std::string::npos);
    ASSERT_EQ(documents.size(), 2u);
    // Titles are UTF-16 in hex: 0041 is A, 0043 is C and 0078 is x. B has no page and is missing,
    // so C follows A directly.
    EXPECT_EQ(documents[0].title, "0041");
    EXPECT_EQ(documents[0].page, pages[0]);
    ASSERT_EQ(documents[0].kids.size(), 2u);
    EXPECT_EQ(documents[0].kids[0].title, "0031");
    EXPECT_EQ(documents[0].kids[0].page, pages[0]);
    EXPECT_EQ(documents[0].kids[1].page, pages[1]);
    EXPECT_EQ(documents[1].title, "0043");
    EXPECT_EQ(documents[1].page, pages[2]) << "a document leads to its first page";
    ASSERT_EQ(documents[1].kids.size(), 1u);
    EXPECT_EQ(documents[1].kids[0].title, "0078");
    EXPECT_EQ(documents[1].kids[0].page, pages[3]);
}

TEST(SheafPdfWriter, PagesTakeTheirPaperAndOrientation) {
    // Sides are in tenths of a millimetre: 2100 / 254 x 72 = 595.276 points. The orientation
    // decides which side is the width, whatever the order given, so 2970 x 2100 in portrait is
    // still 595.276 wide. Sides of 1, 0 or -5 all end at the smallest page of 3 x 3.
    const struct {
        SheafPdfPaper paper;
        const char* mediaBox;
    } cases[] = {
        {{2100, 2970, kSheafOrientationPortrait}, "[0 0 595.276 841.89]"},
        {{2970, 2100, kSheafOrientationPortrait}, "[0 0 595.276 841.89]"},  // sides either way
        {{2970, 4200, kSheafOrientationLandscape}, "[0 0 1190.551 841.89]"},
        {{2159, 2794, kSheafOrientationNotSet}, "[0 0 612 792]"},
        {{1, 1, kSheafOrientationPortrait}, "[0 0 3 3]"},  // PDF's smallest page
        {{32767, 32767, kSheafOrientationPortrait}, "[0 0 9288.283 9288.283]"},
        {{0, -5, kSheafOrientationLandscape}, "[0 0 3 3]"},
    };
    for (const auto& c : cases) {
        CSheafPdfMemorySink sink;
        CSheafPdfWriter writer(sink, {L"Job"});
        // The paper is set by hand instead of through PageFor(), which would give the sheet's own
        // A4 in every case.
        SheafPdfPage page;
        page.paper = c.paper;
        ASSERT_TRUE(writer.BeginDocument(L"D"));
        ASSERT_TRUE(writer.AddPage(A4Sheet(), page, L"1"));
        ASSERT_TRUE(writer.Finish());
        EXPECT_NE(sink.Bytes().find(std::string("/MediaBox ") + c.mediaBox), std::string::npos)
            << c.mediaBox;
    }
}

TEST(SheafPdfWriter, ASheetWithKnownUnitsGetsItsOwnPaperAndOthersTheFallback) {
    const SheafPdfPaper letter{2159, 2794, kSheafOrientationPortrait};
    SheafSheet a3;
    // 42 cm are 4200 tenths of a millimetre. The result names the shorter side first and tells by
    // its orientation that the sheet is wider than high.
    a3.paper = SheafPaper{42, 29.7, kSheafUnitsCentimetres};
    EXPECT_EQ(SheafPdfPaperForSheet(a3, letter),
              (SheafPdfPaper{2970, 4200, kSheafOrientationLandscape}));
    SheafSheet tabloid;
    tabloid.paper = SheafPaper{11, 17, kSheafUnitsInches};
    EXPECT_EQ(SheafPdfPaperForSheet(tabloid, letter),
              (SheafPdfPaper{2794, 4318, kSheafOrientationPortrait}));
    SheafSheet noUnits;
    // Without a unit the numbers can't give a size, but their proportion still counts: 400 by 300
    // turns the letter fallback to landscape.
    noUnits.paper = SheafPaper{400, 300, kSheafUnitsNone};
    EXPECT_EQ(SheafPdfPaperForSheet(noUnits, letter),
              (SheafPdfPaper{2159, 2794, kSheafOrientationLandscape}));
    SheafSheet noPaper;
    SheafAddItem(noPaper, SheafLine{{0, 0}, {10, 30}}, {});
    EXPECT_EQ(SheafPdfPaperForSheet(noPaper, letter), letter);
    SheafSheet huge;
    // A million inches would be 254 million tenths of a millimetre, so both sides are held at
    // 32767. A square sheet counts as portrait.
    huge.paper = SheafPaper{1e6, 1e6, kSheafUnitsInches};
    EXPECT_EQ(SheafPdfPaperForSheet(huge, letter),
              (SheafPdfPaper{32767, 32767, kSheafOrientationPortrait}));
}

// Every number of a content stream, as written.
std::vector<double> Numbers(const std::string& content) {
    std::vector<double> out;
    // The separator after a number is looked at but not consumed, because it is also the one
    // before the next number; otherwise "1 2 3" would give 1 and 3. In "/F1 32767 Tf" the 1 is
    // part of a name and is passed over.
    const std::regex number(R"((^|[ \n])(-?[0-9]+(\.[0-9]+)?)(?=[ \n]))");
    for (std::sregex_iterator it(content.begin(), content.end(), number), end; it != end; ++it)
        out.push_back(std::stod((*it)[2].str()));
    return out;
}

TEST(SheafPdfCanvas, LinesAndAreasAreCutAtTheCoordinateLimitKeepingTheirDirection) {
    // Device points for a page 100 high: PDF's (x, y) is (x, 100 - y).
    const auto at = [](double x, double y) { return SheafDevicePoint{x, 100 - y}; };
    // In the third case the line leaves at x = 32767 and comes back on its way to (0, 10), where y
    // is 10 x (1 - 0.032767) = 9.672. The way back starts with a new m, so no line is drawn along
    // the limit. In the second, halving 32767 keeps the slope: 16383.5.
    const struct {
        std::vector<SheafDevicePoint> points;
        const char* path;
    } lines[] = {
        {{at(1, 2), at(3, 4)}, "1 2 m\n3 4 l\nS\n"},
        {{at(0, 0), at(2e6, 1e6)}, "0 0 m\n32767 16383.5 l\nS\n"},
        {{at(0, 0), at(1e6, 0), at(0, 10)}, "0 0 m\n32767 0 l\n32767 9.672 m\n0 10 l\nS\n"},
        {{at(-1e9, 5), at(1e9, 5)}, "-32767 5 m\n32767 5 l\nS\n"},
        {{at(40000, 0), at(40000, 10), at(0, 10)}, "32767 10 m\n0 10 l\nS\n"},
        {{at(40000, 0), at(50000, 10)}, ""},  // wholly beyond: nothing at all
    };
    for (const auto& line : lines) {
        CSheafPdfCanvas canvas(100);
        canvas.StrokePolyline(line.points, {255, 0, 0}, 2);
        // A line wholly beyond the limit leaves no colour or width behind either, just the line
        // styles each canvas starts with.
        const std::string drawn = line.path[0] ? std::string("1 0 0 RG\n2 w\n") + line.path : "";
        EXPECT_EQ(canvas.Content(), "1 J 1 j\n" + drawn);
    }
    CSheafPdfCanvas canvas(100);
    // The long side runs so far out that the whole square up to the limit lies inside the
    // triangle, so the cut area gains the corner 32767 32767.
    const SheafDevicePoint triangle[] = {at(0, 0), at(1e9, 0), at(0, 1e9)};
    canvas.FillPolygon(triangle, {0, 0, 0});
    EXPECT_NE(canvas.Content().find("0 0 m\n32767 0 l\n32767 32767 l\n"), std::string::npos)
        << canvas.Content();
    // Blue is used for this area alone, so its colour in the content would show that something of
    // it was written.
    const SheafDevicePoint beyond[] = {at(4e4, 0), at(5e4, 0), at(5e4, 1)};
    canvas.FillPolygon(beyond, {0, 0, 255});
    canvas.DrawText(at(-4e4, 0), 10, "far", {});
    // A size that is too large is held at the limit and still drawn, as is the line width below,
    // while a text that starts beyond the limit is dropped.
    canvas.DrawText(at(0, 0), 1e9, "big", {});
    canvas.StrokePolyline(std::vector<SheafDevicePoint>{at(0, 0), at(1, 1)}, {}, 1e9);
    EXPECT_EQ(canvas.Content().find("0 0 1 rg"), std::string::npos) << "nothing left to fill";
    EXPECT_EQ(canvas.Content().find("(far)"), std::string::npos);
    EXPECT_NE(canvas.Content().find("BT /F1 32767 Tf 0 0 Td (big) Tj ET"), std::string::npos);
    EXPECT_NE(canvas.Content().find("32767 w\n"), std::string::npos);
    for (double v : Numbers(canvas.Content())) EXPECT_LE(std::fabs(v), kSheafPdfMaxCoordinate);
}

TEST(SheafPdfCanvas, NonFiniteCallsAreLeftOut) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    CSheafPdfCanvas canvas(100);
    const SheafDevicePoint inside[] = {{1, 2}, {3, 4}};
    const std::size_t before = canvas.Content().size();
    // One bad point among good ones drops the whole line or area, not just the parts that touch
    // it.
    const SheafDevicePoint bad[] = {{1, 2}, {kNaN, 4}, {5, 6}};
    canvas.StrokePolyline(bad, {}, 1);
    canvas.FillPolygon(bad, {});
    canvas.DrawText({kInf, 0}, 10, "x", {});
    canvas.DrawText({0, 0}, kNaN, "x", {});
    canvas.DrawText({0, 0}, 0, "x", {});
    canvas.DrawText({0, 0}, 10, "\x01", {});  // nothing the font can show
    EXPECT_EQ(canvas.Content().size(), before);
    // Text that was left out must not mark the font as used.
    EXPECT_FALSE(canvas.UsesFont());
    // The width becomes 0, which PDF defines as the thinnest line a device can draw. The points
    // are turned over for the page height of 100, so y = 2 is written as 98.
    canvas.StrokePolyline(inside, {255, 0, 0}, kInf);
    EXPECT_EQ(canvas.Content(), "1 J 1 j\n1 0 0 RG\n0 w\n1 98 m\n3 96 l\nS\n")
        << "an infinite width is the thinnest";
}

TEST(SheafPdfCanvas, ArcsAreCurvesThroughTheirEnds) {
    CSheafPdfCanvas canvas(100);
    // A quarter circle from the right of the centre to the top (upwards on
    // the page), then half an ellipse clockwise.
    ASSERT_TRUE(canvas.StrokeArc({{50, 50}, 10, 10, 0, 90}, {}, 0));
    // A quarter circle is one curve whose control points lie 0.5523 x radius along the tangents:
    // with radius 10 that is 5.523 from (60, 50) upwards and from (50, 60) to the right.
    EXPECT_NE(canvas.Content().find("60 50 m\n60 55.523 55.523 60 50 60 c\nS\n"), std::string::npos)
        << canvas.Content();
    // The centre (0, 100) is PDF's origin on a page 100 high. The negative sweep runs from (-20,
    // 0) over the top to (20, 0), in two curves that meet at (0, 10).
    ASSERT_TRUE(canvas.StrokeArc({{0, 100}, 20, 10, 180, -180}, {}, 0));
    EXPECT_NE(canvas.Content().find("-20 0 m\n"), std::string::npos);
    EXPECT_NE(canvas.Content().find(" 0 10 c\n"), std::string::npos);  // the top, halfway
    EXPECT_NE(canvas.Content().find(" 20 0 c\nS\n"), std::string::npos);
    // An arc past the coordinate limit is left to the renderer's polyline.
    EXPECT_FALSE(canvas.StrokeArc({{32000, 0}, 1000, 1000, 0, 90}, {}, 0));
}

}  // namespace
