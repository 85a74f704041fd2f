// The progress dialog of a real print, driven as a user would through the
// test host, which also plays the printing instance (SBP_E2E_PRINT says
// how): progress written step by step, a failure, a cancel answered both
// ways, an instance that ignores the stop, a crash, a cancel by the host, the
// log in the system's own Notepad (only the one this print wrote, also after
// a stop), a job without documents whose temporary file waits for its
// instance, and a second wizard during a print. Each
// print calls the host back once. Screenshots of the dialog land in
// build/win32/screenshots/<locale>/.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "expect_screenshot.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "job_writer.h"
#include "settings/resource_ids.h"
#include "user_value.h"
#include "win32/win32_test_support.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;
using e2e::Box;

constexpr wchar_t kLocaleKey[] = L"SOFTWARE\\Vantrel\\Plansight\\Settings";
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kPrintVariable[] = L"SBP_E2E_PRINT";
constexpr UINT kCancelMessage = WM_APP + 2;

using win32test::TempFolder;

bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

using e2e::UserValue;

bool WriteTextFile(const std::wstring& path, const std::string& text) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written,
                                nullptr) != FALSE &&
                    written == text.size();
    ::CloseHandle(file);
    return ok;
}

// The text Notepad shows, read from its edit control across processes.
std::wstring NotepadText(HWND notepad) {
    HWND edit = ::FindWindowExW(notepad, nullptr, L"Edit", nullptr);
    if (edit == nullptr) return {};
    std::wstring text(8192, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                               SMTO_ABORTIFHUNG, 5000, &copied))
        return {};
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

// The way the test host plays the printing instance, for one test.
class PrintMode {
  public:
    explicit PrintMode(const std::wstring& mode) {
        ::SetEnvironmentVariableW(kPrintVariable, mode.c_str());
    }
    ~PrintMode() { ::SetEnvironmentVariableW(kPrintVariable, nullptr); }
    PrintMode(const PrintMode&) = delete;
    PrintMode& operator=(const PrintMode&) = delete;
};

// The progress dialog of the host process, shown or hidden: the dialog with
// the status line.
HWND FindProgressDialog(DWORD processId) {
    return win32test::FindTopLevel([processId](HWND w) {
        return win32test::ProcessOf(w) == processId && e2e::ClassOf(w) == L"#32770" &&
               ::GetDlgItem(w, IDC_PROGRESS_STATUS) != nullptr;
    });
}

HWND FindTopLevelTitled(const std::wstring& title) {
    return win32test::FindTopLevel(
        [&title](HWND w) { return ::IsWindowVisible(w) && win32test::WindowText(w) == title; });
}

// A message box of the process without an owner: the job file's report of
// missing documents.
HWND FindUnownedBox(DWORD processId) {
    return win32test::FindTopLevel([processId](HWND w) {
        return win32test::ProcessOf(w) == processId && ::IsWindowVisible(w) &&
               ::GetWindow(w, GW_OWNER) == nullptr && e2e::ClassOf(w) == L"#32770" &&
               ::GetDlgItem(w, 0xFFFF) != nullptr;
    });
}

