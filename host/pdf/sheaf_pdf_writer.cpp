/*
 * Streams a PDF to the sink object by object, keeping object numbers, offsets and bookmarks
 * between pages. AddPage renders and compresses one sheet and writes it at once; the page tree and
 * the outline, which need all the page numbers, wait for Finish. Objects can refer to one another
 * before they are written, because NewObject reserves a number and BeginObject later records where
 * it lands. All bytes go through Emit, so offsets, size limit and hash follow one count of the
 * same bytes.
 */
#include "pdf/sheaf_pdf_writer.h"

#include <utility>

#include "pdf/sheaf_pdf_canvas.h"
#include "pdf/sheaf_pdf_deflate.h"
#include "pdf/sheaf_pdf_text.h"

namespace {

// Bytes are handed to the sink in pieces of about this size.
constexpr std::size_t kFlushBytes = 64 * 1024;
// The cross reference table gives offsets in ten digits.
constexpr std::uint64_t kMaxFileBytes = 9999999999ull;

std::string Reference(std::uint32_t object) { return std::to_string(object) + " 0 R"; }

// Pads but never cuts: 742 in ten digits is 0000000742. A longer value would widen its table
// entry, which kMaxFileBytes prevents.
std::string Padded(std::uint64_t value, std::size_t digits) {
    std::string text = std::to_string(value);
    return std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

// Appended piece by piece: GCC 12 at -O3 reports a false overlap for the
// concatenation of a literal and a temporary.
std::string PageDestination(std::uint32_t pageObject) {
    std::string out = "[";
    out += Reference(pageObject);
    out += " /Fit]";
    return out;
}

}  // namespace

void CSheafPdfWriter::FileHash::Add(std::string_view bytes) {
    for (char c : bytes) {
        a = (a ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        // The other start value and the added 1 make b a different function of the same bytes, so
        // Hex does not print one value twice.
        b = (b ^ static_cast<unsigned char>(c)) * 0x100000001b3ull + 1;
    }
}

std::string CSheafPdfWriter::FileHash::Hex() const {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint64_t v : {a, b})
        for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xF];
    return out;
}

CSheafPdfWriter::CSheafPdfWriter(ISheafPdfSink& sink, SheafPdfInfo info)
    : sink_(sink), info_(std::move(info)) {}

// Keeps the first reason and returns false, so callers can return its result directly. The reason
// must not be empty, because Failed() reads an empty error_ as no failure.
bool CSheafPdfWriter::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
}

// Reserves a number without writing anything. Numbers start at 1, as entry 0 of the table heads
// the free list. The offset stays 0 until BeginObject, so a reserved number must be begun before
// Finish writes the table.
std::uint32_t CSheafPdfWriter::NewObject() {
    offsets_.push_back(0);
    return static_cast<std::uint32_t>(offsets_.size());
}

bool CSheafPdfWriter::Emit(std::string_view bytes) {
    if (Failed()) return false;
    // The subtraction cannot wrap, since written_ never passes the limit: at 9999999990 bytes, 9
    // more fit and 10 fail.
    if (bytes.size() > kMaxFileBytes - written_) return Fail("the PDF file would grow too large");
    buffer_ += bytes;
    written_ += bytes.size();
    hash_.Add(bytes);
    return buffer_.size() < kFlushBytes || Flush();
}

bool CSheafPdfWriter::Flush() {
    if (Failed()) return false;
    if (!buffer_.empty() && !sink_.Write(buffer_)) return Fail("the PDF file could not be written");
    buffer_.clear();
    return true;
}

// Records the offset before the object's first byte is emitted. written_ counts buffered bytes
// too, so the offset holds even when nothing is flushed yet. The caller writes the body and its
// endobj.
bool CSheafPdfWriter::BeginObject(std::uint32_t number) {
    offsets_[number - 1] = written_;
    return Emit(std::to_string(number) + " 0 obj\n");
}

