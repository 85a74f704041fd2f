// The demo's scripted walk-through, for a machine without a display (run by
// scripts/demo under Xvfb): starts the demo host as a user would, opens a
// sample document and turns a sheet, opens the batch print wizard through
// "Batch Print…", puts three samples and a folder of two into the job
// through the folder tree, gives one document two copies in landscape
// through the host's print settings dialog, saves the job through the save
// dialog, finishes, and waits until the host's printing instance has written
// the log. Then it publishes the job once: the wizard opened again on the
// saved job, which it reads again, its documents switched to "Publish to
// PDF" on their own papers through the host's dialog, finished, and the one
// PDF the printing instance writes beside the job awaited. Every step is
// shot as a PNG; what it did goes to standard output, a failed step ends it
// with a message and status 1.
//
//   demo_walkthrough.exe <screenshot folder> <sample documents folder> <end file>
//
// Only a walk-through that reached its end writes the end file (a new one):
// a walk-through cut short, when its display went away for instance, can
// leave an exit status that looks like success.
//
// The sample folder lies in the Documents folder of the prefix's user, where
// the tree reaches it through its Documents node.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contract/publish_to_pdf.h"
#include "demo_host/demo_host_ids.h"
#include "demo_host_process.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "screenshot.h"
#include "selection_driver.h"
#include "settings/locale_resources.h"
#include "settings/resource_ids.h"
#include "settings_page_driver.h"
#include "viewer_control/print_settings_ids.h"
#include "win32/win32_test_support.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kFolderEntry[] = L"Plans folder";
// The documents put into the job, in its order (the last two in the tree's
// order); the second is printed twice in landscape.
constexpr const wchar_t* kDocuments[] = {L"site-plan.sheaf", L"elevations-a3-landscape.sheaf",
                                         L"mixed-sizes.sheaf"};
constexpr int kChangedRow = 1;

// Stands in for the module's message boxes while its strings are looked up:
// the walk-through has no one to answer them, so it says what they said.
class CPrintedBoxes : public IMessageBoxes {
  public:
    int Show(WindowHandle, const std::wstring& text, const std::wstring& caption,
             std::uint32_t) override {
        said = caption + L": " + text;
        return mb::kAnswerOk;
    }
    std::wstring said;
};

// The module's resource strings as the module finds them: the locale of the
// host product's settings, the resource module of that locale beside it, or
// else the en-US one.
class CModuleStrings {
  public:
    CModuleStrings() {
        locale_ = GetLocaleName(registry_, L"Plansight");
        const auto own = reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr));
        loaded_ = LoadLocaleResourceModule(modules_, boxes_, own, locale_, kResourceModuleFile);
    }
    ~CModuleStrings() {
        if (loaded_.handle != 0) modules_.FreeResourceModule(loaded_.handle);
    }
    CModuleStrings(const CModuleStrings&) = delete;
    CModuleStrings& operator=(const CModuleStrings&) = delete;

    bool ok() const { return loaded_.handle != 0; }
    const std::wstring& locale() const { return locale_; }
    // The locale folder the strings came from (en-US when the locale has none).
    std::wstring LoadedLocale() const {
        const std::size_t end = loaded_.path.find_last_of(L'\\');
        const std::size_t start =
            end == std::wstring::npos ? end : loaded_.path.find_last_of(L'\\', end - 1);
        return start == std::wstring::npos ? std::wstring()
                                           : loaded_.path.substr(start + 1, end - start - 1);
    }
    const std::wstring& Problem() const { return boxes_.said; }
    std::wstring String(unsigned id) {
        return ok() ? modules_.LoadResourceString(loaded_.handle, id) : std::wstring();
    }

  private:
    Win32Registry registry_;
    Win32ModuleInfo modules_;
    CPrintedBoxes boxes_;
    std::wstring locale_;
    LoadedResourceModule loaded_;
};

using win32test::Narrow;

// Whether a message box has the button (a question to save has Yes, No and
// Cancel).
bool Offers(const e2e::Box& box, int button) {
    return std::find(box.buttons.begin(), box.buttons.end(), button) != box.buttons.end();
}