RECT ClientRectOf(HWND parent, HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class ProgressFlowTest : public ::testing::Test {
  protected:
    void Start(const std::wstring& locale, const std::wstring& mode) {
        locale_ = locale;
        mode_ = std::make_unique<PrintMode>(mode);
        module_ = info_.LoadResourceModule(win32test::ExecutableFolder() + locale +
                                           L"\\SheafBatchPrintRes.dll");
        ASSERT_NE(module_, 0u);
        localeValue_ = std::make_unique<UserValue>(kLocaleKey, L"Locale");
        localeValue_->SetString(locale_);
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kLocaleKey);

        folder_ = TempFolder() + L"sbp e2e progress";
        ::CreateDirectoryW(folder_.c_str(), nullptr);
        jobPath_ = folder_ + L"\\week plan.bpj";
        ::DeleteFileW(jobPath_.c_str());
        ::DeleteFileW((folder_ + L"\\week plan.log").c_str());

        host_ = std::make_unique<e2e::HostProcess>(TempFolder() + L"sbp-e2e-progress.txt");
        ASSERT_TRUE(host_->ready()) << "the test host started";
        driver_ = std::make_unique<e2e::WizardDriver>(host_->processId());
    }

    void TearDown() override {
        if (driver_ && driver_->WizardOpen()) driver_->CloseEverything();
        // A question or warning left open is answered, so the host can end.
        if (host_) {
            if (HWND dialog = FindProgressDialog(host_->processId())) {
                if (HWND box = driver_->FindBox(dialog))
                    ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            }
            EndInstances();
            host_->End();
            // A Notepad the log opened in, when the test stopped before it
            // closed it.
            if (HWND notepad = FindTopLevelTitled(L"week plan.log - Notepad"))
                ::PostMessageW(notepad, WM_CLOSE, 0, 0);
        }
        driver_.reset();
        host_.reset();
        localeValue_.reset();
        mode_.reset();
        if (module_ != 0) info_.FreeResourceModule(module_);
    }

    std::wstring S(unsigned id) { return info_.LoadResourceString(module_, id); }

    // Opens the wizard, opens a job of the given documents and prints it:
    // from its own file, or (temporary) from a temporary file, after the job
    // file changed on disk and the question was answered No. Returns the
    // path the printing instance was given.
    std::wstring PrintJob(const std::vector<std::wstring>& documents, bool temporary,
                          bool openLog = false) {
        ++shows_;
        std::vector<std::wstring> before = host_->LinesAfter(L"print ");
        EXPECT_TRUE(writer_.Write(jobPath_, folder_, documents));
        auto& d = *driver_;
        host_->Show();
        if (d.WaitForWizard() == nullptr || !d.WaitForPage(0) || !d.ClickAndWaitForPage(IDOK, 1) ||
            !d.OpenJob(jobPath_) || !d.WaitForPage(2) || !d.ClickAndWaitForPage(IDOK, 3))
            return {};
        if (openLog) {
            d.Click(IDC_OPEN_LOG);
            e2e::WaitUntil([&] { return d.Checked(IDC_OPEN_LOG); });
        }
        if (temporary) writer_.Write(jobPath_, folder_, documents, 3);
        d.Click(IDOK);
        if (temporary) {
            Box question = d.WaitForBox();
            if (!d.Answer(question, IDNO)) return {};
        }
        if (!d.WaitForWizardClosed() || host_->WaitForShowResult(shows_) != L"1") return {};
        std::vector<std::wstring> printed;
        e2e::WaitUntil(
            [&] { return (printed = host_->LinesAfter(L"print ")).size() > before.size(); });
        return printed.size() > before.size() ? printed.back() : std::wstring();
    }

    HWND WaitForProgressDialog(bool visible = true) {
        HWND dialog = nullptr;
        e2e::WaitUntil([&] {
            dialog = FindProgressDialog(host_->processId());
            return dialog != nullptr && (!visible || ::IsWindowVisible(dialog));
        });
        return dialog;
    }
    bool WaitForProgressDialogGone() {
        return e2e::WaitUntil([&] { return FindProgressDialog(host_->processId()) == nullptr; });
    }
    int Callbacks() const {
        const std::vector<std::wstring> lines = host_->Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), L"callback"));
    }
    // The host is called back once, and no more in the second after.
    void ExpectOneCallback() {
        EXPECT_TRUE(e2e::WaitUntil([&] { return Callbacks() >= 1; }));
        EXPECT_FALSE(e2e::WaitUntil([&] { return Callbacks() != 1; }, 1s));
        EXPECT_EQ(Callbacks(), 1);
    }
    // The printing instance of the print started last.
    DWORD InstancePid() {
        std::vector<std::wstring> pids;
        e2e::WaitUntil([&] { return !(pids = host_->LinesAfter(L"pid ")).empty(); });
        return pids.empty() ? 0 : std::wcstoul(pids.back().c_str(), nullptr, 10);
    }
    // Printing instances this test left running are ended (by their ids).
    void EndInstances() {
        for (const std::wstring& pid : host_->LinesAfter(L"pid ")) {
            HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                                           std::wcstoul(pid.c_str(), nullptr, 10));
            if (process == nullptr) continue;
            if (::WaitForSingleObject(process, 0) != WAIT_OBJECT_0) ::TerminateProcess(process, 1);
            ::CloseHandle(process);
        }
    }

    void Shoot(HWND window, const std::wstring& name) {
        e2e::ExpectScreenshot({window}, locale_, name);
    }

    std::wstring locale_;
    std::unique_ptr<PrintMode> mode_;
    Win32ModuleInfo info_;
    ModuleHandle module_ = 0;
    std::unique_ptr<UserValue> localeValue_;
    std::wstring folder_;
    std::wstring jobPath_;
    std::unique_ptr<e2e::HostProcess> host_;
    std::unique_ptr<e2e::WizardDriver> driver_;
    e2e::JobWriter writer_;
    std::size_t shows_ = 0;
};