// Does its work once, for the first AddPage, so a write without pages emits nothing. The page tree
// gets number 1 and the font 2, which makes the first page's content 3 and its page object 4.
bool CSheafPdfWriter::Start() {
    if (started_) return !Failed();
    started_ = true;
    // The second line's bytes above 127 mark the file as binary for tools
    // that guess.
    if (!Emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")) return false;
    pagesObject_ = NewObject();
    fontObject_ = NewObject();
    return BeginObject(fontObject_) && Emit(
                                           "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica"
                                           " /Encoding /WinAnsiEncoding >>\nendobj\n");
}

bool CSheafPdfWriter::BeginDocument(std::wstring_view bookmark) {
    if (Failed()) return false;
    if (finished_) return Fail("the PDF file is already finished");
    documents_.push_back({std::wstring(bookmark), {}, 0, false});
    return true;
}

bool CSheafPdfWriter::AddPage(const SheafSheet& sheet, const SheafPdfPage& page,
                              std::wstring_view bookmark) {
    if (Failed()) return false;
    if (finished_) return Fail("the PDF file is already finished");
    if (documents_.empty()) return Fail("a page was added before its document");
    if (pages_.size() >= kSheafPdfMaxPages)
        return Fail("the PDF file would have more than " + std::to_string(kSheafPdfMaxPages) +
                    " pages");
    if (!Start()) return false;

    const SheafPdfPageSize size = SheafPdfPageSizeOf(page.paper);
    SheafPageArea area;
    area.paperWidth = area.drawableWidth = size.width;
    area.paperHeight = area.drawableHeight = size.height;
    // PDF units are 72 to the inch and an inch is 25.4 mm, so about 2.835 units a millimetre. The
    // whole paper counts as drawable, without printer margins.
    area.unitsPerMillimetreX = area.unitsPerMillimetreY = 72.0 / 25.4;
    const SheafPageTransform transform =
        SheafComputePageTransform(SheafExtentOf(sheet), area, page.placement);
    CSheafPdfCanvas canvas(size.height);
    SheafRenderSheet(sheet, transform, page.options, canvas);

    const std::uint32_t content = NewObject();
    const std::uint32_t pageObject = NewObject();
    // Compressed before the head is built, because /Length stands ahead of the stream and must be
    // the packed size.
    const std::string packed = SheafPdfDeflate(canvas.Content());
    const std::string head =
        "<< /Length " + std::to_string(packed.size()) + " /Filter /FlateDecode >>\nstream\n";
    std::string pageDict = "<< /Type /Page /Parent " + Reference(pagesObject_) + " /MediaBox [0 0 ";
    SheafPdfAppendNumber(pageDict, size.width);
    pageDict += ' ';
    SheafPdfAppendNumber(pageDict, size.height);
    pageDict += "] /Resources << /Font << /F1 " + Reference(fontObject_) + " >> >> /Contents " +
                Reference(content) + " >>\nendobj\n";
    if (!BeginObject(content) || !Emit(head) || !Emit(packed) || !Emit("\nendstream\nendobj\n") ||
        !BeginObject(pageObject) || !Emit(pageDict))
        return false;

    DocumentMark& document = documents_.back();
    // The page joins pages_ only at the end, so pages_.size() is still this page's index here and
    // for the sheet's bookmark.
    if (!document.hasPage) {
        document.hasPage = true;
        document.firstPage = pages_.size();
    }
    if (!bookmark.empty()) document.sheets.push_back({std::wstring(bookmark), pages_.size()});
    pages_.push_back(pageObject);
    return true;
}

// Reserves all the outline's numbers, then writes the items. Documents without a page are left
// out, as they have no destination. The pointers in shown stay valid because documents_ is not
// changed here.
bool CSheafPdfWriter::WriteOutline(std::uint32_t& outlineRoot) {
    std::vector<const DocumentMark*> shown;
    for (const DocumentMark& d : documents_)
        if (d.hasPage) shown.push_back(&d);
    if (shown.empty()) return true;
    // Every number first: items point at their neighbours both ways.
    outlineRoot = NewObject();
    std::vector<std::uint32_t> documentObjects;
    std::vector<std::vector<std::uint32_t>> sheetObjects;
    std::size_t visible = 0;
    for (const DocumentMark* d : shown) {
        documentObjects.push_back(NewObject());
        sheetObjects.emplace_back();
        for (std::size_t i = 0; i < d->sheets.size(); ++i)
            sheetObjects.back().push_back(NewObject());
        // Documents are shown open, so their sheets count as visible: two documents with 2 sheets
        // and 1 sheet give 3 + 2 = 5 for the root's /Count.
        visible += 1 + d->sheets.size();
    }
    const auto links = [](const std::vector<std::uint32_t>& row, std::size_t i) {
        std::string out;
        if (i > 0) out += " /Prev " + Reference(row[i - 1]);
        if (i + 1 < row.size()) out += " /Next " + Reference(row[i + 1]);
        return out;
    };
    if (!BeginObject(outlineRoot) ||
        !Emit("<< /Type /Outlines /First " + Reference(documentObjects.front()) + " /Last " +
              Reference(documentObjects.back()) + " /Count " + std::to_string(visible) +
              " >>\nendobj\n"))
        return false;
    for (std::size_t d = 0; d < shown.size(); ++d) {
        const std::vector<std::uint32_t>& sheets = sheetObjects[d];
        std::string item = "<< /Title ";
        SheafPdfAppendTextString(item, shown[d]->title);
        item += " /Parent " + Reference(outlineRoot) + links(documentObjects, d);
        if (!sheets.empty())
            item += " /First " + Reference(sheets.front()) + " /Last " + Reference(sheets.back()) +
                    " /Count " + std::to_string(sheets.size());
        item += " /Dest " + PageDestination(pages_[shown[d]->firstPage]) + " >>\nendobj\n";
        if (!BeginObject(documentObjects[d]) || !Emit(item)) return false;
        for (std::size_t s = 0; s < sheets.size(); ++s) {
            std::string sheet = "<< /Title ";
            SheafPdfAppendTextString(sheet, shown[d]->sheets[s].title);
            sheet += " /Parent " + Reference(documentObjects[d]) + links(sheets, s) + " /Dest " +
                     PageDestination(pages_[shown[d]->sheets[s].page]) + " >>\nendobj\n";
            if (!BeginObject(sheets[s]) || !Emit(sheet)) return false;
        }
    }
    return true;
}

bool CSheafPdfWriter::Finish() {
    if (Failed()) return false;
    if (finished_) return Fail("the PDF file is already finished");
    if (pages_.empty()) return Fail("the PDF file would have no pages");
    finished_ = true;

    std::uint32_t outline = 0;
    if (!WriteOutline(outline)) return false;

    std::string kids;
    // The size is read before this reference is added: at 72 characters a line break follows it,
    // at 60 a space.
    for (std::uint32_t p : pages_) kids += Reference(p) + (kids.size() % 80 > 70 ? "\n" : " ");
    if (!BeginObject(pagesObject_) ||
        !Emit("<< /Type /Pages /Count " + std::to_string(pages_.size()) + " /Kids [\n" + kids +
              "] >>\nendobj\n"))
        return false;

    const std::uint32_t infoObject = NewObject();
    std::string infoDict = "<< /Title ";
    SheafPdfAppendTextString(infoDict, info_.title);
    infoDict += " /Creator ";
    SheafPdfAppendTextString(infoDict, info_.creator);
    infoDict += " /Producer ";
    SheafPdfAppendTextString(infoDict, info_.producer);
    infoDict += " >>\nendobj\n";
    if (!BeginObject(infoObject) || !Emit(infoDict)) return false;

    const std::uint32_t catalog = NewObject();
    std::string catalogDict = "<< /Type /Catalog /Pages " + Reference(pagesObject_);
    if (outline != 0) catalogDict += " /Outlines " + Reference(outline) + " /PageMode /UseOutlines";
    catalogDict += " /ViewerPreferences << /DisplayDocTitle true >> >>\nendobj\n";
    if (!BeginObject(catalog) || !Emit(catalogDict)) return false;

    // Taken before the table is emitted, as startxref must give the offset of the word xref
    // itself.
    const std::uint64_t xref = written_;
    std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n";
    table += "0000000000 65535 f \n";
    // An entry must be exactly 20 bytes, hence the space before the line feed. Entries stand in
    // number order, not writing order: the page tree is entry 1 though it is written after the
    // pages.
    for (std::uint64_t offset : offsets_) table += Padded(offset, 10) + " 00000 n \n";
    if (!Emit(table)) return false;
    // The hash covers everything up to the table; the trailer that holds it cannot be included.
    // Both identifiers are equal because the file is new, not an update of an earlier one.
    const std::string id = "<" + hash_.Hex() + ">";
    if (!Emit("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
              Reference(catalog) + " /Info " + Reference(infoObject) + " /ID [" + id + " " + id +
              "] >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n"))
        return false;
    return Flush();
}
