// The printer settings page in the whole flow: a saved job of Sheaf
// documents opened in the wizard, two of its documents given new settings
// through the real viewer control and its print settings dialog, seen in the
// page's list and in the job file saved at the end; a burst of requests
// opens the dialog once. The list of the wizard (another process) is read
// through memory of that process, as list view messages carry pointers.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expect_screenshot.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "jobfile/job_documents.h"
#include "settings/resource_ids.h"
#include "viewer_control/print_settings_ids.h"
#include "win32/viewer/viewer_test_support.h"
#include "win32/win32_test_support.h"
#include "wizard/wizard_messages.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;

// Drives the wizard, which runs in a separate host process, and checks the result from outside
// through window messages and the saved job file. The fixture sets the locale, writes a job of
// three documents and a folder, starts the host and walks the wizard to page 2, so a test starts
// with the list on screen and its first row selected. Requests made with posted messages finish at
// a time of their own, so their results are polled with WaitUntil. The fixture's own app object
// writes the job and reads it back, apart from the wizard's process.
constexpr wchar_t kLocaleKey[] = L"SOFTWARE\\Vantrel\\Plansight\\Settings";
// One title serves for both locales the suite runs with, so the dialog is expected to keep it
// under de-DE too.
constexpr wchar_t kDialogTitle[] = L"Print Settings";
// Column numbers are list view subitem indexes counted from 0, where 0 is the name.
constexpr int kCopiesColumn = 2;
constexpr int kOrientationColumn = 6;

using win32test::TempFolder;