struct LayoutCase {
    const wchar_t* locale;
    DWORD dpi;
    const char* name;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class ProgressLayoutTest : public ProgressFlowTest,
                           public ::testing::WithParamInterface<LayoutCase> {};

// Progress written step by step: the bar, the title, the status line, the
// layout at the system's DPI, and the end of a print from a temporary file.
TEST_P(ProgressLayoutTest, TheDialogFollowsThePrintAndGoesAtItsEnd) {
    const LayoutCase& c = GetParam();
    UserValue dpi(kDesktopKey, L"LogPixels");
    if (c.dpi != 96) dpi.SetDword(c.dpi);
    Start(c.locale, L"steps:3:900");
    const std::wstring printed = PrintJob({L"Tower.sheaf", L"Bridge.sheaf", L"Deck.sheaf"}, true);
    ASSERT_FALSE(printed.empty());
    ASSERT_NE(printed, jobPath_) << "printed from a temporary file";

    HWND dialog = WaitForProgressDialog();
    ASSERT_NE(dialog, nullptr);
    const std::wstring title = win32test::WindowText(dialog);
    EXPECT_EQ(title.substr(title.size() - printed.size()), printed) << "the title ends in the path";
    EXPECT_GT(title.size(), printed.size()) << "after the template's title";

    HWND bar = ::FindWindowExW(dialog, nullptr, PROGRESS_CLASSW, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(bar), 0);
    EXPECT_NE(::GetWindowLongW(bar, GWL_STYLE) & PBS_SMOOTH, 0);
    EXPECT_EQ(::SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 3);
    RECT client{};
    ::GetClientRect(dialog, &client);
    const RECT barRect = ClientRectOf(dialog, bar);
    EXPECT_EQ(barRect.left, 15);
    EXPECT_EQ(barRect.top, 45);
    EXPECT_EQ(barRect.right, client.right - 15);
    EXPECT_EQ(barRect.bottom, client.bottom - 50);
    // Nothing else stands on the bar: the text above it, the status line
    // and Cancel below it.
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == bar) continue;
        const RECT r = ClientRectOf(dialog, child);
        EXPECT_TRUE(r.bottom <= barRect.top || r.top >= barRect.bottom)
            << "control " << ::GetDlgCtrlID(child) << " at " << r.top << ".." << r.bottom
            << " meets the bar at " << barRect.top << ".." << barRect.bottom;
    }

    HWND status = ::GetDlgItem(dialog, IDC_PROGRESS_STATUS);
    const std::wstring second = S(IDS_PROGRESS_SECONDS_LEFT).substr(0, 8);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::SendMessageW(bar, PBM_GETPOS, 0, 0) == 1; }));
    ASSERT_TRUE(e2e::WaitUntil(
        [&] { return win32test::WindowText(status).find(L" 2 ") != std::wstring::npos; }, 2s))
        << "document 2 of 3: " << win32test::Narrow(title);
    Shoot(dialog, c.dpi == 96 ? L"progress" : L"progress-120dpi");
    EXPECT_TRUE(e2e::WaitUntil([&] { return ::SendMessageW(bar, PBM_GETPOS, 0, 0) >= 2; }));

    EXPECT_TRUE(WaitForProgressDialogGone()) << "the count reached the total";
    ExpectOneCallback();
    EXPECT_FALSE(FileExists(printed)) << "the temporary job file is deleted";
    EXPECT_TRUE(FileExists(jobPath_));
}

