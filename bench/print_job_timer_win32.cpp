// Times the printing instance against the bare GDI print of the same pages
// to the same queue, each one spool job per document: 100 documents of 3
// sheets, in turns, and prints the cost per document of each and of the
// instance over the bare print. Run under scripts/with-test-env (the PDF
// queue is the default printer):
//   print_job_timer [rounds]
#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_xml_documents.h"
#include "print_job/print_job_runner.h"
#include "print_job/win32/gdi_print_spooler.h"
#include "print_job/win32/win32_print_services.h"
#include "sheaf/sheaf_renderer.h"
#include "sheaf/win32/sheaf_gdi_canvas.h"
#include "site_plan_job_win32.h"
#include "win32_timer.h"

using benchtimer::Now;
using benchtimer::Times;

namespace {

constexpr int kDocuments = 100;

// The same pages straight through GDI: one spool job per document, each
// sheet drawn fitted on the printer's paper, the documents already read.
bool BarePrint(const std::wstring& printer, const std::vector<SheafDocument>& documents) {
    for (std::size_t i = 0; i < documents.size(); ++i) {
        HDC dc = ::CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr);
        if (!dc) return false;
        const std::wstring title = L"bare " + std::to_wstring(i) + L".sheaf";
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszDocName = title.c_str();
        bool ok = ::StartDocW(dc, &info) > 0;
        for (const SheafSheet& sheet : documents[i].sheets) {
            // A failure leaves the sheet loop but not the document: EndDoc and DeleteDC below
            // still run before false is returned.
            if (!ok || ::StartPage(dc) <= 0) {
                ok = false;
                break;
            }
            // The lengths are in device units. The paper size covers the whole sheet and the
            // offsets place the printable area within it; dots per inch over 25.4 gives units per
            // millimetre, so 600 dpi becomes about 23.62.
            SheafPageArea area;
            area.paperWidth = ::GetDeviceCaps(dc, PHYSICALWIDTH);
            area.paperHeight = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
            area.drawableLeft = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
            area.drawableTop = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
            area.drawableWidth = ::GetDeviceCaps(dc, HORZRES);
            area.drawableHeight = ::GetDeviceCaps(dc, VERTRES);
            area.unitsPerMillimetreX = ::GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
            area.unitsPerMillimetreY = ::GetDeviceCaps(dc, LOGPIXELSY) / 25.4;
            {
                // The canvas has its own block so that it is destroyed before EndPage; whatever
                // its destructor does to the device context happens while the page is still open.
                CSheafGdiCanvas canvas(dc);
                SheafRenderSheet(sheet, SheafComputePageTransform(SheafExtentOf(sheet), area, {}),
                                 {}, canvas);
            }
            ok = ::EndPage(dc) > 0;
        }
        // EndDoc stands first in the condition so that it is called even when ok is already false;
        // in the other order, short-circuiting would skip it.
        ok = ::EndDoc(dc) > 0 && ok;
        ::DeleteDC(dc);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Three rounds without an argument; atoi gives 0 for text that is no number and max raises
    // that to 1, so "abc" and "-2" both run one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"sbp print job timer";
    // The folder name does not vary between runs, so leftovers of an earlier run are deleted
    // before the copies are made. Passing an error code keeps both calls from throwing file system
    // errors.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder), ignored);
    std::filesystem::create_directories(std::filesystem::path(folder), ignored);

    // 100 copies of the three-sheet site plan, and a job of them.
    const std::optional<SheafDocument> plan = benchjob::SitePlan();
    if (!plan) return 1;
    const std::vector<std::wstring> names = benchjob::SaveCopies(*plan, folder, kDocuments);
    if (names.empty()) return 1;
    // One copy in memory per saved file, so the bare side prints as many documents as there are
    // names in the job and spends no time reading them.
    const std::vector<SheafDocument> documents(names.size(), *plan);
    Win32FileSystem files;
    Win32XmlDocuments xml;
    const std::wstring jobPath = folder + L"\\bench.bpj";
    if (!benchjob::WriteJob(jobPath, folder, names, nullptr, files, xml)) return 1;

    Win32Printing printing;
    CGdiPrintSpooler spooler(printing);
    CShellNameOrder order;
    CWin32PrintClock clock;
    // Looked up before the rounds start, so its cost is in neither time.
    const std::optional<std::wstring> printer = spooler.DefaultPrinter();
    if (!printer) {
        std::printf("no default printer\n");
        return 1;
    }
    Times bare, instance;
    for (int round = 0; round < rounds; ++round) {
        double start = Now();
        if (!BarePrint(*printer, documents)) {
            std::printf("the bare print failed\n");
            return 1;
        }
        bare.runs.push_back(Now() - start);

        CNoProgressSource noRecord;
        PrintJobOptions options;
        // The clock covers the whole of RunPrintJob, which is given the path of the job file and
        // not the documents in memory.
        start = Now();
        const PrintJobResult result =
            RunPrintJob(jobPath, {files, xml, spooler, order, clock}, noRecord, options);
        instance.runs.push_back(Now() - start);
        if (result.exitCode != kPrintExitAllPrinted) {
            std::printf("the instance failed (%d)\n", result.exitCode);
            return 1;
        }
    }
    // Each stored time covers a whole round, so it is divided by the document count: 2.5 s for 100
    // documents prints as 25.00 ms.
    std::printf("%d documents of 3 sheets to %ls, %d rounds (min / median, per document)\n",
                kDocuments, printer->c_str(), rounds);
    std::printf("bare GDI print:     %7.2f / %7.2f ms\n", bare.Min() * 1000 / kDocuments,
                bare.Median() * 1000 / kDocuments);
    std::printf("printing instance:  %7.2f / %7.2f ms\n", instance.Min() * 1000 / kDocuments,
                instance.Median() * 1000 / kDocuments);
    // Minimum is taken from minimum and median from median, which may come from different rounds;
    // 3.0 s against 2.5 s gives 5.00 ms per document.
    std::printf("instance over bare: %7.2f / %7.2f ms per document\n",
                (instance.Min() - bare.Min()) * 1000 / kDocuments,
                (instance.Median() - bare.Median()) * 1000 / kDocuments);
    ::CoUninitialize();
    return 0;
}
