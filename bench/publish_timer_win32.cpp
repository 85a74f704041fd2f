// Times publishing a job into one PDF against printing the same job through
// the spooler to the PDF queue, both by the printing instance: 100 documents
// of 3 sheets, in turns in one run, and prints the cost per document of each
// and their ratio (the goal: publishing at most a third of the spooler's
// time). Run under scripts/with-test-env (the PDF queue is the default
// printer):
//   publish_timer [rounds]
#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contract/publish_to_pdf.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_output_files.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_xml_documents.h"
#include "print_job/print_job_runner.h"
#include "print_job/win32/gdi_print_spooler.h"
#include "print_job/win32/win32_print_services.h"
#include "site_plan_job_win32.h"
#include "win32_timer.h"

using benchtimer::Now;
using benchtimer::Times;

namespace {

// Copies in each job, and the divisor that turns a run's seconds into a cost per document: a run
// of 2.5 s is shown as 2.5 * 1000 / 100 = 25.00 ms.
constexpr int kDocuments = 100;

}  // namespace

// Both job files are written once, before any timing. Each round then runs the two through the
// same services, so saving the copies is in neither figure. A failure on the way returns 1 before
// the summary is printed.
int main(int argc, char** argv) {
    // At least one round must run, since Min and Median read an element of the recorded runs. Text
    // that is no number gives 0 from atoi and is raised to 1; without an argument there are 3
    // rounds.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // The temporary path already ends in a backslash, so the name is appended directly. The
    // process id keeps two timers running at once in separate folders.
    const std::wstring folder =
        std::wstring(temp) + L"sbp publish timer " + std::to_wstring(::GetCurrentProcessId());
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder), ignored);

    // 100 copies of the three-sheet site plan.
    const std::optional<SheafDocument> plan = benchjob::SitePlan();
    if (!plan) return 1;
    const std::vector<std::wstring> names = benchjob::SaveCopies(*plan, folder, kDocuments);
    if (names.empty()) return 1;
    Win32FileSystem files;
    Win32XmlDocuments xml;
    Win32OutputFiles outputs;
    const std::wstring printJob = folder + L"\\print.bpj";
    const std::wstring publishJob = folder + L"\\publish.bpj";
    // The jobs list the same documents in the same order and differ only in the printer their
    // entries name.
    if (!benchjob::WriteJob(printJob, folder, names, nullptr, files, xml) ||
        !benchjob::WriteJob(publishJob, folder, names, kPublishToPdfPrinter, files, xml))
        return 1;

    Win32Printing printing;
    CGdiPrintSpooler spooler(printing);
    CShellNameOrder order;
    CWin32PrintClock clock;
    // The print job's entries name no printer, so a default one must exist before the rounds
    // start. Its name also labels the result.
    const std::optional<std::wstring> printer = spooler.DefaultPrinter();
    if (!printer) {
        std::printf("no default printer\n");
        return 1;
    }
    const PrintJobServices services{files, xml, spooler, order, clock, &outputs};
    PrintJobOptions options;
    Times spooled, published;
    std::uint64_t pdfBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        CNoProgressSource noRecord;
        double start = Now();
        const PrintJobResult print = RunPrintJob(printJob, services, noRecord, options);
        // The clock is read before the exit code is checked, which keeps the check out of the
        // time.
        spooled.runs.push_back(Now() - start);
        if (print.exitCode != kPrintExitAllPrinted) {
            std::printf("printing failed (%d)\n", print.exitCode);
            return 1;
        }
        start = Now();
        const PrintJobResult publish = RunPrintJob(publishJob, services, noRecord, options);
        published.runs.push_back(Now() - start);
        if (publish.exitCode != kPrintExitAllPrinted || publish.pdfPath.empty()) {
            std::printf("publishing failed (%d)\n", publish.exitCode);
            return 1;
        }
        // The size is read before the file is deleted, both outside the timed span. Each round
        // overwrites the figure, so the last round's size is printed.
        pdfBytes = std::filesystem::file_size(std::filesystem::path(publish.pdfPath), ignored);
        ::DeleteFileW(publish.pdfPath.c_str());
    }
    std::printf("%d documents of 3 sheets, %d rounds (min / median, per document)\n", kDocuments,
                rounds);
    std::printf("printed to %ls:  %7.2f / %7.2f ms\n", printer->c_str(),
                spooled.Min() * 1000 / kDocuments, spooled.Median() * 1000 / kDocuments);
    std::printf("published to one PDF: %7.2f / %7.2f ms (%llu bytes)\n",
                published.Min() * 1000 / kDocuments, published.Median() * 1000 / kDocuments,
                static_cast<unsigned long long>(pdfBytes));
    // The document count cancels out here: 0.5 s against 2.0 s gives 0.250, within the goal. The
    // two minimums may come from different rounds.
    std::printf("published / printed:  %7.3f / %7.3f (goal: at most 0.333)\n",
                published.Min() / spooled.Min(), published.Median() / spooled.Median());
    std::filesystem::remove_all(std::filesystem::path(folder), ignored);
    ::CoUninitialize();
    return 0;
}