// A control's text in another process: GetWindowTextW does not ask the
// control there.
std::wstring ControlText(HWND control) {
    // The system carries WM_GETTEXT's buffer across processes, so a local array works here, unlike
    // with the list view messages. Text beyond 255 characters is cut, and the zeroed array gives
    // an empty string if nothing is written.
    wchar_t text[256] = {};
    ::SendMessageW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// The locale the module reads, set for the test and removed after it.
class LocaleValue {
  public:
    // The size given to the registry is in bytes and includes the terminator: L"en-US" is (5 + 1)
    // * 2 = 12 bytes. If the key can't be created, the value is left unset without an error.
    explicit LocaleValue(const std::wstring& locale) {
        HKEY key = nullptr;
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, kLocaleKey, 0, nullptr, 0, KEY_WRITE, nullptr,
                              &key, nullptr) != ERROR_SUCCESS)
            return;
        ::RegSetValueExW(key, L"Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale.c_str()),
                         static_cast<DWORD>((locale.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    // Only the value is removed; the key itself stays.
    ~LocaleValue() {
        HKEY key = nullptr;
        if (::RegOpenKeyExW(HKEY_CURRENT_USER, kLocaleKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS)
            return;
        ::RegDeleteValueW(key, L"Locale");
        ::RegCloseKey(key);
    }
    // A copy's destructor would remove the value while the test still needs it.
    LocaleValue(const LocaleValue&) = delete;
    LocaleValue& operator=(const LocaleValue&) = delete;
};

// The wizard's report list, read and selected through a block of memory in
// the wizard's process.
class RemoteList {
  public:
    // The three rights are needed for allocating, reading and writing in the other process.
    // LVITEMW holds a pointer and is written as this process lays it out, so the host must have
    // the same bitness as the test.
    RemoteList(DWORD processId, HWND list) : list_(list) {
        process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 processId);
        // Without a process handle the block stays null, so ready() covers a failure of either
        // step.
        if (process_ != nullptr)
            block_ = ::VirtualAllocEx(process_, nullptr, kBlockSize, MEM_COMMIT | MEM_RESERVE,
                                      PAGE_READWRITE);
    }
    // The block goes before the handle, which is needed to free it. MEM_RELEASE requires a size of
    // 0.
    ~RemoteList() {
        if (block_ != nullptr) ::VirtualFreeEx(process_, block_, 0, MEM_RELEASE);
        if (process_ != nullptr) ::CloseHandle(process_);
    }
    // A copy would free the same block and close the same handle twice.
    RemoteList(const RemoteList&) = delete;
    RemoteList& operator=(const RemoteList&) = delete;
    bool ready() const { return block_ != nullptr; }

    int Count() const { return static_cast<int>(::SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)); }
    // Writes an item into the block, lets the list fill the text area behind it, then copies that
    // text back. The item's mask can stay 0, as this message does not use it.
    std::wstring Text(int row, int column) const {
        LVITEMW item{};
        item.iSubItem = column;
        // An address in the wizard's process, just past the item. Here it is only computed and
        // passed on; following it in this process would be an error.
        item.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(block_) + sizeof(LVITEMW));
        item.cchTextMax = kTextCapacity;
        // A marker instead of an empty string, so a failed write is not taken for an empty cell.
        if (!Write(item)) return L"<unreadable>";
        const LRESULT length = ::SendMessageW(list_, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                                              reinterpret_cast<LPARAM>(block_));
        // The list answers with the length in characters without the terminator, so L"SheafPDF"
        // gives 8 and 16 bytes are read. Zero or less gives an empty string and no read.
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
        SIZE_T read = 0;
        if (!text.empty())
            ::ReadProcessMemory(process_, item.pszText, text.data(), text.size() * sizeof(wchar_t),
                                &read);
        return text;
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        // The search starts after the given row, so -1 includes row 0. With rows 0 and 2 selected
        // the answers are 0, 2, -1.
        for (int row = -1;;) {
            row = static_cast<int>(
                ::SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
            // Rows must rise, or the loop ends. SendMessageW returns 0 for a window that is gone,
            // which would otherwise add row 0 for ever.
            if (row < 0 || (!rows.empty() && row <= rows.back())) return rows;
            rows.push_back(row);
        }
    }
    void Select(int row, bool selected) const {
        LVITEMW item{};
        // Limits the change to the selection bit, so the row's other states, such as focus, stay.
        // Deselecting is the same message with the bit cleared in state.
        item.stateMask = LVIS_SELECTED;
        item.state = selected ? LVIS_SELECTED : 0;
        if (Write(item))
            ::SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(block_));
    }

    // The middle of row's name cell, in the list's client coordinates.
    POINT RowPoint(int row) const {
        RECT rect{};
        // LVM_GETITEMRECT takes the wanted part of the item from rect.left and then overwrites the
        // rectangle, so this has to be in the block before the message is sent.
        rect.left = LVIR_LABEL;
        SIZE_T written = 0, read = 0;
        if (::WriteProcessMemory(process_, block_, &rect, sizeof(rect), &written) &&
            ::SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(block_)) != FALSE)
            ::ReadProcessMemory(process_, block_, &rect, sizeof(rect), &read);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // A click as the mouse makes it, with Ctrl held when adding.
    void Click(int row, bool adding = false) const {
        // The button messages are posted and not waited for, so a caller has to poll for their
        // effect. The release carries no MK_LBUTTON, since its flags give the state once the
        // button is up.
        const POINT at = RowPoint(row);
        const WPARAM keys = adding ? MK_CONTROL : 0;
        ::PostMessageW(list_, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(at.x, at.y));
        ::PostMessageW(list_, WM_LBUTTONUP, keys, MAKELPARAM(at.x, at.y));
    }
    // The first click of it selects the row, as the mouse does.
    void DoubleClick(int row) const {
        // Windows reports a double-click as down, up, double-click, up; Click supplies the first
        // two.
        Click(row);
        const POINT at = RowPoint(row);
        ::PostMessageW(list_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        ::PostMessageW(list_, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

  private:
    static constexpr int kTextCapacity = 512;
    // One item followed by 512 characters, terminator included: sizeof(LVITEMW) + 1024 bytes.
    // RowPoint uses the start of the same block for its RECT, so nothing in it outlives a call.
    static constexpr SIZE_T kBlockSize = sizeof(LVITEMW) + kTextCapacity * sizeof(wchar_t);
    // Overwrites the start of the block. A partial write counts as a failure, as the list would
    // read a mixed item.
    bool Write(const LVITEMW& item) const {
        SIZE_T written = 0;
        return ::WriteProcessMemory(process_, block_, &item, sizeof(item), &written) != FALSE &&
               written == sizeof(item);
    }
    // Belongs to the wizard and is not destroyed here, whereas the process handle and the block
    // are owned.
    HWND list_;
    HANDLE process_ = nullptr;
    void* block_ = nullptr;
};

// The parameter is the locale name, used for the registry value, the resource folder and the
// screenshots.
class PrinterSettingsFlowTest : public ::testing::TestWithParam<std::wstring> {
  protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, so it has to cope with
    // members that were not made yet.
    void SetUp() override {
        // Set before the host starts, so the value is in place when the wizard's module looks for
        // it.
        locale_ = std::make_unique<LocaleValue>(GetParam());
        ASSERT_FALSE(folder_.Save(L"Tower.sheaf", viewertest::DrawingDocument()).empty());
        ASSERT_FALSE(folder_.Save(L"Bridge.sheaf", viewertest::DrawingDocument()).empty());
        ASSERT_FALSE(folder_.Save(L"Deck.sheaf", viewertest::DrawingDocument()).empty());
        jobPath_ = folder_.PathOf(L"week plan.bpj");
        ::CreateDirectoryW(folder_.PathOf(L"Plans").c_str(), nullptr);
        // A real folder with a document in it, so that row 3 is an entry that exists but is no
        // document.
        ASSERT_FALSE(folder_.Save(L"Plans\\Site.sheaf", viewertest::DrawingDocument()).empty());
        // The order here is the row order the tests rely on: documents in rows 0 to 2, the folder
        // in row 3.
        ASSERT_TRUE(WriteJob({L"Tower.sheaf", L"Bridge.sheaf", L"Deck.sheaf", L"Plans"}));

        host_ = std::make_unique<e2e::HostProcess>(TempFolder() + L"sbp-e2e-settings.txt");
        ASSERT_TRUE(host_->ready()) << "the test host started";
        driver_ = std::make_unique<e2e::WizardDriver>(host_->processId());
        host_->Show();
        ASSERT_NE(driver_->WaitForWizard(), nullptr) << "the wizard opened";
        ASSERT_TRUE(driver_->ClickAndWaitForPage(IDOK, 1));
        ASSERT_TRUE(driver_->OpenJob(jobPath_));
        ASSERT_TRUE(driver_->WaitForPage(2));
        // The list control is looked up on page 2, so this has to wait until that page is there.
        list_ = std::make_unique<RemoteList>(host_->processId(),
                                             ::GetDlgItem(driver_->Page(2), IDC_JOB_LIST));
        ASSERT_TRUE(list_->ready());
    }
    // Closes what it can, cancels a print settings dialog a failed test left open, then closes
    // again what that dialog held up. The host is ended last, as the driver works on its windows.
    void TearDown() override {
        if (driver_) driver_->CloseEverything();
        if (HWND dialog = PrintSettingsDialog(); dialog != nullptr)
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        if (driver_) driver_->CloseEverything();
        if (host_) host_->End();
    }

    bool WriteJob(const std::vector<std::wstring>& documents) {
        // app_ is reused for reading back, so entries from earlier calls are dropped first.
        app_.jobEntries.RemoveAll();
        const std::wstring folder = folder_.PathOf(L"");
        const std::wstring trimmed = folder.substr(0, folder.find_last_not_of(L'\\') + 1);
        for (const std::wstring& name : documents) {
            CBatchPrintProp entry;
            SetString(entry.folder, trimmed.c_str());
            SetString(entry.fileName, name.c_str());
            SetPrinterName(entry.common, L"SheafPDF");
            entry.common.usePrinterName = true;
            entry.common.copies = 1;
            // 1 appears in the list as Portrait, 2 as Landscape.
            entry.common.orientation = 1;
            entry.sectionCount = IsSheafFile(name) ? 2 : 1;
            app_.jobEntries.Append(entry);
        }
        return app_.SaveJobFile(jobPath_, false);
    }

    // The host's print settings dialog of the wizard's process, or null.
    HWND PrintSettingsDialog() const {
        if (!driver_) return nullptr;
        return driver_->FindTopLevel([](HWND w) {
            // The title alone could belong to another window; the copies field tells this dialog
            // apart.
            return win32test::WindowText(w) == kDialogTitle &&
                   ::GetDlgItem(w, IDC_COPIES) != nullptr;
        });
    }
    // Returns null when the limit passes. Tests that expect no dialog pass a short limit, as they
    // wait it out in full.
    HWND WaitForPrintSettingsDialog(std::chrono::milliseconds limit = 20s) const {
        HWND dialog = nullptr;
        e2e::WaitUntil([&] { return (dialog = PrintSettingsDialog()) != nullptr; }, limit);
        return dialog;
    }

    void Shoot(const std::wstring& name) {
        e2e::ExpectScreenshot({driver_->frame()}, GetParam(), name);
    }

    // Declared before app_, which is built from it; members are constructed in the order of
    // declaration.
    Win32Platform real_;
    CSheafBatchPrintApp app_{real_.platform(),
                             reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr))};
    std::unique_ptr<LocaleValue> locale_;
    viewertest::CDocumentFolder folder_{L"sbp e2e settings"};
    std::wstring jobPath_;
    std::unique_ptr<e2e::HostProcess> host_;
    std::unique_ptr<e2e::WizardDriver> driver_;
    // Declared last and so destroyed first, ahead of the driver and the host it refers to.
    std::unique_ptr<RemoteList> list_;
};

TEST_P(PrinterSettingsFlowTest, NewSettingsForTwoDocumentsShowInTheListAndInTheSavedJob) {
    auto& d = *driver_;
    RemoteList& list = *list_;
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Text(3, 0), L"Plans");
    EXPECT_EQ(list.Text(0, 0), L"Tower.sheaf");
    EXPECT_EQ(list.Text(2, 0), L"Deck.sheaf");
    EXPECT_EQ(list.Selected(), std::vector<int>{0}) << "the first row is selected on show";
    EXPECT_TRUE(d.Enabled(IDC_EDIT_PRINT_SETTINGS)) << "set by a first row that is a document";
    // Row 3 is left out, as it is the folder.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.Text(row, 1), L"SheafPDF");
        EXPECT_EQ(list.Text(row, kCopiesColumn), L"1");
        EXPECT_EQ(list.Text(row, 4), L"Full Page") << "the page's own words in every locale";
        EXPECT_EQ(list.Text(row, 5),
                  L"Sheet Color: Color; Markup Color: Color; Print Alignment: Center on paper");
        EXPECT_EQ(list.Text(row, kOrientationColumn), L"Portrait");
    }

    // The first and the last document get new settings.
    list.Select(2, true);
    // Rows 0 and 2 with row 1 between them, so a change applied to a range instead of the
    // selection would show.
    ASSERT_EQ(list.Selected(), (std::vector<int>{0, 2}));
    d.Click(IDC_EDIT_PRINT_SETTINGS);
    HWND dialog = WaitForPrintSettingsDialog();
    ASSERT_NE(dialog, nullptr) << "the host's dialog opened through the viewer control";
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), d.frame());
    EXPECT_EQ(ControlText(::GetDlgItem(dialog, IDC_COPIES)), L"1")
        << "it starts from the first selected document's settings";
    ::SendMessageW(::GetDlgItem(dialog, IDC_COPIES), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"4"));
    ::SendMessageW(::GetDlgItem(dialog, IDC_LANDSCAPE), BM_CLICK, 0, 0);
    ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    // OK is posted rather than sent, so the test polls until the window is destroyed.
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(dialog); }));

    // Row 2, the later of the two selected, is the one waited for; the checks after it read the
    // list once without waiting.
    ASSERT_TRUE(e2e::WaitUntil([&] { return list.Text(2, kCopiesColumn) == L"4"; }));
    EXPECT_EQ(list.Text(0, kCopiesColumn), L"4");
    EXPECT_EQ(list.Text(0, kOrientationColumn), L"Landscape");
    EXPECT_EQ(list.Text(2, kOrientationColumn), L"Landscape");
    EXPECT_EQ(list.Text(1, kCopiesColumn), L"1") << "the row not selected keeps its settings";
    EXPECT_EQ(list.Text(1, kOrientationColumn), L"Portrait");
    Shoot(L"printer-settings-page");

    // Finished: the changed job is saved over its file.
    ASSERT_TRUE(d.ClickAndWaitForPage(IDOK, 3));
    d.Click(IDOK);
    e2e::Box question = d.WaitForBox();
    ASSERT_NE(question.window, nullptr) << "the changed job is offered for saving";
    ASSERT_TRUE(d.Answer(question, IDYES));
    ASSERT_TRUE(d.WaitForWizardClosed());
    // The host's print line shows that the wizard has handed the job over, so the file is read
    // only after that.
    ASSERT_TRUE(e2e::WaitUntil([&] { return !host_->LinesAfter(L"print ").empty(); }));

    ASSERT_EQ(app_.LoadJobFile(jobPath_), 4) << "the saved job reads back";
    // app_ still held the four entries of WriteJob, so 4 and not 8 shows that loading replaces
    // them.
    ASSERT_EQ(app_.jobEntries.Size(), 4u);
    // Entries 0 and 2 carry the new settings, and entry 1 the ones WriteJob gave it.
    const short copies[] = {4, 1, 4};
    const int orientations[] = {2, 1, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CBatchPrintProp& entry = app_.jobEntries.At(i);
        EXPECT_EQ(entry.common.copies, copies[i]);
        EXPECT_EQ(entry.common.orientation, orientations[i]);
        ASSERT_NE(entry.common.printerName, nullptr);
        EXPECT_STREQ(entry.common.printerName, L"SheafPDF");
    }
    // Settings taken from the first selected document are applied to the third, but its file name
    // must stay its own.
    EXPECT_STREQ(app_.jobEntries.At(2).fileName, L"Deck.sheaf") << "names travel not";
}

