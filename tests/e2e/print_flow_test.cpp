// A job printed the whole way under Wine on the test spooler: the demo host's
// "Batch Print…" opens the wizard, a saved job of three samples is opened in
// it, the first document gets two copies in landscape through the host's
// print settings dialog (the real viewer control), Finish saves and hands the
// job to the host's own printing instance, which prints it to SheafPDF. The
// PDFs are read with poppler's tools: one per document in job order, the
// pages that the copies make, the paper and its turn; the log says printed,
// and the host's callback comes once.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "demo_host/demo_host_ids.h"
#include "demo_host_process.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "print_job/pdf_folder.h"
#include "print_job/poppler_tools.h"
#include "settings/resource_ids.h"
#include "sheaf_samples/sheaf_samples.h"
#include "viewer_control/print_settings_ids.h"
#include "win32/win32_test_support.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kDialogTitle[] = L"Print Settings";
constexpr wchar_t kRunning[] = L"Batch print running on ";
constexpr wchar_t kEnded[] = L"Batch print ended (";

// Points of the standard papers.
constexpr double kA4Short = 595, kA4Long = 842;

using win32test::Narrow;

using e2e::DemoHost;

// How many times the status says the callback came: 0 while the print runs,
// -1 for any other text.
int EndedCount(const std::wstring& status) {
    if (status.rfind(kRunning, 0) == 0) return 0;
    if (status.rfind(kEnded, 0) != 0) return -1;
    return _wtoi(status.c_str() + std::size(kEnded) - 1);
}

using poppler::Pdf;
using poppler::PdfFolder;

bool IsSize(const poppler::PageInfo& page, double w, double h) {
    return std::abs(page.width - w) < 2 && std::abs(page.height - h) < 2;
}

class PrintFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = win32test::ExecutableFolder() + L"print flow tests";
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder_), ignored);
        std::filesystem::create_directories(std::filesystem::path(folder_), ignored);
        samples_ = folder_ + L"\\samples";
        std::filesystem::create_directories(std::filesystem::path(samples_), ignored);
        std::string error;
        ASSERT_TRUE(SheafWriteSamples(std::filesystem::path(samples_), error)) << error;
        job_ = folder_ + L"\\three samples.bpj";
        pdfs_ = std::make_unique<PdfFolder>(folder_ + L"\\tool output.txt");
        ASSERT_TRUE(pdfs_->known()) << "no PDF queue: run the tests through scripts/with-test-env";
    }

    // A job of the samples on SheafPDF, portrait, one copy each, written with
    // the module's own job file writer.
    bool WriteJob(const std::vector<std::wstring>& documents) {
        Win32Platform real;
        CSheafBatchPrintApp app(real.platform(),
                                reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
        for (const std::wstring& name : documents) {
            CBatchPrintProp entry;
            SetString(entry.folder, samples_.c_str());
            SetString(entry.fileName, name.c_str());
            SetString(entry.common.printerName, L"SheafPDF");
            entry.common.usePrinterName = 1;
            entry.common.copies = 1;
            entry.common.orientation = 1;
            entry.common.fitToPaper = 1;
            entry.sectionCount = 1;
            app.jobEntries.Append(entry);
        }
        return app.SaveJobFile(job_, false);
    }
    std::string Log() const {
        return e2e::ReadFileBytes(job_.substr(0, job_.size() - 4) + L".log");
    }

    std::wstring folder_;
    std::wstring samples_;
    std::wstring job_;
    std::unique_ptr<PdfFolder> pdfs_;
};

