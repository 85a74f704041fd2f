// The binary form: a 20-byte header (magic, version, flags, payload length,
// payload CRC-32) and a little-endian payload of sheets, items and shapes.
#include <bit>
#include <cstring>

#include "sheaf/sheaf_binary_layout.h"
#include "sheaf/sheaf_crc32.h"
#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"

namespace {

// Appends values to a growing vector, lowest byte first whatever the machine's order, because each
// byte is shifted out: U16(0x1234) gives 34 12. It checks nothing itself; WriteSheafBinary
// validates the document before writing.
class ByteWriter {
  public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // The bit pattern is stored, so the reader gets back the same double with no rounding.
    void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
    void Point(SheafPoint p) {
        F64(p.x);
        F64(p.y);
    }
    void Color(SheafColor c) {
        U8(c.red);
        U8(c.green);
        U8(c.blue);
    }
    // Writes neither length nor terminator; the caller puts the length first.
    void Bytes(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    // Not const, so that WriteSheafBinary can move the finished bytes out.
    std::vector<std::uint8_t>& Data() { return bytes_; }

  private:
    std::vector<std::uint8_t> bytes_;
};

// The count goes first, since ReadPoints needs it to check and reserve before it reads a point.
void WritePoints(ByteWriter& w, const std::vector<SheafPoint>& points) {
    w.U32(static_cast<std::uint32_t>(points.size()));
    for (const SheafPoint& p : points) w.Point(p);
}

// Writes a kind byte, then the fields in the order ReadShape takes them, so the two must change
// together. A line takes 33 bytes: the kind and four 8-byte doubles.
void WriteShape(ByteWriter& w, const SheafShape& shape) {
    if (const auto* l = std::get_if<SheafLine>(&shape)) {
        w.U8(kSheafBinaryLine);
        w.Point(l->from);
        w.Point(l->to);
    } else if (const auto* p = std::get_if<SheafPolyline>(&shape)) {
        w.U8(kSheafBinaryPolyline);
        WritePoints(w, p->points);
    } else if (const auto* r = std::get_if<SheafRectangle>(&shape)) {
        w.U8(kSheafBinaryRectangle);
        w.Point(r->corner);
        w.Point(r->oppositeCorner);
    } else if (const auto* a = std::get_if<SheafArc>(&shape)) {
        w.U8(kSheafBinaryArc);
        w.Point(a->centre);
        w.F64(a->radius);
        w.F64(a->startAngle);
        w.F64(a->sweepAngle);
    } else if (const auto* f = std::get_if<SheafFilledArea>(&shape)) {
        w.U8(kSheafBinaryFilledArea);
        WritePoints(w, f->outline);
    } else {
        // Reached once the other five kinds are ruled out; a new kind not tested above would make
        // std::get throw here.
        const auto& t = std::get<SheafText>(shape);
        w.U8(kSheafBinaryText);
        w.Point(t.origin);
        w.F64(t.height);
        // The length counts bytes, not characters, which is also the unit of the reader's limit.
        w.U32(static_cast<std::uint32_t>(t.text.size()));
        w.Bytes(t.text);
    }
}

// Reads the payload with a bound check on every field; the first failure
// stops everything and keeps its message with the offset it happened at.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The message doubles as the failure state. Fail prefixes an offset, so even an empty reason
    // leaves error_ non-empty.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Cannot wrap: pos_ moves only after Need has found enough bytes.
    std::size_t Left() const { return bytes_.size() - pos_; }
    std::size_t Offset() const { return pos_; }

    // Later messages are dropped, as they may be mere results of the first. The offset counts from
    // the start of the file: payload position 4 is reported as 24 with the 20-byte header.
    void Fail(const std::string& what) {
        if (error_.empty())
            error_ = "offset " + std::to_string(kSheafBinaryHeaderSize + pos_) + ": " + what;
    }