INSTANTIATE_TEST_SUITE_P(LocalesAndDpi, ProgressLayoutTest,
                         ::testing::Values(LayoutCase{L"en-US", 96, "enUS96"},
                                           LayoutCase{L"en-US", 120, "enUS120"},
                                           LayoutCase{L"de-DE", 96, "deDE96"},
                                           LayoutCase{L"de-DE", 120, "deDE120"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressFlowTest, AFailedPrintIsReportedAndCallsBackOnce) {
    Start(L"en-US", L"fail");
    const std::wstring printed = PrintJob({L"Tower.sheaf"}, true, true);
    ASSERT_FALSE(printed.empty());
    HWND dialog = WaitForProgressDialog(false);
    ASSERT_NE(dialog, nullptr);
    Box warning = driver_->WaitForBox(dialog);
    ASSERT_NE(warning.window, nullptr) << "the failure is reported";
    EXPECT_EQ(warning.text, S(IDS_PRINTING_FAILED));
    EXPECT_EQ(warning.caption, S(IDS_CAPTION));
    EXPECT_EQ(warning.buttons, std::vector<int>{IDOK});
    EXPECT_FALSE(::IsWindowVisible(dialog)) << "the dialog hides first";
    Shoot(warning.window, L"printing-failed");
    ASSERT_TRUE(driver_->Answer(warning, IDOK));
    EXPECT_TRUE(WaitForProgressDialogGone());
    ExpectOneCallback();
    EXPECT_FALSE(FileExists(printed));
    EXPECT_EQ(FindTopLevelTitled(L"week plan.log - Notepad"), nullptr);
}

TEST_F(ProgressFlowTest, CancelAsksAndOnlyOkStopsPrinting) {
    Start(L"en-US", L"wait");
    ASSERT_FALSE(PrintJob({L"Tower.sheaf", L"Bridge.sheaf"}, false).empty());
    HWND dialog = WaitForProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"progress 1"); }));

    ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    Box question = driver_->WaitForBox(dialog);
    ASSERT_NE(question.window, nullptr);
    EXPECT_EQ(question.text, S(IDS_STOP_PRINTING));
    EXPECT_EQ(question.caption, S(IDS_CAPTION));
    EXPECT_EQ(question.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    Shoot(question.window, L"stop-printing-question");
    ASSERT_TRUE(driver_->Answer(question, IDCANCEL));
    EXPECT_FALSE(e2e::WaitUntil(
        [&] {
            return !::IsWindowVisible(dialog) || host_->HasLine(L"stopped") || Callbacks() != 0;
        },
        1s));
    EXPECT_TRUE(::IsWindowVisible(dialog)) << "printing and polling go on";
    EXPECT_FALSE(host_->HasLine(L"stopped"));
    EXPECT_EQ(Callbacks(), 0);

    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    question = driver_->WaitForBox(dialog);
    ASSERT_TRUE(driver_->Answer(question, IDOK));
    EXPECT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"stopped"); }))
        << "the printing instance was asked to stop";
    EXPECT_TRUE(WaitForProgressDialogGone());
    ExpectOneCallback();
    EXPECT_TRUE(driver_->NoBoxWithin(300ms, dialog)) << "a stop is no failure";
}

