// Writes one PDF file of many Sheaf sheets, streaming to a sink: each sheet
// a page on its own paper, drawn by the renderer as vector content with
// real text in Helvetica, content compressed, an outline with a bookmark per document and one
// per sheet under it, and the document information (title, creator).
//
// A write goes BeginDocument, AddPage..., BeginDocument, AddPage...,
// Finish. The first failure (the sink refusing bytes, a limit passed) ends
// the write: every later call returns false and Error() says why, so a
// caller never takes a half file for a whole one. Only a Finish that
// returns true has written a complete file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contract/product_name.h"
#include "pdf/sheaf_pdf_paper.h"
#include "pdf/sheaf_pdf_sink.h"
#include "sheaf/sheaf_renderer.h"

// The most pages one file holds.
inline constexpr std::size_t kSheafPdfMaxPages = 100000;

// What the file says about itself. Titles are UTF-16 (wchar_t text).
struct SheafPdfInfo {
    std::wstring title;  // the job's name
    std::wstring creator = kProductName;
    std::wstring producer = L"SheafBatchPrint";
};

// One page: the paper, the sheet and how it is placed and coloured on it.
struct SheafPdfPage {
    SheafPdfPaper paper;
    SheafPlacement placement;
    SheafRenderOptions options;
};

class CSheafPdfWriter {
  public:
    CSheafPdfWriter(ISheafPdfSink& sink, SheafPdfInfo info);
    CSheafPdfWriter(const CSheafPdfWriter&) = delete;
    CSheafPdfWriter& operator=(const CSheafPdfWriter&) = delete;

    // Starts the next document: its bookmark leads to its first page and
    // holds the bookmarks of its sheets. A document that gets no page has
    // no bookmark.
    bool BeginDocument(std::wstring_view bookmark);
    // Adds `sheet` as the next page. `bookmark` names the page under its
    // document's bookmark; an empty one adds no bookmark (a second copy of
    // a sheet, say). Pages before the first BeginDocument have no document
    // bookmark.
    bool AddPage(const SheafSheet& sheet, const SheafPdfPage& page, std::wstring_view bookmark);
    // Writes the outline, the page tree, the information and the cross
    // reference table. A file without pages cannot be finished.
    bool Finish();

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    std::size_t PageCount() const { return pages_.size(); }
    std::uint64_t BytesWritten() const { return written_; }

  private:
    struct Bookmark {
        std::wstring title;
        std::size_t page = 0;  // index into pages_
    };
    struct DocumentMark {
        std::wstring title;
        std::vector<Bookmark> sheets;
        std::size_t firstPage = 0;
        bool hasPage = false;
    };

    // Two FNV-1a hashes of the bytes written: the file identifier, which
    // only has to tell different files apart.
    struct FileHash {
        std::uint64_t a = 0xcbf29ce484222325ull;
        std::uint64_t b = 0x84222325cbf29ce4ull;
        void Add(std::string_view bytes);
        std::string Hex() const;
    };

    bool Fail(std::string why);
    bool Start();
    std::uint32_t NewObject();
    bool BeginObject(std::uint32_t number);
    bool Emit(std::string_view bytes);
    bool Flush();
    bool WriteOutline(std::uint32_t& outlineRoot);

    ISheafPdfSink& sink_;
    SheafPdfInfo info_;
    std::string error_;
    std::string buffer_;
    std::uint64_t written_ = 0;  // bytes handed to the sink or the buffer
    bool started_ = false;
    bool finished_ = false;
    std::vector<std::uint64_t> offsets_;  // of object n at n - 1; 0 until written
    std::uint32_t pagesObject_ = 0;
    std::uint32_t fontObject_ = 0;
    std::vector<std::uint32_t> pages_;  // page object numbers
    std::vector<DocumentMark> documents_;
    FileHash hash_;
};