TEST_F(PrintFlowTest, SettingsChangedInTheWizardReachThePdfsOfTheHostsPrintingInstance) {
    ASSERT_TRUE(
        WriteJob({L"site-plan.sheaf", L"elevations-a3-landscape.sheaf", L"mixed-sizes.sheaf"}));
    DemoHost host;
    ASSERT_NE(host.window(), nullptr) << "the demo host's window came up";

    e2e::WizardDriver d(host.processId());
    host.Command(kCommandBatchPrint);
    ASSERT_NE(d.WaitForWizard(), nullptr) << "Batch Print opened the wizard";
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 1));
    ASSERT_TRUE(d.OpenJob(job_));
    ASSERT_TRUE(d.WaitForPage(2)) << "the job's entries were read";

    // The first row, selected on show: two copies, landscape.
    ASSERT_TRUE(e2e::WaitUntil([&] { return d.Enabled(IDC_EDIT_PRINT_SETTINGS); }));
    d.Click(IDC_EDIT_PRINT_SETTINGS);
    HWND dialog = nullptr;
    e2e::WaitUntil(
        [&] {
            dialog = d.FindTopLevel([](HWND w) {
                return win32test::WindowText(w) == kDialogTitle &&
                       ::GetDlgItem(w, IDC_COPIES) != nullptr;
            });
            return dialog != nullptr;
        },
        20s);
    ASSERT_NE(dialog, nullptr) << "the host's print settings dialog opened; a box says: "
                               << Narrow(win32test::WindowText(
                                      ::GetDlgItem(d.FindBox(), e2e::kMessageText)));
    ::SendMessageW(::GetDlgItem(dialog, IDC_COPIES), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"2"));
    ::SendMessageW(::GetDlgItem(dialog, IDC_LANDSCAPE), BM_CLICK, 0, 0);
    ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(dialog); }));

    // Finish: the changed job is saved over its file and printed.
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    d.Click(IDOK);
    const e2e::Box question = d.WaitForBox();
    ASSERT_NE(question.window, nullptr) << "the changed job is offered for saving";
    ASSERT_TRUE(d.Answer(question, IDYES));
    ASSERT_TRUE(d.WaitForWizardClosed());
    ASSERT_TRUE(e2e::WaitUntil([&] { return Log().find("\nEnded: ") != std::string::npos; }, 90s))
        << "the printing instance wrote its log beside the job";
    const std::string log = Log();
    EXPECT_NE(log.find("Summary: 3 documents, 3 printed"), std::string::npos) << log;
    for (const char* name :
         {"site-plan.sheaf", "elevations-a3-landscape.sheaf", "mixed-sizes.sheaf"})
        EXPECT_NE(log.find(std::string(name) + " - printed"), std::string::npos) << name;

    const std::vector<Pdf> pdfs = pdfs_->New(3);
    ASSERT_EQ(pdfs.size(), 3u) << "one PDF per document";
    EXPECT_EQ(pdfs[0].info.title, "site-plan.sheaf");
    EXPECT_EQ(pdfs[1].info.title, "elevations-a3-landscape.sheaf");
    EXPECT_EQ(pdfs[2].info.title, "mixed-sizes.sheaf");

    // Three A4 sheets in two copies, on A4 turned to landscape: the page
    // shows wider than tall.
    ASSERT_EQ(pdfs[0].info.pages, 6);
    for (const poppler::PageInfo& page : pdfs[0].info.pageInfo)
        EXPECT_TRUE(IsSize(page, kA4Short, kA4Long) || IsSize(page, kA4Long, kA4Short))
            << page.width << " x " << page.height;
    const std::optional<poppler::Raster> turned =
        poppler::Render(pdfs[0].path, 1, 20, pdfs_->scratch());
    ASSERT_TRUE(turned);
    EXPECT_GT(turned->width, turned->height);
    // Unchanged: one copy each, portrait A4.
    EXPECT_EQ(pdfs[1].info.pages, 2);
    EXPECT_EQ(pdfs[2].info.pages, 3);
    for (const Pdf* pdf : {&pdfs[1], &pdfs[2]}) {
        const std::optional<poppler::Raster> upright =
            poppler::Render(pdf->path, 1, 20, pdfs_->scratch());
        ASSERT_TRUE(upright) << pdf->path;
        EXPECT_LT(upright->width, upright->height) << pdf->info.title;
    }

    // The callback says the print ended, once.
    EXPECT_TRUE(e2e::WaitUntil([&] { return EndedCount(host.Status()) == 1; }, 20s))
        << Narrow(host.Status());
    EXPECT_FALSE(e2e::WaitUntil([&] { return EndedCount(host.Status()) != 1; }, 500ms))
        << "counted once: " << Narrow(host.Status());
}

}  // namespace