TEST_F(ProgressFlowTest, AnInstanceStillRunningAfterTheStopIsEnded) {
    Start(L"en-US", L"ignore");
    ASSERT_FALSE(PrintJob({L"Tower.sheaf", L"Bridge.sheaf"}, true).empty());
    HWND dialog = WaitForProgressDialog();
    ASSERT_NE(dialog, nullptr);
    const DWORD pid = InstancePid();
    HANDLE instance = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    ASSERT_NE(instance, nullptr);
    ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(driver_->Answer(driver_->WaitForBox(dialog), IDOK));
    EXPECT_EQ(::WaitForSingleObject(instance, 1000), static_cast<DWORD>(WAIT_TIMEOUT))
        << "given a moment to stop by itself";
    EXPECT_EQ(::WaitForSingleObject(instance, 30000), WAIT_OBJECT_0) << "then ended";
    DWORD code = 1;
    ::GetExitCodeProcess(instance, &code);
    EXPECT_EQ(code, 0u);
    ::CloseHandle(instance);
    EXPECT_TRUE(WaitForProgressDialogGone());
    ExpectOneCallback();
}

TEST_F(ProgressFlowTest, APrintingInstanceThatCrashedIsAFailure) {
    Start(L"en-US", L"wait");
    const std::wstring printed = PrintJob({L"Tower.sheaf", L"Bridge.sheaf"}, true);
    ASSERT_FALSE(printed.empty());
    HWND dialog = WaitForProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"progress 1"); }));
    HANDLE instance = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, InstancePid());
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(::TerminateProcess(instance, 0xC0000005));
    ::WaitForSingleObject(instance, 10000);
    ::CloseHandle(instance);

    Box warning = driver_->WaitForBox(dialog);
    ASSERT_NE(warning.window, nullptr) << "not left polling for ever";
    EXPECT_EQ(warning.text, S(IDS_PRINTING_FAILED));
    ASSERT_TRUE(driver_->Answer(warning, IDOK));
    EXPECT_TRUE(WaitForProgressDialogGone());
    ExpectOneCallback();
    EXPECT_FALSE(FileExists(printed));
}

TEST_F(ProgressFlowTest, ACancelByTheHostCallsBackOnceAndEndsTheDialogSilently) {
    Start(L"en-US", L"wait");
    const std::wstring printed = PrintJob({L"Tower.sheaf", L"Bridge.sheaf"}, true);
    ASSERT_FALSE(printed.empty());
    HWND dialog = WaitForProgressDialog();
    ASSERT_NE(dialog, nullptr);
    const DWORD pid = InstancePid();
    ::PostMessageW(host_->window(), kCancelMessage, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"cancel"); }));
    EXPECT_TRUE(WaitForProgressDialogGone());
    EXPECT_TRUE(driver_->NoBoxWithin(500ms, dialog));
    ExpectOneCallback();
    EXPECT_FALSE(FileExists(printed));
    HANDLE instance = ::OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (instance != nullptr) {
        EXPECT_EQ(::WaitForSingleObject(instance, 5000), WAIT_OBJECT_0) << "the instance ended";
        ::CloseHandle(instance);
    }
}

TEST_F(ProgressFlowTest, TheLogOpensInTheSystemsNotepad) {
    Start(L"en-US", L"log");
    ASSERT_EQ(PrintJob({L"Tower.sheaf"}, false, true), jobPath_);
    HWND notepad = nullptr;
    EXPECT_TRUE(e2e::WaitUntil([&] {
        return (notepad = FindTopLevelTitled(L"week plan.log - Notepad")) != nullptr;
    })) << "the log of a job in a folder with a space";
    ExpectOneCallback();
    EXPECT_TRUE(FileExists(jobPath_)) << "a saved job file stays";
    if (notepad != nullptr) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(notepad, &pid);
        EXPECT_NE(pid, host_->processId());
        ::PostMessageW(notepad, WM_CLOSE, 0, 0);
        EXPECT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(notepad); }));
    }
}