    // Once a read has failed, this and the other reads return zero or empty values and do not
    // advance, so a caller may read several fields and test Failed once.
    std::uint8_t U8() {
        if (!Need(1)) return 0;
        return bytes_[pos_++];
    }
    std::uint32_t U32() {
        if (!Need(4)) return 0;
        std::uint32_t v = 0;
        // Widened before the shift so that the top byte does not land in a signed int's sign bit.
        // Bytes 01 02 00 00 give 513.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{bytes_[pos_++]} << (8 * i);
        return v;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    double F64() {
        if (!Need(8)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{bytes_[pos_++]} << (8 * i);
        return std::bit_cast<double>(v);
    }
    SheafPoint Point() {
        // Read in its own statement, so x is taken from the bytes before y.
        const double x = F64();
        return {x, F64()};
    }
    SheafColor Color() {
        const std::uint8_t r = U8();
        const std::uint8_t g = U8();
        return {r, g, U8()};
    }
    // A count of records of at least `minSize` bytes each, checked against
    // its limit and against the bytes that are left.
    std::size_t Count(std::size_t limit, std::size_t minSize, const char* what) {
        const std::uint32_t n = U32();
        if (Failed()) return 0;
        if (n > limit) {
            Fail(std::string("more than ") + std::to_string(limit) + " " + what);
            return 0;
        }
        // Dividing avoids the overflow that n * minSize could have; minSize must not be zero. With
        // 100 bytes left and 16 per record, 6 pass and 7 are refused. Callers reserve memory by
        // this count, so a short file cannot ask for a huge block.
        if (n > Left() / minSize) {
            Fail(std::string("claims ") + std::to_string(n) + " " + what +
                 " but the file is too short for them");
            return 0;
        }
        return n;
    }
    std::string Text(std::size_t length) {
        // Tested before the string is built, so a length beyond the payload allocates nothing.
        if (!Need(length)) return {};
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

  private:
    // Every read that moves pos_ passes through here. Comparing with what is left, rather than
    // adding n to pos_, keeps a huge n from overflowing.
    bool Need(std::size_t n) {
        if (Failed()) return false;
        if (Left() < n) {
            Fail("the file ends too early");
            return false;
        }
        return true;
    }

    // A view only: the caller's bytes must outlive the reader.
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Builds the document in one forward pass: Read goes through the sheets, ReadSheet through paper,
// items and markup, ReadShape through one shape. Errors are all kept in in_, which the loops test.
// The position and totals are not reset, so an object serves one Read.
class PayloadReader {
  public:
    explicit PayloadReader(std::span<const std::uint8_t> payload) : in_(payload) {}

    SheafReadResult Read() {
        SheafReadResult result;
        const std::size_t sheets = in_.Count(kSheafMaxSheets, kSheafBinaryMinSheet, "sheets");
        // Count returns 0 for a failure as well as for a true zero; only the true zero needs this
        // message.
        if (!in_.Failed() && sheets == 0) in_.Fail("a document needs at least one sheet");
        result.document.sheets.reserve(sheets);
        for (std::size_t s = 0; s < sheets && !in_.Failed(); ++s) {
            result.document.sheets.emplace_back();
            ReadSheet(result.document.sheets.back());
        }
        if (!in_.Failed() && in_.Left() != 0) in_.Fail("unexpected bytes after the last sheet");
        if (in_.Failed()) {
            result.error = in_.Error();
            // Sheets read before the failure are dropped, so an error comes with an empty
            // document.
            result.document = {};
            return result;
        }
        result.ok = true;
        return result;
    }

  private:
    // An empty string from a validator means no problem was found.
    void Check(const std::string& problem) {
        if (!problem.empty()) in_.Fail(problem);
    }

    void ReadSheet(SheafSheet& sheet) {
        const std::uint8_t hasPaper = in_.U8();
        if (hasPaper > 1) return in_.Fail("a paper flag is neither 0 nor 1");
        if (hasPaper == 1) {
            SheafPaper paper;
            paper.firstExtent = in_.F64();
            paper.secondExtent = in_.F64();
            paper.unitsCode = in_.I32();
            if (in_.Failed()) return;
            // No return is needed on a bad paper: in_ has then failed, Count below gives 0, the
            // item loop is skipped and the next Failed test leaves.
            Check(SheafValidatePaper(paper));
            sheet.paper = paper;
        }
        const std::size_t items = in_.Count(kSheafMaxItemsPerSheet, kSheafBinaryMinItem, "items");
        sheet.content.reserve(items);
        for (std::size_t i = 0; i < items && !in_.Failed(); ++i) {
            SheafItem item;
            item.color = in_.Color();
            item.penWidth = in_.F64();
            // Leaves before the validator can judge the zeros that a failed read returns.
            if (in_.Failed()) return;
            Check(SheafValidatePenWidth(item.penWidth));
            if (!ReadShape(item.shape)) return;
            sheet.content.push_back(std::move(item));
        }
        sheet.markup.color = in_.Color();
        sheet.markup.penWidth = in_.F64();
        if (in_.Failed()) return;
        Check(SheafValidatePenWidth(sheet.markup.penWidth));
        const std::size_t shapes =
            in_.Count(kSheafMaxItemsPerSheet, kSheafBinaryMinShape, "markup shapes");
        sheet.markup.shapes.reserve(shapes);
        for (std::size_t i = 0; i < shapes && !in_.Failed(); ++i) {
            SheafShape shape;
            if (!ReadShape(shape)) return;
            sheet.markup.shapes.push_back(std::move(shape));
        }
        // Content items and markup shapes share one total. It is tested after both lists are read,
        // so it can overshoot by at most one sheet's worth before the document is refused.
        totalItems_ += items + shapes;
        if (totalItems_ > kSheafMaxItemsPerDocument)
            in_.Fail("more than " + std::to_string(kSheafMaxItemsPerDocument) + " items in all");
    }

    bool ReadPoints(std::vector<SheafPoint>& points) {
        const std::size_t n =
            in_.Count(kSheafMaxPointsPerShape, kSheafBinaryPointSize, "points in a shape");
        // The document total is tested before the reserve. A failed Count adds 0 and is reported
        // by the last line.
        totalPoints_ += n;
        if (totalPoints_ > kSheafMaxPointsPerDocument) {
            in_.Fail("more than " + std::to_string(kSheafMaxPointsPerDocument) + " points in all");
            return false;
        }
        points.reserve(n);
        for (std::size_t i = 0; i < n && !in_.Failed(); ++i) points.push_back(in_.Point());
        return !in_.Failed();
    }

    // Returns false only when in_ already holds an error, so callers can simply stop. The shape
    // may be partly filled by then.
    bool ReadShape(SheafShape& shape) {
        // Kept because in_ has moved past the shape by the time it is validated.
        const std::size_t at = in_.Offset();
        const std::uint8_t kind = in_.U8();
        switch (kind) {
            case kSheafBinaryLine: {
                SheafLine l;
                l.from = in_.Point();
                l.to = in_.Point();
                shape = l;
                totalPoints_ += 2;
                break;
            }
            case kSheafBinaryPolyline: {
                SheafPolyline p;
                if (!ReadPoints(p.points)) return false;
                shape = std::move(p);
                break;
            }
            case kSheafBinaryRectangle: {
                SheafRectangle r;
                r.corner = in_.Point();
                r.oppositeCorner = in_.Point();
                shape = r;
                totalPoints_ += 2;
                break;
            }
            case kSheafBinaryArc: {
                SheafArc a;
                a.centre = in_.Point();
                a.radius = in_.F64();
                a.startAngle = in_.F64();
                a.sweepAngle = in_.F64();
                shape = a;
                // An arc counts as two points, like a line or rectangle, although only its centre
                // is stored as one. Text adds none.
                totalPoints_ += 2;
                break;
            }
            case kSheafBinaryFilledArea: {
                SheafFilledArea f;
                if (!ReadPoints(f.outline)) return false;
                shape = std::move(f);
                break;
            }
            case kSheafBinaryText: {
                SheafText t;
                t.origin = in_.Point();
                t.height = in_.F64();
                const std::uint32_t length = in_.U32();
                if (in_.Failed()) return false;
                // Text tests the length only against the bytes left, so the limit for a single
                // text has to be applied here.
                if (length > kSheafMaxTextBytes) {
                    in_.Fail("a text is longer than " + std::to_string(kSheafMaxTextBytes) +
                             " bytes");
                    return false;
                }
                t.text = in_.Text(length);
                shape = std::move(t);
                break;
            }
            default:
                if (!in_.Failed()) in_.Fail("unknown shape kind " + std::to_string(kind));
                return false;
        }
        if (in_.Failed()) return false;
        // ReadPoints has tested the total for its own kinds; this covers the line, rectangle and
        // arc cases, which add to it directly.
        if (totalPoints_ > kSheafMaxPointsPerDocument) {
            in_.Fail("more than " + std::to_string(kSheafMaxPointsPerDocument) + " points in all");
            return false;
        }
        if (std::string e = SheafValidateShape(shape); !e.empty()) {
            // Fail puts the offset just past the shape at the front of the message, so the shape's
            // own start is added at the end.
            in_.Fail(e + " (shape at offset " + std::to_string(kSheafBinaryHeaderSize + at) + ")");
            return false;
        }
        return true;
    }

    ByteReader in_;
    // Both totals run across all sheets, which the limits per sheet and per shape do not bound
    // closely.
    std::size_t totalItems_ = 0;
    std::size_t totalPoints_ = 0;
};

// Has no bounds check: at + 4 must lie within b. ReadSheafBinary calls it only after the header
// size test.
std::uint32_t ReadU32At(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
           std::uint32_t{b[at + 3]} << 24;
}

}  // namespace

// Validates first, so an invalid document yields an error and no bytes. The payload is then built
// whole, because the header in front of it needs its length and checksum.
SheafWriteResult WriteSheafBinary(const SheafDocument& document) {
    SheafWriteResult result;
    result.error = SheafValidateDocument(document);
    if (!result.error.empty()) return result;

    ByteWriter payload;
    payload.U32(static_cast<std::uint32_t>(document.sheets.size()));
    for (const SheafSheet& sheet : document.sheets) {
        // This flag tells the reader whether the three paper fields follow; it accepts only 0 and
        // 1.
        payload.U8(sheet.paper ? 1 : 0);
        if (sheet.paper) {
            payload.F64(sheet.paper->firstExtent);
            payload.F64(sheet.paper->secondExtent);
            payload.I32(sheet.paper->unitsCode);
        }
        payload.U32(static_cast<std::uint32_t>(sheet.content.size()));
        for (const SheafItem& item : sheet.content) {
            payload.Color(item.color);
            payload.F64(item.penWidth);
            WriteShape(payload, item.shape);
        }
        payload.Color(sheet.markup.color);
        payload.F64(sheet.markup.penWidth);
        payload.U32(static_cast<std::uint32_t>(sheet.markup.shapes.size()));
        for (const SheafShape& shape : sheet.markup.shapes) WriteShape(payload, shape);
    }
    const std::vector<std::uint8_t>& body = payload.Data();
    // The limit covers header and payload together, and the reader applies the same one.
    if (body.size() > kSheafMaxFileBytes - kSheafBinaryHeaderSize) {
        result.error = "the document is larger than the file size limit";
        return result;
    }

    ByteWriter file;
    // Fields must keep this order, as the reader finds them by offset: version at byte 8, flags at
    // byte 10, then length and checksum. Flags are written as 0 because the reader refuses
    // anything else.
    for (std::uint8_t b : kSheafBinaryMagic) file.U8(b);
    file.U16(kSheafBinaryVersion);
    file.U16(0);
    file.U32(static_cast<std::uint32_t>(body.size()));
    // Covers the payload only; the reader tests the other header fields one by one.
    file.U32(SheafCrc32(body));
    result.bytes = std::move(file.Data());
    result.bytes.insert(result.bytes.end(), body.begin(), body.end());
    result.ok = true;
    return result;
}

// Tests the header from the outside in and stops at the first mismatch, so the error names the
// plainest cause. The payload is parsed only once its length and checksum agree.
SheafReadResult ReadSheafBinary(std::span<const std::uint8_t> bytes) {
    SheafReadResult result;
    // The size test has to come first, or memcmp could read past a short input.
    if (bytes.size() < kSheafBinaryMagic.size() ||
        std::memcmp(bytes.data(), kSheafBinaryMagic.data(), kSheafBinaryMagic.size()) != 0) {
        result.error = "not a Sheaf binary document";
        return result;
    }
    if (bytes.size() > kSheafMaxFileBytes) {
        result.error = "the file is larger than the file size limit";
        return result;
    }
    if (bytes.size() < kSheafBinaryHeaderSize) {
        result.error = "the file ends inside its header";
        return result;
    }
    // One read takes both 16-bit fields: the version is the low half and the flags the high half,
    // so bytes 01 00 00 00 mean version 1 and no flags.
    const std::uint32_t versionAndFlags = ReadU32At(bytes, 8);
    const std::uint32_t version = versionAndFlags & 0xFFFFu;
    if (version != kSheafBinaryVersion) {
        result.error = "unsupported version " + std::to_string(version);
        return result;
    }
    if ((versionAndFlags >> 16) != 0) {
        result.error = "unknown flags in the header";
        return result;
    }
    const std::uint32_t length = ReadU32At(bytes, kSheafBinaryLengthOffset);
    // The size test above keeps the subtraction from wrapping. A 120-byte file must claim exactly
    // 100: 101 counts as truncated, 99 as having extra bytes.
    if (length != bytes.size() - kSheafBinaryHeaderSize) {
        result.error = length > bytes.size() - kSheafBinaryHeaderSize
                           ? "the file is truncated"
                           : "unexpected bytes after the document";
        return result;
    }
    const auto payload = bytes.subspan(kSheafBinaryHeaderSize);
    if (SheafCrc32(payload) != ReadU32At(bytes, kSheafBinaryCrcOffset)) {
        result.error = "the checksum does not match: the file is damaged";
        return result;
    }
    // A matching checksum shows only that the bytes are unchanged since writing, so the payload
    // reader still checks counts, limits and values.
    return PayloadReader(payload).Read();
}
