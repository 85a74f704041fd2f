// Takes every readable Sheaf document (either form) through the PDF writer,
// each sheet a page on the paper the printing instance would give it, with
// placements and colour modes picked by the input. The writer must finish
// every such file; the files themselves are checked by qpdf apart from the
// fuzzer: with SBP_PDF_FUZZ_OUT set to a folder, each PDF is kept there
// under a name from its bytes (fuzz/check-fuzz-pdfs runs qpdf over them).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pdf/sheaf_pdf_writer.h"
#include "sheaf/sheaf_io.h"

namespace {

// Enough pages to see every sheet's kind without slowing the fuzzer down.
constexpr std::size_t kMostPages = 64;

std::uint32_t Hash(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

void Keep(const std::string& pdf) {
    const char* folder = std::getenv("SBP_PDF_FUZZ_OUT");
    if (folder == nullptr || *folder == '\0') return;
    char name[16];
    std::snprintf(
        name, sizeof name, "%08x",
        static_cast<unsigned>(Hash(reinterpret_cast<const std::uint8_t*>(pdf.data()), pdf.size())));
    // "x": a file that is already there (the same PDF, or anyone else's)
    // is never written over.
    FILE* file = std::fopen((std::string(folder) + "/" + name + ".pdf").c_str(), "wbx");
    if (file == nullptr) return;
    std::fwrite(pdf.data(), 1, pdf.size(), file);
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SheafReadResult read = ReadSheafFile({data, size});
    if (!read.ok || read.document.sheets.empty()) return 0;
    const std::uint32_t pick = Hash(data, size);

    CSheafPdfMemorySink sink;
    CSheafPdfWriter writer(sink, {L"Fuzzed job \u00e9\u6771"});
    if (!writer.BeginDocument(L"Document")) std::abort();
    std::size_t pages = 0;
    for (const SheafSheet& sheet : read.document.sheets) {
        if (pages == kMostPages) break;
        SheafPdfPage page;
        page.paper = SheafPdfPaperForSheet(sheet, {});
        const std::uint32_t p = pick >> (pages % 8);
        page.placement = {(p & 1) != 0, static_cast<std::int32_t>((p >> 1) % 400) - 20,
                          static_cast<std::int32_t>((p >> 4) % 7)};
        page.options.sheetMode = static_cast<SheafColorMode>((p >> 2) % 3);
        page.options.markupMode = static_cast<SheafColorMode>((p >> 5) % 3);
        page.options.drawMarkup = (p & 64) == 0;
        if (!writer.AddPage(sheet, page, L"Sheet " + std::to_wstring(++pages))) std::abort();
    }
    if (!writer.Finish()) std::abort();
    const std::string& pdf = sink.Bytes();
    if (pdf.compare(0, 9, "%PDF-1.4\n") != 0 || pdf.size() < 6 ||
        pdf.compare(pdf.size() - 6, 6, "%%EOF\n") != 0 || writer.PageCount() != pages)
        std::abort();
    Keep(pdf);
    return 0;
}