// A stopped print: the instance writes its log after the stop, which takes
// it more than a moment. It is left to do so, and Notepad shows that log, not
// the earlier print's that lay beside the job.
TEST_F(ProgressFlowTest, AStoppedPrintShowsTheLogItWroteAfterTheStop) {
    Start(L"en-US", L"stoplog");
    ASSERT_TRUE(WriteTextFile(folder_ + L"\\week plan.log", "An earlier print's log.\r\n"));
    ASSERT_EQ(PrintJob({L"Tower.sheaf", L"Bridge.sheaf"}, false, true), jobPath_);
    HWND dialog = WaitForProgressDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"progress 1"); }));
    HANDLE instance = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, InstancePid());
    ASSERT_NE(instance, nullptr);

    ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(driver_->Answer(driver_->WaitForBox(dialog), IDOK));
    EXPECT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"log written"); }, 30s))
        << "the instance was not ended before it wrote its log";
    EXPECT_EQ(::WaitForSingleObject(instance, 30000), WAIT_OBJECT_0);
    DWORD code = 99;
    ::GetExitCodeProcess(instance, &code);
    ::CloseHandle(instance);
    EXPECT_EQ(code, 0u) << "it ended by itself";

    HWND notepad = nullptr;
    std::wstring shown;
    EXPECT_TRUE(e2e::WaitUntil([&] {
        notepad = FindTopLevelTitled(L"week plan.log - Notepad");
        shown = notepad != nullptr ? NotepadText(notepad) : L"";
        return !shown.empty();
    })) << "the log opens";
    EXPECT_NE(shown.find(L"the log of this print"), std::wstring::npos) << win32test::Narrow(shown);
    if (notepad != nullptr) ::PostMessageW(notepad, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForProgressDialogGone());
    ExpectOneCallback();
    EXPECT_TRUE(driver_->NoBoxWithin(300ms, dialog)) << "a stop is no failure";
}

// Every document of a job printed from a temporary file is gone: the first
// tick ends the monitoring, but the job file stays until the instance has
// read it and gone, and only the log it wrote is opened.
TEST_F(ProgressFlowTest, AJobWithoutDocumentsKeepsItsTemporaryFileForTheInstance) {
    Start(L"en-US", L"nothing");
    const std::wstring temporaryJob = TempFolder() + L"week plan.bpj";
    ::DeleteFileW(temporaryJob.c_str());
    const std::wstring earlierLog = TempFolder() + L"week plan.log";
    ASSERT_TRUE(WriteTextFile(earlierLog, "An earlier print's log.\r\n"));
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Gone.sheaf"}));
    auto& d = *driver_;
    host_->Show();
    ASSERT_NE(d.WaitForWizard(), nullptr);
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 1));
    ASSERT_TRUE(d.OpenJob(jobPath_));
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    d.Click(IDC_OPEN_LOG);
    ASSERT_TRUE(e2e::WaitUntil([&] { return d.Checked(IDC_OPEN_LOG); }));
    // Changed on disk and answered No: printed from a temporary copy.
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Gone.sheaf"}, 3));
    ASSERT_TRUE(::DeleteFileW((folder_ + L"\\Gone.sheaf").c_str()));
    d.Click(IDOK);
    ASSERT_TRUE(d.Answer(d.WaitForBox(), IDNO));
    // The temporary copy's report of the missing document, then the host's
    // window hears that nothing will print.
    HWND report = nullptr;
    ASSERT_TRUE(e2e::WaitUntil([&] { return (report = FindUnownedBox(host_->processId())); }));
    ::PostMessageW(::GetDlgItem(report, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(d.Answer(d.WaitForBox(host_->window()), IDOK)) << "nothing to print";

    std::vector<std::wstring> printed;
    ASSERT_TRUE(e2e::WaitUntil([&] { return !(printed = host_->LinesAfter(L"print ")).empty(); }));
    EXPECT_EQ(printed.back(), temporaryJob);
    EXPECT_TRUE(e2e::WaitUntil([&] { return Callbacks() >= 1; })) << "the monitoring ended";
    EXPECT_TRUE(e2e::WaitUntil([&] { return host_->HasLine(L"log written"); }));
    EXPECT_TRUE(host_->HasLine(L"job present")) << "the instance could still read its job";
    EXPECT_FALSE(host_->HasLine(L"job gone"));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !FileExists(printed.back()); }, 30s))
        << "deleted once the instance is gone";

    HWND notepad = nullptr;
    std::wstring shown;
    EXPECT_TRUE(e2e::WaitUntil([&] {
        notepad = FindTopLevelTitled(L"week plan.log - Notepad");
        shown = notepad != nullptr ? NotepadText(notepad) : L"";
        return !shown.empty();
    })) << "the log this print wrote opens";
    EXPECT_NE(shown.find(L"Nothing printed: the log of this print"), std::wstring::npos)
        << win32test::Narrow(shown);
    if (notepad != nullptr) ::PostMessageW(notepad, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitForProgressDialogGone());
    ExpectOneCallback();
    ::DeleteFileW(earlierLog.c_str());
}

