// The demo's scripted walk-through, for a machine without a display (run by
// scripts/demo under Xvfb): starts the demo host as a user would, opens a
// sample document and turns a sheet, opens the batch print wizard through
// "Batch Print…", walks its pages with a job of documents and a folder,
// finishes it, and waits until the host's printing instance has written the
// log. Every step is shot as a PNG; what it did goes to standard output, a
// failed step ends it with a message and status 1.
//
//   demo_walkthrough.exe <screenshot folder> <sample documents folder>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "demo_host/demo_host_ids.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "screenshot.h"
#include "win32/win32_test_support.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kFolderEntry[] = L"Plans folder";

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

class CWalkthrough {
  public:
    CWalkthrough(std::wstring shots, std::wstring samples)
        : shots_(std::move(shots)), samples_(std::move(samples)) {}
    ~CWalkthrough() { EndHost(); }
    CWalkthrough(const CWalkthrough&) = delete;
    CWalkthrough& operator=(const CWalkthrough&) = delete;

    bool Run() {
        return WriteJob() && StartHost() && OpenDocument() && WalkTheWizard() && WaitForPrint();
    }
    const std::wstring& LogPath() const { return log_; }

  private:
    static bool Fail(const char* step) {
        std::printf("walk-through: %s\n", step);
        std::fflush(stdout);
        return false;
    }
    static void Say(const std::string& text) {
        std::printf("  %s\n", text.c_str());
        std::fflush(stdout);
    }

    void Shoot(HWND window, const std::wstring& name) {
        std::this_thread::sleep_for(400ms);  // let it finish painting
        RECT rect{};
        ::GetWindowRect(window, &rect);
        const std::wstring path = shots_ + L"\\" + name + L".png";
        if (e2e::SaveScreenRect(rect, path))
            Say("screenshot " + Narrow(name) + ".png");
        else
            Say("screenshot " + Narrow(name) + ".png could not be taken");
    }

    std::wstring Status() const {
        wchar_t text[512] = {};
        DWORD_PTR length = 0;
        if (!::SendMessageTimeoutW(::GetDlgItem(window_, kStatusBarChildId), WM_GETTEXT, 512,
                                   reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &length))
            return {};
        return std::wstring(text, wcsnlen(text, 512));
    }

    bool StatusStartsWith(const std::wstring& prefix) const {
        const std::wstring status = Status();
        return status.size() >= prefix.size() && status.compare(0, prefix.size(), prefix) == 0;
    }

