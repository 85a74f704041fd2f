// The demo host's main window under Wine, driven from outside as a user
// would: the viewer control shows the sheets of a sample document opened
// through the file dialog, the sheet commands page through them, "Batch
// Print…" opens the module's wizard over the window, a job printed through it
// by the host's own printing instance ends in the callback, and "Cancel Batch
// Print" calls it again. Screenshots land in build/win32/screenshots/en-US/.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_host/demo_host_ids.h"
#include "demo_host_process.h"
#include "expect_screenshot.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "win32/win32_test_support.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;

// The samples' folder as a user types it, with backslashes.
std::wstring SamplesFolder() {
    std::wstring folder = SBP_SHEAF_SAMPLES_DIR;
    for (wchar_t& c : folder)
        if (c == L'/') c = L'\\';
    return folder;
}
constexpr wchar_t kManySheets[] = L"many-sheets.sheaf";
constexpr wchar_t kSitePlan[] = L"site-plan.sheaf";
constexpr wchar_t kFirstSheet[] = L"Sheet 1 of ";

using win32test::Narrow;

using e2e::DemoHost;

// What the screen shows inside a window, sampled on a grid: how many points
// are paper white, and a fingerprint of all of them.
struct Picture {
    int white = 0;
    int points = 0;
    std::vector<COLORREF> colours;
};

Picture Sample(HWND window) {
    Picture picture;
    RECT rect{};
    ::GetWindowRect(window, &rect);
    HDC screen = ::GetDC(nullptr);
    for (int y = rect.top + 4; y < rect.bottom - 4; y += 6) {
        for (int x = rect.left + 4; x < rect.right - 4; x += 6) {
            const COLORREF c = ::GetPixel(screen, x, y);
            ++picture.points;
            if (c == RGB(255, 255, 255)) ++picture.white;
            picture.colours.push_back(c);
        }
    }
    ::ReleaseDC(nullptr, screen);
    return picture;
}

void Shoot(HWND window, const std::wstring& name) {
    e2e::ExpectScreenshot({window}, L"en-US", name);
}

// The main window's open dialog, answered with path.
bool OpenThroughTheDialog(const DemoHost& host, const std::wstring& path) {
    host.Command(kCommandOpen);
    e2e::WizardDriver any(host.processId());
    HWND dialog = nullptr;
    e2e::WaitUntil([&] {
        dialog = any.FindTopLevel([&](HWND w) {
            return ::GetWindow(w, GW_OWNER) == host.window() &&
                   ::GetDlgItem(w, e2e::kFileNameField) != nullptr;
        });
        return dialog != nullptr;
    });
    if (dialog == nullptr) return false;
    // The driver types into any file dialog; its frame is not needed for it.
    any.TypeAndConfirm(dialog, path);
    return e2e::WaitUntil([&] { return !::IsWindow(dialog); });
}

std::wstring Status(int sheet, int count, const std::wstring& name) {
    return L"Sheet " + std::to_wstring(sheet) + L" of " + std::to_wstring(count) + L" - " + name;
}