// The host opens the wizard again while a print is monitored and leaves it:
// the first print still ends, calls back, and keeps its job file until then.
TEST_F(ProgressFlowTest, ASecondWizardDuringAPrintLeavesThatPrintWhole) {
    Start(L"en-US", L"steps:2:2500");
    const std::wstring printed = PrintJob({L"Tower.sheaf", L"Bridge.sheaf"}, true);
    ASSERT_FALSE(printed.empty());
    HWND dialog = WaitForProgressDialog();
    ASSERT_NE(dialog, nullptr);

    auto& d = *driver_;
    host_->Show();
    ASSERT_NE(d.WaitForWizard(), nullptr);
    EXPECT_TRUE(FileExists(printed)) << "not deleted under the printing instance";
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 1));
    d.CloseEverything();
    EXPECT_TRUE(d.WaitForWizardClosed());
    EXPECT_EQ(host_->WaitForShowResult(2), L"0");
    EXPECT_TRUE(::IsWindow(dialog));

    EXPECT_TRUE(WaitForProgressDialogGone()) << "the first print still ends";
    ExpectOneCallback();
    EXPECT_FALSE(FileExists(printed));
}

// Every document of the job is gone by the time it prints: the host's window
// shows the warning, the print is handed off all the same, and its dialog,
// made hidden, still ends the print and calls back.
TEST_F(ProgressFlowTest, AJobWithoutExistingDocumentsWarnsAndIsWatchedHidden) {
    Start(L"en-US", L"");
    ASSERT_TRUE(writer_.Write(jobPath_, folder_, {L"Gone.sheaf"}));
    auto& d = *driver_;
    host_->Show();
    ASSERT_NE(d.WaitForWizard(), nullptr);
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 1));
    ASSERT_TRUE(d.OpenJob(jobPath_));
    ASSERT_TRUE(d.WaitForPage(2));
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    ASSERT_TRUE(::DeleteFileW((folder_ + L"\\Gone.sheaf").c_str()));
    d.Click(IDOK);

    Box warning = d.WaitForBox(host_->window());
    ASSERT_NE(warning.window, nullptr) << "owned by the host's window";
    EXPECT_EQ(warning.text, S(IDS_NOTHING_TO_PRINT_BEFORE) + L" \"" + jobPath_ + L"\" " +
                                S(IDS_NOTHING_TO_PRINT_AFTER));
    EXPECT_EQ(warning.caption, S(IDS_CAPTION));
    EXPECT_EQ(warning.buttons, std::vector<int>{IDOK});
    Shoot(warning.window, L"nothing-to-print");
    ASSERT_TRUE(d.Answer(warning, IDOK));

    bool seen = false;
    e2e::WaitUntil([&] {
        HWND dialog = FindProgressDialog(host_->processId());
        seen = seen || (dialog != nullptr && ::IsWindowVisible(dialog));
        return Callbacks() >= 1;
    });
    EXPECT_FALSE(seen) << "the dialog stays hidden";
    EXPECT_EQ(host_->WaitForShowResult(), L"1");
    EXPECT_EQ(host_->LinesAfter(L"print "), std::vector<std::wstring>{jobPath_});
    ExpectOneCallback();
    EXPECT_TRUE(WaitForProgressDialogGone());
}

}  // namespace