// The host's dialog takes no more copies than the printing instance prints,
// and the page shows what the dialog took.
TEST_P(PrinterSettingsFlowTest, TheDialogTakesNoMoreCopiesThanPrint) {
    // No selection is made first: row 0 is selected when the page shows.
    driver_->Click(IDC_EDIT_PRINT_SETTINGS);
    HWND dialog = WaitForPrintSettingsDialog();
    ASSERT_NE(dialog, nullptr);
    // OK is posted below because its handler opens a message box. A sent click would not return
    // until the box is answered, and this same thread has to answer it.
    HWND copies = ::GetDlgItem(dialog, IDC_COPIES);
    ::SendMessageW(copies, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"1000"));
    ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    e2e::Box refusal = driver_->WaitForBox(dialog);
    ASSERT_NE(refusal.window, nullptr) << "1000 copies are refused";
    EXPECT_EQ(refusal.text, L"The number of copies must be a number from 1 to 999.");
    ASSERT_TRUE(driver_->Answer(refusal, IDOK));
    EXPECT_TRUE(::IsWindow(dialog)) << "the dialog stays for another number";

    ::SendMessageW(copies, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"999"));
    ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    // 1000 and 999 test both sides of the limit.
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(dialog); }));
    EXPECT_TRUE(e2e::WaitUntil([&] { return list_->Text(0, kCopiesColumn) == L"999"; }));
}

