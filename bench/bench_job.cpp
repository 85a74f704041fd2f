/*
 * Fills a job state with generated entries and adds the document each one names to the fake file
 * system, so that a load which looks for the files can find them.
 */
#include "bench_job.h"

#include <string>

void FillBenchJob(CJobState& state, FakeFileSystem& fs, std::size_t entries) {
    fs.AddFolder(L"C:\\Jobs");
    for (std::size_t i = 0; i < entries; ++i) {
        // Each folder takes 100 consecutive entries, so entry 250 lands in Tower 2 as Sheet-250.
        const std::wstring folder =
            L"C:\\Projects\\Tower " + std::to_wstring(i / 100) + L"\\Sheets";
        const std::wstring name = L"Sheet-" + std::to_wstring(i) + L" (Rev B).sheaf";
        fs.AddFile(folder + L"\\" + name);
        CBatchPrintProp e;
        SetString(e.folder, folder.c_str());
        SetString(e.fileName, name.c_str());
        SetString(e.pageSize, L"A1");
        e.sectionCount = static_cast<std::int32_t>(i % 7) + 1;
        SetPrinterName(e.common, L"\\\\printsrv\\Plotter 3 & Co");
        SetPaperName(e.common, L"ISO A1 594 x 841 mm");
        SetPrintRangeStr(e.common, L"1-3,5");
        e.common.paperSize = static_cast<std::int16_t>(i % 2 == 0 ? -1 : 8);
        e.common.copies = 2;
        state.jobEntries.Append(e);
    }
}