TEST(DemoHostWindow, ShowsTheSheetsOfADocumentOpenedThroughItsDialogAndPagesThroughThem) {
    DemoHost host;
    ASSERT_NE(host.window(), nullptr) << "the main window with its control came up";
    EXPECT_TRUE(::IsWindowVisible(host.control())) << "the control is hosted visibly";
    EXPECT_EQ(host.Status(), L"No document open. Open one with File > Open.");
    const Picture empty = Sample(host.control());
    EXPECT_EQ(empty.white, 0) << "no sheet is drawn before a document is open";

    const std::wstring many = SamplesFolder() + L"\\" + kManySheets;
    ASSERT_TRUE(OpenThroughTheDialog(host, many));
    ASSERT_TRUE(host.WaitForStatusStart(kFirstSheet)) << "status: " << Narrow(host.Status());
    const std::wstring first = host.Status();
    const int count = std::stoi(first.substr(std::size(kFirstSheet) - 1));
    ASSERT_GT(count, 2) << "the sample has many sheets";
    EXPECT_EQ(first, Status(1, count, kManySheets));
    EXPECT_EQ(host.Title(), std::wstring(kManySheets) + L" - " + kViewerWindowTitle);
    Picture sheet;
    // The status changes before the control has drawn the sheet.
    e2e::WaitUntil([&] {
        sheet = Sample(host.control());
        return sheet.white > sheet.points / 20 && sheet.white < sheet.points;
    });
    EXPECT_GT(sheet.white, sheet.points / 20) << "the sheet's paper is drawn";
    EXPECT_LT(sheet.white, sheet.points) << "on the control's grey";
    Shoot(host.window(), L"demo-host-sheet-1");

    // The commands move within the document and stop at its ends; the
    // status shows what the control reports as its current sheet.
    struct Step {
        int command;
        int sheet;
    };
    const Step steps[] = {{kCommandPreviousSheet, 1}, {kCommandNextSheet, 2},
                          {kCommandNextSheet, 3},     {kCommandPreviousSheet, 2},
                          {kCommandPreviousSheet, 1}, {kCommandPreviousSheet, 1}};
    for (const Step& step : steps) {
        host.Command(step.command);
        EXPECT_TRUE(host.WaitForStatus(Status(step.sheet, count, kManySheets)))
            << "to sheet " << step.sheet;
    }
    for (int n = 2; n <= count + 1; ++n) host.Command(kCommandNextSheet);
    EXPECT_TRUE(host.WaitForStatus(Status(count, count, kManySheets))) << "stops at the last";

    // Another document replaces the first and starts at its first sheet.
    ASSERT_TRUE(OpenThroughTheDialog(host, SamplesFolder() + L"\\" + kSitePlan));
    ASSERT_TRUE(host.WaitForStatusStart(kFirstSheet));
    EXPECT_NE(host.Status().find(kSitePlan), std::wstring::npos);
    EXPECT_TRUE(e2e::WaitUntil([&] { return Sample(host.control()).colours != sheet.colours; }))
        << "the new document is drawn";
}

// How many times the status says the callback came: 0 while a print runs,
// -1 for any other text.
int EndedCount(const std::wstring& status) {
    const std::wstring ended = L"Batch print ended (";
    if (status.rfind(L"Batch print running on ", 0) == 0) return 0;
    if (status.rfind(ended, 0) != 0) return -1;
    const int count = _wtoi(status.c_str() + ended.size());
    const std::wstring rest = count == 1 ? L" time in this session)." : L" times in this session).";
    return status == ended + std::to_wstring(count) + rest ? count : -1;
}