TEST_P(PrinterSettingsFlowTest, ABurstOfRequestsOpensTheDialogOnce) {
    HWND page = driver_->Page(2);
    // Posted in a row without waiting, so later requests can already be queued when the first one
    // opens the dialog.
    for (int i = 0; i < 6; ++i) ::PostMessageW(page, UM_EDIT_PRINT_SETTINGS, 0, 0);
    HWND dialog = WaitForPrintSettingsDialog();
    ASSERT_NE(dialog, nullptr);
    // Requests that arrive while it is open are dropped as well.
    // The click queues behind them on the page's thread, so they all reach
    // the page while the dialog is open.
    for (int i = 0; i < 3; ++i) ::PostMessageW(page, UM_EDIT_PRINT_SETTINGS, 0, 0);
    ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(dialog); }));
    // Waits, since a request that was queued instead of dropped would open its dialog only after
    // the first one closed.
    EXPECT_EQ(WaitForPrintSettingsDialog(1500ms), nullptr) << "no second dialog follows";
    EXPECT_EQ(list_->Text(0, kCopiesColumn), L"1") << "cancelled: nothing changed";
    EXPECT_TRUE(driver_->NoBoxWithin(0ms));
}

TEST_P(PrinterSettingsFlowTest, ADocumentGoneFromDiskIsReportedAndNothingChanges) {
    Win32ModuleInfo info;
    // The expected texts come from the resource module of the locale under test, so the comparison
    // holds for both languages.
    const ModuleHandle strings = info.LoadResourceModule(win32test::ExecutableFolder() +
                                                         GetParam() + L"\\SheafBatchPrintRes.dll");
    ASSERT_NE(strings, 0u);
    const std::wstring missing = info.LoadResourceString(strings, IDS_DOCUMENT_MISSING);
    const std::wstring caption = info.LoadResourceString(strings, IDS_CAPTION);
    // The texts are held in strings of their own, so the module can go before they are compared.
    info.FreeResourceModule(strings);

    const std::wstring gone = folder_.PathOf(L"Deck.sheaf");
    // Deleted after the list was filled, so the row is still there while its file is not.
    ASSERT_TRUE(::DeleteFileW(gone.c_str()));
    // Row 0 is taken out of the selection so that the missing document is the only one asked for.
    list_->Select(0, false);
    list_->Select(2, true);
    driver_->Click(IDC_EDIT_PRINT_SETTINGS);
    e2e::Box box = driver_->WaitForBox();
    ASSERT_NE(box.window, nullptr) << "the user is told";
    // The message is the full path, a space and the localized text.
    EXPECT_EQ(box.text, gone + L" " + missing);
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    ASSERT_TRUE(driver_->Answer(box, IDOK));
    EXPECT_EQ(PrintSettingsDialog(), nullptr) << "no dialog for a document that is not there";
    EXPECT_EQ(list_->Text(2, kCopiesColumn), L"1");
    EXPECT_TRUE(driver_->WizardOpen());
}