    // A job of three documents (one of them printed twice) and a folder of
    // two, written with the module's own job file writer beside the samples.
    bool WriteJob() {
        const std::wstring folder = samples_ + L"\\" + kFolderEntry;
        ::CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* name : {L"site-plan.sheaf", L"tabloid-landscape.sheaf"})
            if (!::CopyFileW((samples_ + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(),
                             FALSE))
                return Fail("the folder of plans could not be made beside the samples");
        job_ = samples_ + L"\\Demo job.bpj";
        log_ = job_.substr(0, job_.size() - 4) + L".log";
        ::DeleteFileW(log_.c_str());
        Win32Platform real;
        CSheafBatchPrintApp app(real.platform(),
                                reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
        struct Entry {
            const wchar_t* name;
            int sections;
            short copies;
        };
        for (const Entry& e :
             {Entry{L"site-plan.sheaf", 1, 1}, Entry{L"elevations-a3-landscape.sheaf", 1, 2},
              Entry{L"mixed-sizes.sheaf", 1, 1}, Entry{kFolderEntry, 2, 1}}) {
            CBatchPrintProp entry;
            SetString(entry.folder, samples_.c_str());
            SetString(entry.fileName, e.name);
            SetString(entry.common.printerName, L"SheafPDF");
            entry.common.usePrinterName = 1;
            entry.common.copies = e.copies;
            entry.common.collate = 1;
            entry.common.fitToPaper = 1;
            entry.common.orientation = 1;
            entry.sectionCount = e.sections;
            app.jobEntries.Append(entry);
        }
        if (!app.SaveJobFile(job_, false)) return Fail("the demo job could not be written");
        Say("job " + Narrow(job_) + ": 3 documents (one in 2 copies) and a folder of 2");
        return true;
    }

    bool StartHost() {
        std::wstring command = L"\"" + win32test::ExecutableFolder() + L"SheafViewerDemo.exe\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_))
            return Fail("the demo host could not be started");
        started_ = true;
        e2e::WaitUntil([&] {
            HWND w = nullptr;
            while ((w = ::FindWindowExW(nullptr, w, kViewerWindowClass, nullptr)) != nullptr) {
                DWORD pid = 0;
                ::GetWindowThreadProcessId(w, &pid);
                if (pid == process_.dwProcessId && ::IsWindowVisible(w)) {
                    window_ = w;
                    return true;
                }
            }
            return false;
        });
        if (window_ == nullptr) return Fail("the demo host's window did not come up");
        Say("the demo host's window is up");
        return true;
    }

    bool OpenDocument() {
        ::PostMessageW(window_, WM_COMMAND, kCommandOpen, 0);
        e2e::WizardDriver any(process_.dwProcessId);
        HWND dialog = nullptr;
        e2e::WaitUntil([&] {
            dialog = any.FindTopLevel([&](HWND w) {
                return ::GetWindow(w, GW_OWNER) == window_ &&
                       ::GetDlgItem(w, e2e::kFileNameField) != nullptr;
            });
            return dialog != nullptr;
        });
        if (dialog == nullptr) return Fail("File > Open showed no dialog");
        Shoot(dialog, L"demo-1-open-dialog");
        any.TypeAndConfirm(dialog, samples_ + L"\\many-sheets.sheaf");
        if (!e2e::WaitUntil([&] { return StatusStartsWith(L"Sheet 1 of "); }))
            return Fail("the sample document did not open");
        ::PostMessageW(window_, WM_COMMAND, kCommandNextSheet, 0);
        if (!e2e::WaitUntil([&] { return StatusStartsWith(L"Sheet 2 of "); }))
            return Fail("Next Sheet did not turn the sheet");
        Say("opened many-sheets.sheaf: " + Narrow(Status()));
        Shoot(window_, L"demo-2-viewer");
        return true;
    }

    bool WalkTheWizard() {
        e2e::WizardDriver d(process_.dwProcessId);
        ::PostMessageW(window_, WM_COMMAND, kCommandBatchPrint, 0);
        if (d.WaitForWizard() == nullptr || !d.WaitForPage(0))
            return Fail("Batch Print did not open the wizard");
        Say("Batch Print opened the wizard");
        Shoot(d.frame(), L"demo-3-wizard-start");
        if (!d.ClickAndWaitForPage(IDOK, 1)) return Fail("Next did not show the file selection");
        Shoot(d.frame(), L"demo-4-wizard-file-selection");
        if (!d.OpenJob(job_) || !d.WaitForPage(2))
            return Fail("the demo job did not open in the wizard");
        Say("opened the demo job on the file selection page");
        Shoot(d.frame(), L"demo-5-wizard-printer-settings");
        if (!d.ClickAndWaitForPage(IDOK, 3)) return Fail("Next did not show the last page");
        Shoot(d.frame(), L"demo-6-wizard-save-and-print");
        d.Click(IDOK);
        // A job read again may have been changed (its folder counted anew):
        // the wizard then asks whether to save it, and it is saved.
        for (int i = 0; i < 5 && !e2e::WaitUntil([&] { return !d.WizardOpen(); }, 2s); ++i) {
            const e2e::Box box = d.WaitForBox();
            if (box.window == nullptr) continue;
            Say("answered: " + Narrow(box.text));
            d.Answer(box, !box.buttons.empty() && box.buttons.front() == IDYES ? IDYES : IDOK);
        }
        if (d.WizardOpen()) return Fail("Finish did not close the wizard");
        Say("finished the wizard: " + Narrow(Status()));
        return true;
    }

    bool WaitForPrint() {
        const bool done = e2e::WaitUntil(
            [&] { return e2e::ReadFileBytes(log_).find("\nEnded: ") != std::string::npos; }, 180s);
        if (!done) {
            Shoot(window_, L"demo-7-viewer-after-printing");
            return Fail("the printing instance wrote no complete log within 180 s");
        }
        // The module's progress monitor calls the host back once it sees the
        // end; the status bar says so.
        if (e2e::WaitUntil([&] { return StatusStartsWith(L"Batch print ended"); }, 10s))
            Say("the host was called back: " + Narrow(Status()));
        else
            Say("the host was not called back within 10 s: " + Narrow(Status()));
        Shoot(window_, L"demo-7-viewer-after-printing");
        Say("the printing instance wrote " + Narrow(log_) + ":");
        std::string text = e2e::ReadFileBytes(log_);
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Say("  " + line);
            start = end + 1;
        }
        return true;
    }

    void EndHost() {
        if (!started_) return;
        started_ = false;
        if (window_ != nullptr) ::PostMessageW(window_, WM_CLOSE, 0, 0);
        if (::WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0)
            ::TerminateProcess(process_.hProcess, 1);
        ::CloseHandle(process_.hThread);
        ::CloseHandle(process_.hProcess);
    }

    std::wstring shots_;
    std::wstring samples_;
    std::wstring job_;
    std::wstring log_;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
    HWND window_ = nullptr;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::printf("usage: demo_walkthrough.exe <screenshot folder> <sample documents folder>\n");
        return 2;
    }
    ::CreateDirectoryW(argv[1], nullptr);
    CWalkthrough walk(argv[1], argv[2]);
    return walk.Run() ? 0 : 1;
}