std::wstring LastPart(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// "<stem>.pdf" or "<stem> (<number>).pdf": a name the printing instance
// publishes a job of that name under.
bool IsPublishedName(const std::wstring& name, const std::wstring& stem) {
    if (name == stem + L".pdf") return true;
    const std::wstring open = stem + L" (", close = L").pdf";
    if (name.size() <= open.size() + close.size() || name.compare(0, open.size(), open) != 0 ||
        name.compare(name.size() - close.size(), close.size(), close) != 0)
        return false;
    const std::wstring number = name.substr(open.size(), name.size() - open.size() - close.size());
    return std::all_of(number.begin(), number.end(),
                       [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

class CWalkthrough {
  public:
    CWalkthrough(std::wstring shots, std::wstring samples)
        : shots_(std::move(shots)), samples_(std::move(samples)) {}
    ~CWalkthrough() { EndHost(); }
    CWalkthrough(const CWalkthrough&) = delete;
    CWalkthrough& operator=(const CWalkthrough&) = delete;

    bool Run() {
        return MakeFolder() && StartHost() && OpenDocument() && OpenTheWizard() &&
               SelectDocuments() && ChangeSettings() && SaveAndFinish() && WaitForPrint() &&
               PublishTheJob();
    }
    const std::wstring& LogPath() const { return log_; }

  private:
    static bool Fail(const std::string& step) {
        std::printf("walk-through: %s\n", step.c_str());
        std::fflush(stdout);
        return false;
    }
    static void Say(const std::string& text) {
        std::printf("  %s\n", text.c_str());
        std::fflush(stdout);
    }

    void Shoot(HWND window, const std::wstring& name) {
        const e2e::Shot shot = e2e::ShootWindows({window}, shots_ + L"\\" + name + L".png");
        if (!shot.painted) Say("(" + Narrow(name) + " had not finished painting)");
        if (shot.saved)
            Say("screenshot " + Narrow(name) + ".png");
        else
            Say("screenshot " + Narrow(name) + ".png could not be taken");
    }

    std::wstring Status() const { return host_->Status(); }

    bool StatusStartsWith(const std::wstring& prefix) const {
        const std::wstring status = Status();
        return status.size() >= prefix.size() && status.compare(0, prefix.size(), prefix) == 0;
    }

    // A folder of two plans beside the samples, for the job's folder entry;
    // the job, its log and its published PDFs from an earlier run are
    // removed.
    bool MakeFolder() {
        const std::wstring folder = samples_ + L"\\" + kFolderEntry;
        ::CreateDirectoryW(folder.c_str(), nullptr);
        for (const wchar_t* name : {L"site-plan.sheaf", L"tabloid-landscape.sheaf"})
            if (!::CopyFileW((samples_ + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(),
                             FALSE))
                return Fail("the folder of plans could not be made beside the samples");
        job_ = samples_ + L"\\Demo job.bpj";
        log_ = job_.substr(0, job_.size() - 4) + L".log";
        ::DeleteFileW(job_.c_str());
        ::DeleteFileW(log_.c_str());
        // Each run would otherwise publish beside the last under the next
        // free name, and the names run out.
        for (const std::wstring& name : PublishedPdfs())
            ::DeleteFileW((samples_ + L"\\" + name).c_str());
        return true;
    }

    bool StartHost() {
        host_ = std::make_unique<e2e::DemoHost>();
        if (!host_->started()) return Fail("the demo host could not be started");
        window_ = host_->window();
        if (window_ == nullptr) return Fail("the demo host's window did not come up");
        Say("the demo host's window is up");
        return true;
    }

    bool OpenDocument() {
        ::PostMessageW(window_, WM_COMMAND, kCommandOpen, 0);
        e2e::WizardDriver any(host_->processId());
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

    bool OpenTheWizard() {
        wizard_ = std::make_unique<e2e::WizardDriver>(host_->processId());
        e2e::WizardDriver& d = *wizard_;
        ::PostMessageW(window_, WM_COMMAND, kCommandBatchPrint, 0);
        if (d.WaitForWizard() == nullptr || !d.WaitForPage(0))
            return Fail("Batch Print did not open the wizard");
        Say("Batch Print opened the wizard");
        Shoot(d.frame(), L"demo-3-wizard-start");
        if (!d.ClickAndWaitForPage(IDOK, 1)) return Fail("Next did not show the file selection");
        return true;
    }

    // Three samples picked in the tree and added, then the folder of plans.
    bool SelectDocuments() {
        e2e::WizardDriver& d = *wizard_;
        e2e::SelectionPageDriver page(d, host_->processId());
        if (!page.ok()) return Fail("the wizard's process could not be reached");
        CModuleStrings strings;
        if (!strings.ok())
            return Fail("the module's strings for " + Narrow(strings.locale()) +
                        " could not be read (" + Narrow(strings.Problem()) + ")");
        if (strings.LoadedLocale() != strings.locale())
            Say("the module has no strings for " + Narrow(strings.locale()) + " and shows its " +
                Narrow(strings.LoadedLocale()) + " ones");
        const std::wstring documents = strings.String(IDS_TREE_DOCUMENTS);
        if (documents.empty())
            return Fail("the module's strings (" + Narrow(strings.LoadedLocale()) +
                        ") name no Documents folder");
        const std::vector<std::wstring> toSamples{documents, LastPart(samples_)};
        HTREEITEM samples = page.Find(toSamples);
        if (samples == nullptr)
            return Fail("the tree shows no " + Narrow(LastPart(samples_)) + " under " +
                        Narrow(documents));
        // The first alone, then the other two together (a click and a Ctrl
        // click), which the page adds in the tree's order.
        const auto pick = [&](const wchar_t* name, WPARAM keys) {
            HTREEITEM item = page.Child(samples, name);
            return item != nullptr && page.Click(item, keys);
        };
        if (!pick(kDocuments[0], 0) || !page.Add(1))
            return Fail("Add did not put " + Narrow(kDocuments[0]) + " into the job");
        if (!pick(kDocuments[1], 0) || !pick(kDocuments[2], MK_CONTROL) || !page.Add(3))
            return Fail("Add did not put " + Narrow(kDocuments[1]) + " and " +
                        Narrow(kDocuments[2]) + " into the job");
        HTREEITEM folder = page.Child(samples, kFolderEntry);
        if (folder == nullptr || !page.Click(folder) || !page.Add(4))
            return Fail("Add did not put the folder of plans into the job");
        if (!e2e::WaitUntil([&] { return d.Enabled(IDOK); }))
            return Fail("Next stayed disabled with four entries in the job");
        std::string rows;
        for (const std::wstring& name : page.Column(0))
            rows += (rows.empty() ? "" : ", ") + Narrow(name);
        Say("added through the tree (" + Narrow(documents) + " > " + Narrow(LastPart(samples_)) +
            "): " + rows);
        Shoot(d.frame(), L"demo-4-wizard-file-selection");
        if (!d.ClickAndWaitForPage(IDOK, 2)) return Fail("Next did not show the printer settings");
        return true;
    }

    // The second document alone selected, given two copies in landscape
    // through the host's print settings dialog.
    bool ChangeSettings() {
        e2e::WizardDriver& d = *wizard_;
        e2e::SettingsPageDriver page(d, host_->processId());
        if (!page.ok()) return Fail("the wizard's process could not be reached");
        if (page.Cell(kChangedRow, 0) != kDocuments[kChangedRow])
            return Fail("the printer settings page does not list the job in its order");
        if (!page.Select({kChangedRow})) return Fail("the document's row could not be selected");
        const e2e::PrintSettingsDialog dialog = page.OpenDialog();
        if (dialog.window() == nullptr)
            return Fail("the host's print settings dialog did not open");
        dialog.Type(IDC_COPIES, L"2");
        dialog.Click(IDC_LANDSCAPE);
        Shoot(dialog.window(), L"demo-5-print-settings-dialog");
        if (!dialog.Confirm()) return Fail("the print settings dialog did not close on OK");
        if (!e2e::WaitUntil([&] { return page.Cell(kChangedRow, e2e::kCopiesColumn) == L"2"; }))
            return Fail("the page's list does not show the two copies");
        Say("print settings of " + Narrow(kDocuments[kChangedRow]) + ": " +
            Narrow(page.Cell(kChangedRow, e2e::kCopiesColumn)) + " copies, " +
            Narrow(page.Cell(kChangedRow, e2e::kOrientationColumn)) +
            " (through the host's print settings dialog)");
        Shoot(d.frame(), L"demo-6-wizard-printer-settings");
        if (!d.ClickAndWaitForPage(IDOK, 3)) return Fail("Next did not show the last page");
        return true;
    }

    // Saved under a name of its own through the save dialog, then Finish.
    // Finish closes the wizard; a question to save the job first is
    // answered Yes (or OK where it offers no Yes).
    bool FinishSavingTheJob(e2e::WizardDriver& d) {
        for (int i = 0; i < 5 && !e2e::WaitUntil([&] { return !d.WizardOpen(); }, 2s); ++i) {
            const e2e::Box box = d.WaitForBox();
            if (box.window == nullptr) continue;
            Say("answered: " + Narrow(box.text));
            d.Answer(box, Offers(box, IDYES) ? IDYES : IDOK);
        }
        if (d.WizardOpen()) return Fail("Finish did not close the wizard");
        Say("finished the wizard: " + Narrow(Status()));
        return true;
    }

    bool SaveAndFinish() {
        e2e::WizardDriver& d = *wizard_;
        d.Click(IDC_SAVE_JOB);
        HWND save = d.WaitForFileDialog();
        if (save == nullptr) return Fail("Save showed no dialog");
        Shoot(save, L"demo-7-save-dialog");
        if (!d.ChooseFile(save, job_)) return Fail("the save dialog did not take the job's name");
        if (!e2e::WaitUntil([&] { return !e2e::ReadFileBytes(job_).empty(); }))
            return Fail("the job was not saved");
        Say("saved the job as " + Narrow(job_));
        Shoot(d.frame(), L"demo-8-wizard-save-and-print");
        d.Click(IDOK);
        // Saved just before, the job equals its file; should the wizard still
        // ask, the job is saved.
        return FinishSavingTheJob(d);
    }

    bool WaitForPrint() {
        const bool done = e2e::WaitUntil(
            [&] { return e2e::ReadFileBytes(log_).find("\nEnded: ") != std::string::npos; }, 180s);
        if (!done) {
            Shoot(window_, L"demo-9-viewer-after-printing");
            return Fail("the printing instance wrote no complete log within 180 s");
        }
        // The module's progress monitor calls the host back once it sees the
        // end; the status bar says so.
        if (e2e::WaitUntil([&] { return StatusStartsWith(L"Batch print ended"); }, 10s))
            Say("the host was called back: " + Narrow(Status()));
        else
            Say("the host was not called back within 10 s: " + Narrow(Status()));
        Shoot(window_, L"demo-9-viewer-after-printing");
        SayLog();
        return true;
    }

    void SayLog() {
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
    }

    // How many batch prints the host's status bar says have ended.
    int PrintsEnded() const {
        constexpr wchar_t kEnded[] = L"Batch print ended (";
        return StatusStartsWith(kEnded) ? _wtoi(Status().c_str() + std::size(kEnded) - 1) : 0;
    }
    // The PDFs published from the job, beside it: "Demo job.pdf", or
    // "Demo job (2).pdf" and on when a file of that name is there.
    std::set<std::wstring> PublishedPdfs() const {
        const std::wstring stem = LastPart(job_.substr(0, job_.size() - 4));
        std::set<std::wstring> names;
        WIN32_FIND_DATAW found{};
        const HANDLE search =
            ::FindFirstFileW((job_.substr(0, job_.size() - 4) + L"*.pdf").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (IsPublishedName(found.cFileName, stem)) names.insert(found.cFileName);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }

    // The saved job, which the wizard reads again, gets its documents
    // switched, one by one so that each keeps its copies and turn, to
    // "Publish to PDF" on their own papers through the host's dialog (the
    // folder entry, which the dialog does not edit, stays on its printer);
    // Finish saves the job over its file and the printing instance
    // publishes the documents into one PDF beside it.
    bool PublishTheJob() {
        e2e::WizardDriver& d = *wizard_;
        const std::set<std::wstring> before = PublishedPdfs();
        const int ended = PrintsEnded();
        const std::string printedLog = e2e::ReadFileBytes(log_);
        ::PostMessageW(window_, WM_COMMAND, kCommandBatchPrint, 0);
        if (d.WaitForWizard() == nullptr || !d.WaitForPage(0))
            return Fail("Batch Print did not open the wizard again");
        if (!d.ClickAndWaitForPage(IDOK, 1)) return Fail("Next did not show the file selection");
        // The wizard reads the job saved in its last run again.
        e2e::SelectionPageDriver selection(d, host_->processId());
        if (!selection.ok() || !e2e::WaitUntil([&] { return selection.Rows() == 4; }))
            return Fail("the wizard did not read the saved job again");
        Say("the wizard read the saved job again: " + Narrow(selection.Cell(0, 0)) + ", …");
        if (!d.ClickAndWaitForPage(IDOK, 2)) return Fail("Next did not show the printer settings");
        e2e::SettingsPageDriver page(d, host_->processId());
        if (!page.ok()) return Fail("the wizard's process could not be reached");
        for (int row = 0; row < static_cast<int>(std::size(kDocuments)); ++row) {
            if (!page.Select({row})) return Fail("a document's row could not be selected");
            const e2e::PrintSettingsDialog dialog = page.OpenDialog();
            if (dialog.window() == nullptr)
                return Fail("the host's print settings dialog did not open");
            if (!dialog.Choose(IDC_PRINTER, kPublishToPdfPrinter))
                return Fail("the host's print settings dialog offers no \"Publish to PDF\"");
            if (!dialog.SetChecked(IDC_USE_SHEAF_PAPER, true))
                return Fail("the document's own paper size could not be chosen");
            if (row == kChangedRow) Shoot(dialog.window(), L"demo-10-publish-settings-dialog");
            if (!dialog.Confirm()) return Fail("the print settings dialog did not close on OK");
            if (!e2e::WaitUntil(
                    [&] { return page.Cell(row, e2e::kPrinterColumn) == kPublishToPdfPrinter; }))
                return Fail("the page's list does not show the destination");
        }
        std::string rows;
        for (int row = 0; row < page.Rows(); ++row)
            rows += (rows.empty() ? "" : ", ") + Narrow(page.Cell(row, 0)) + " on " +
                    Narrow(page.Cell(row, e2e::kPrinterColumn));
        Say("printers: " + rows);
        Shoot(d.frame(), L"demo-11-wizard-publish-settings");
        if (!d.ClickAndWaitForPage(IDOK, 3)) return Fail("Next did not show the last page");
        d.Click(IDOK);
        // The changed job is offered for saving over its file.
        if (!FinishSavingTheJob(d)) return false;

        std::wstring published;
        const bool done = e2e::WaitUntil(
            [&] {
                if (PrintsEnded() <= ended) return false;
                for (const std::wstring& name : PublishedPdfs())
                    if (before.count(name) == 0) published = name;
                // The publishing instance writes its log over the printing one's.
                const std::string log = e2e::ReadFileBytes(log_);
                return !published.empty() && log != printedLog &&
                       log.find("\nEnded: ") != std::string::npos;
            },
            180s);
        Shoot(window_, L"demo-12-viewer-after-publishing");
        if (!done)
            return Fail("the printing instance published no PDF beside the job within 180 s (" +
                        Narrow(Status()) + ")");
        Say("the host was called back: " + Narrow(Status()));
        Say("published " + Narrow(samples_ + L"\\" + published));
        SayLog();
        return true;
    }

    void EndHost() {
        window_ = nullptr;
        host_.reset();
    }

    std::wstring shots_;
    std::wstring samples_;
    std::wstring job_;
    std::wstring log_;
    std::unique_ptr<e2e::DemoHost> host_;
    HWND window_ = nullptr;  // the host's main window, once it is up
    std::unique_ptr<e2e::WizardDriver> wizard_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::printf(
            "usage: demo_walkthrough.exe <screenshot folder> <sample documents folder> <end "
            "file>\n");
        return 2;
    }
    ::CreateDirectoryW(argv[1], nullptr);
    bool reached = false;
    {
        CWalkthrough walk(argv[1], argv[2]);
        reached = walk.Run();
    }
    if (!reached) return 1;
    // Written once the demo host has ended, as the very last step.
    HANDLE end = ::CreateFileW(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (end == INVALID_HANDLE_VALUE) {
        std::printf("walk-through: the end file could not be written\n");
        return 1;
    }
    constexpr char kEnded[] = "reached its end\n";
    DWORD written = 0;
    const bool wrote = ::WriteFile(end, kEnded, sizeof kEnded - 1, &written, nullptr) != FALSE &&
                       written == sizeof kEnded - 1;
    ::CloseHandle(end);
    if (!wrote) return 1;
    std::printf("walk-through: reached its end\n");
    std::fflush(stdout);
    return 0;
}