TEST_P(PrinterSettingsFlowTest, ClicksSetTheButtonAndADoubleClickOpensTheDialog) {
    auto& d = *driver_;
    RemoteList& list = *list_;
    list.Click(1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return list.Selected() == std::vector<int>{1}; }));
    EXPECT_TRUE(d.Enabled(IDC_EDIT_PRINT_SETTINGS));
    // Ctrl adds the folder in row 3 to row 1, giving a mixed selection.
    list.Click(3, true);
    ASSERT_TRUE(e2e::WaitUntil([&] { return list.Selected() == std::vector<int>{1, 3}; }));
    EXPECT_TRUE(e2e::WaitUntil([&] { return !d.Enabled(IDC_EDIT_PRINT_SETTINGS); }))
        << "a folder among the selection disables the button";
    // A plain click replaces the selection, so the folder drops out and the button comes back.
    list.Click(0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return d.Enabled(IDC_EDIT_PRINT_SETTINGS); }));

    list.DoubleClick(3);
    EXPECT_EQ(WaitForPrintSettingsDialog(1500ms), nullptr) << "a folder has no dialog";
    list.DoubleClick(1);
    HWND dialog = WaitForPrintSettingsDialog();
    ASSERT_NE(dialog, nullptr) << "a document's double-click asks for its settings";
    ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return !::IsWindow(dialog); }));
}

INSTANTIATE_TEST_SUITE_P(Locales, PrinterSettingsFlowTest, ::testing::Values(L"en-US", L"de-DE"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // hyphen of the locale is left out.
                             return info.param == L"en-US" ? std::string("enUS")
                                                           : std::string("deDE");
                         });

}  // namespace