// Writes a job of the given documents with the module's own job file writer.
bool WriteJob(const std::wstring& path, const std::vector<std::wstring>& documents) {
    Win32Platform real;
    CSheafBatchPrintApp app(real.platform(),
                            reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
    for (const std::wstring& name : documents) {
        CBatchPrintProp entry;
        SetString(entry.folder, SamplesFolder().c_str());
        SetString(entry.fileName, name.c_str());
        SetString(entry.common.printerName, L"SheafPDF");
        entry.common.copies = 1;
        entry.common.fitToPaper = 1;
        entry.sectionCount = 1;
        app.jobEntries.Append(entry);
    }
    return app.SaveJobFile(path, false);
}

TEST(DemoHostWindow, BatchPrintOpensTheWizardOverTheWindowAndTheCallbackSaysWhenItEnded) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"sbp demo host";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring job = folder + L"\\two documents.bpj";
    const std::wstring log = job.substr(0, job.size() - 4) + L".log";
    ::DeleteFileW(job.c_str());
    ::DeleteFileW(log.c_str());
    ASSERT_TRUE(WriteJob(job, {kSitePlan, L"elevations-a3-landscape.sheaf"}));

    DemoHost host;
    ASSERT_NE(host.window(), nullptr);
    // Nothing was printed yet: cancelling has no callback to call.
    host.Command(kCommandCancelBatchPrint);
    EXPECT_FALSE(e2e::WaitUntil(
        [&] { return host.Status() != L"No document open. Open one with File > Open."; }, 300ms));
    EXPECT_EQ(host.Status(), L"No document open. Open one with File > Open.");

    // The wizard comes up over the host's window, which it disables;
    // cancelling it hands nothing over.
    e2e::WizardDriver driver(host.processId());
    host.Command(kCommandBatchPrint);
    ASSERT_NE(driver.WaitForWizard(), nullptr) << "Batch Print opened the wizard";
    EXPECT_EQ(::GetWindow(driver.frame(), GW_OWNER), host.window());
    EXPECT_FALSE(::IsWindowEnabled(host.window())) << "the wizard is modal over the host";
    ASSERT_TRUE(driver.WaitForPage(0));
    Shoot(driver.frame(), L"demo-host-wizard");
    driver.CloseEverything();
    ASSERT_TRUE(driver.WaitForWizardClosed());
    EXPECT_TRUE(host.WaitForStatus(L"No document open. Open one with File > Open."));
    EXPECT_TRUE(::IsWindowEnabled(host.window()));

    // A saved job printed through the wizard: the module starts this host's
    // own executable as the printing instance, which prints it on the
    // spooler.
    host.Command(kCommandBatchPrint);
    ASSERT_NE(driver.WaitForWizard(), nullptr);
    ASSERT_TRUE(driver.ClickAndWaitForPage(IDOK, 1));
    ASSERT_TRUE(driver.OpenJob(job));
    ASSERT_TRUE(driver.WaitForPage(2)) << "the job's entries were read";
    ASSERT_TRUE(driver.ClickAndWaitForPage(IDOK, 3));
    driver.Click(IDOK);
    ASSERT_TRUE(driver.WaitForWizardClosed());
    // The host's settings name the default printer.
    EXPECT_TRUE(host.WaitForStatus(L"Batch print running on SheafPDF\u2026"))
        << Narrow(host.Status());
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            return e2e::ReadFileBytes(log).find("Summary: 2 documents, 2 printed") !=
                   std::string::npos;
        },
        60s))
        << "the printing instance printed both documents and wrote the log beside the job";

    // The callback says the print ended, whoever calls it: the progress
    // monitor at the end, or the host's cancel when the monitor has not
    // called yet. Either way the status counts it once for this print.
    if (EndedCount(host.Status()) < 1) host.Command(kCommandCancelBatchPrint);
    EXPECT_TRUE(e2e::WaitUntil([&] { return EndedCount(host.Status()) == 1; }))
        << Narrow(host.Status());
    EXPECT_FALSE(e2e::WaitUntil([&] { return EndedCount(host.Status()) != 1; }, 500ms));
    EXPECT_EQ(EndedCount(host.Status()), 1) << "counted once: " << Narrow(host.Status());
    ::DeleteFileW(job.c_str());
    ::DeleteFileW(log.c_str());
}

TEST(DemoHostWindow, WithoutTheModuleBesideItTheHostSaysSoAndEnds) {
    // A copy of the host alone in a folder, as a broken installation leaves it.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"sbp lone host";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring exe = folder + L"\\SheafViewerDemo.exe";
    ASSERT_TRUE(::CopyFileW((win32test::ExecutableFolder() + L"SheafViewerDemo.exe").c_str(),
                            exe.c_str(), FALSE));
    ::DeleteFileW((folder + L"\\SheafBatchPrint.dll").c_str());
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    e2e::WizardDriver any(process.dwProcessId);
    HWND box = nullptr;
    e2e::WaitUntil([&] {
        box =
            any.FindTopLevel([](HWND w) { return ::GetDlgItem(w, e2e::kMessageText) != nullptr; });
        return box != nullptr;
    });
    ASSERT_NE(box, nullptr) << "the host told the user";
    const std::wstring text = win32test::WindowText(::GetDlgItem(box, e2e::kMessageText));
    EXPECT_NE(text.find(L"SheafBatchPrint.dll could not be loaded"), std::wstring::npos)
        << Narrow(text);
    EXPECT_EQ(win32test::WindowText(box), kViewerWindowTitle);
    ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 0;
    ::GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 1u);
    if (code == STILL_ACTIVE) ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::DeleteFileW(exe.c_str());
}

}  // namespace
