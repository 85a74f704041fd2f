// The host's print settings dialog, shown through the bridge as the printer
// settings page shows it, driven by messages from a second thread: it opens
// on the settings written into the shared record, offers the spooler's
// printers and "Publish to PDF" with the chosen one's papers, and hands a
// changed printer, paper, orientation and copies back through
// SetBatchPrintProp into the shared record. Cancel hands nothing back, and
// without a record the user is told so.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <thread>

#include "contract/publish_to_pdf.h"
#include "cups_report.h"
#include "e2e/screenshot.h"
#include "model/print_properties.h"
#include "platform/win32/unique_handles.h"
#include "platform/win32/win32_printing.h"
#include "print_settings/standard_papers.h"
#include "viewer/win32/vn_meridan_viewer2.h"
#include "viewer_control/print_settings_dialog.h"
#include "viewer_control/print_settings_ids.h"
#include "viewer_test_support.h"
#include "win32_test_support.h"
#include "window_capture.h"

namespace {

using namespace std::chrono_literals;
using viewertest::CDocumentFolder;
using viewertest::CTestPage;

// The driver thread finds the dialog by this title and the window class `#32770`. Message boxes
// share both, so a box over the dialog is told apart by its owner in OwnedBox, never by title.
constexpr wchar_t kDialogTitle[] = L"Print Settings";

// The record side of the module, from the test's own "SheafBatchPrint.dll".
struct RecordModule {
    // The module and the five pointers stay null until Load has run. A fixture whose SetUp stopped
    // early therefore still holds null pointers, which TearDown has to reckon with for close.
    HMODULE module = nullptr;
    bool(__cdecl* publish)() = nullptr;
    bool(__cdecl* store)(const CommonPrintProperties*) = nullptr;
    const CBatchPrintProp*(__cdecl* record)() = nullptr;
    // The tests read this as whether settings were handed back since it was last asked. SetUp asks
    // once and drops the answer, so the next answer speaks of the dialog under test.
    bool(__cdecl* takeReceived)() = nullptr;
    void(__cdecl* close)() = nullptr;

    // Loads the DLL by its full path under the test's own folder, so the search path has no say in
    // which one is used. It returns false when the DLL or one of the five functions is missing; in
    // the second case the pointers found so far remain set.
    bool Load() {
        module = ::LoadLibraryW(
            (win32test::ExecutableFolder() + L"record_module\\SheafBatchPrint.dll").c_str());
        if (module == nullptr) return false;
        publish = win32test::ProcAddress<decltype(publish)>(module, "TestPublishRecord");
        store = win32test::ProcAddress<decltype(store)>(module, "TestStoreSettings");
        record = win32test::ProcAddress<decltype(record)>(module, "TestRecord");
        takeReceived =
            win32test::ProcAddress<decltype(takeReceived)>(module, "TestTakePropsReceived");
        close = win32test::ProcAddress<decltype(close)>(module, "TestCloseRecord");
        return publish && store && record && takeReceived && close;
    }
};

std::wstring Text(HWND window) { return win32test::WindowText(window); }

// Reads the selected item's text from the driver thread. SendMessageW runs in the dialog's thread
// and returns once it is handled, so the local buffer is filled on return. No selection gives -1
// and therefore an empty string.
std::wstring ComboText(HWND dialog, int id) {
    HWND combo = ::GetDlgItem(dialog, id);
    const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index < 0) return L"";
    wchar_t text[256] = {};
    // The buffer holds 256 characters with the terminator, so the longest text fetched is 254
    // characters. A longer one is not fetched and reads as empty instead of overrunning the
    // buffer.
    if (::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) < 255)
        ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// Returns the items in the order the list shows them, which callers rely on when they compare with
// a whole vector or look at the last entry. An item too long for the buffer still takes its place,
// as an empty string.
std::vector<std::wstring> ComboItems(HWND dialog, int id) {
    HWND combo = ::GetDlgItem(dialog, id);
    std::vector<std::wstring> items;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        if (::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < 255)
            ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Chooses an item as a user does: the selection, then the notification.
void Choose(HWND dialog, int id, const std::wstring& text) {
    HWND combo = ::GetDlgItem(dialog, id);
    // A start of -1 searches from the first item, and the whole text has to match. A text that is
    // not in the list gives -1, and CB_SETCURSEL with -1 clears the selection. CB_SETCURSEL sends
    // no CBN_SELCHANGE of its own, so without the WM_COMMAND after it the dialog would not learn
    // of the choice.
    const LRESULT index =
        ::SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(combo, CB_SETCURSEL, index, 0);
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
}

// A visible message box owned by dialog, or null.
HWND OwnedBox(HWND dialog) {
    // Walks the top-level windows of the dialog class, handing the last one found back in as the
    // place to go on from. The search has to look past the dialog itself and any other dialog on
    // the desktop, because they have the same class.
    for (HWND w = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w != nullptr;
         w = ::FindWindowExW(nullptr, w, L"#32770", nullptr)) {
        // The control with the identifier 0xFFFF is the text of a Windows message box. Asking for
        // it keeps out other dialogs that the same window may own, and the tests later read the
        // warning from it.
        if (w != dialog && ::GetWindow(w, GW_OWNER) == dialog && ::IsWindowVisible(w) &&
            ::GetDlgItem(w, 0xFFFF) != nullptr)
            return w;
    }
    return nullptr;
}

// A button in the third, undetermined state counts as not checked, since only BST_CHECKED compares
// equal.
bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

using win32test::WaitUntil;

// Fixture for a modal dialog that holds the test's thread while it is open. SetUp publishes the
// shared record, creates the viewer on the page, loads a document and stores the start settings. A
// test then runs ShowDriven with a script and afterwards compares what the script saw and what the
// record holds.
class PrintSettingsDialogTest : public ::testing::Test {
  protected:
    // A failed ASSERT ends SetUp and keeps the test body from running, but TearDown is still
    // called. Each step needs the ones before it: the functions must be loaded before the record
    // is published, and the record published before settings are stored in it.
    void SetUp() override {
        std::optional<cupsreport::Report> loaded = cupsreport::Load();
        ASSERT_TRUE(loaded) << "no CUPS report: run the tests through scripts/with-test-env";
        report = *loaded;
        // The tests use these two queues by name and look them up with at(), which throws for a
        // missing key. Checking here turns a wrongly set up environment into a plain failure.
        ASSERT_EQ(report.queues.count("SheafPlotter"), 1u);
        ASSERT_EQ(report.queues.count("SheafPDF"), 1u);
        ASSERT_TRUE(ole.Available());
        ASSERT_TRUE(records.Load());
        ASSERT_TRUE(records.publish());
        ASSERT_TRUE(bridge.CreateViewer(reinterpret_cast<WindowHandle>(page.get())));
        document = folder.Save(L"drawing.sheaf", viewertest::DrawingDocument());
        ASSERT_TRUE(bridge.LoadDocument(document));

        // The entry's settings, as the page writes them into the record.
        SetPrinterName(start, L"SheafPlotter");
        // The values below are picked so that the dialog has something to show for each:
        // orientation 1 is read back as portrait, sheet colour 2 as "Grayscale", markup colour 1
        // as "Black and white" and alignment 3 as "Align to upper right".
        start.usePrinterName = true;
        SetPaperName(
            start, cupsreport::Wide(report.queues.at("SheafPlotter").Fact("PageSizeText")).c_str());
        // With -1 here the name set above has to lead to the paper.
        // OpensOnTheRecordAndHandsBackTheChangedChoice checks both ends: the dialog shows the
        // named paper, and the record comes back with a number above zero.
        start.paperSize = -1;
        start.orientation = 1;
        start.copies = 3;
        start.printColor = 2;
        start.markupColor = 1;
        start.printAlignment = 3;
        // Not fitting to the paper puts the dialog on its scale setting, so the 50 below is what
        // the scale field has to show.
        start.fitToPaper = false;
        start.printToScale = 50;
        start.collate = true;
        // Range kind 2 selects the typed range, which makes the text "1-2" below count. Tests that
        // only write into the range field rely on this choice being made already.
        start.pageRange = 2;
        SetPrintRangeStr(start, L"1-2");
        // Changing start alone has no effect on the dialog. A test that edits it has to store it
        // again before it shows the dialog.
        ASSERT_TRUE(records.store(&start));
        // Drops any hand-over noted so far, so that a later false means that the dialog handed
        // nothing back.
        records.takeReceived();
    }
    // The viewer goes before the record that its dialog works on is closed. The pointer is checked
    // because SetUp may have failed before Load. In the test without a shared record, close has
    // already been called once when this runs.
    void TearDown() override {
        bridge.DestroyViewer();
        if (records.close) records.close();
    }

    // Runs the request on this thread while script drives the dialog.
    PrintSettingsCall ShowDriven(const std::function<void(HWND)>& script) {
        // ShowPrintSettings does not return while the dialog is open, so the driver has to be
        // running before the call. The script runs on this second thread; what it writes into
        // plain locals may be read only after the join below.
        std::thread driver([&] {
            HWND dialog = nullptr;
            // The window can be found before it is shown, so the wait asks for both. A script that
            // started earlier could read controls that the dialog has not filled yet.
            if (!WaitUntil([&] {
                    dialog = ::FindWindowW(L"#32770", kDialogTitle);
                    return dialog != nullptr && ::IsWindowVisible(dialog);
                })) {
                failure = "the dialog did not open";
                return;
            }
            // Both facts hold only while the dialog is up, so they are taken before the script can
            // close it and are compared after the call has returned.
            ownerDisabled = !::IsWindowEnabled(frame.get());
            owner = ::GetWindow(dialog, GW_OWNER);
            // Scripts send the messages whose effect they read next, but post the closing click. A
            // sent click would hold this thread until the dialog had dealt with it, including any
            // message box it opened, and nobody would be left to answer that box.
            script(dialog);
            // The script is expected to have closed the dialog. If it still stands after the wait,
            // the test is marked as failed and the dialog is cancelled from here; otherwise the
            // call on the test's thread would not return and the run would hang.
            if (!WaitUntil([&] { return !::IsWindow(dialog); })) {
                failure = "the dialog stayed open";
                // A message box over it blocks it: answered first.
                for (int attempt = 0; attempt < 5; ++attempt) {
                    // One box is answered per round, and its window has to be gone before the next
                    // search, or the same box would be found again. Five rounds bound the effort
                    // when boxes keep coming.
                    HWND box = OwnedBox(dialog);
                    if (box == nullptr) break;
                    ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                    WaitUntil([&] { return !::IsWindow(box); });
                }
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        const PrintSettingsCall result = bridge.ShowPrintSettings();
        // The join is what makes failure and the script's captured variables readable on the
        // test's thread without a lock.
        driver.join();
        return result;
    }

    cupsreport::Report report;
    // Members are destroyed in reverse order of declaration, so this scope outlives the windows
    // and the bridge declared below it.
    COleScope ole;
    // The frame stands for the wizard, the page for its printer settings page.
    CTestPage frame{true};
    // Built from the frame's handle, so frame has to stay declared above it. The viewer is created
    // on this page, while the dialog is expected to be owned by the frame.
    CTestPage page{true, frame.get()};
    CDocumentFolder folder{L"sbp-print-settings"};
    CVnMeridanViewer2 bridge;
    RecordModule records;
    std::wstring document;
    CommonPrintProperties start;
    // Empty means that the dialog opened and was closed by the script. The driver writes it and
    // the test reads it after the join; tests check it first, because the other results mean
    // little without it.
    std::string failure;
    std::atomic<bool> ownerDisabled{false};
    std::atomic<HWND> owner{nullptr};
};

// The spooler's printing services, except that the printer list cannot be
// made: the dialog asks for it while it starts.
class CPrintingWithoutAList : public IPrinting {
  public:
    std::optional<std::wstring> DefaultPrinterName() override { return real_.DefaultPrinterName(); }
    std::unique_ptr<IOpenPrinter> OpenNamedPrinter(const std::wstring& name) override {
        return real_.OpenNamedPrinter(name);
    }
    std::vector<std::wstring> PrinterNames() override {
        // The exception starts inside the dialog's start-up, beneath the window calls that create
        // it. It therefore has to be carried past them to reach the code that asked for the
        // dialog.
        throw std::runtime_error("the printer list cannot be made");
    }
    std::int32_t PaperNames(const std::wstring& printer, const std::wstring& port,
                            std::vector<PaperNameEntry>& names) override {
        return real_.PaperNames(printer, port, names);
    }
    std::int32_t PaperIds(const std::wstring& printer, const std::wstring& port,
                          std::vector<std::int16_t>& ids) override {
        return real_.PaperIds(printer, port, ids);
    }
    std::int32_t PaperSizes(const std::wstring& printer, const std::wstring& port,
                            std::vector<PaperDimensions>& sizes) override {
        return real_.PaperSizes(printer, port, sizes);
    }

  private:
    Win32Printing real_;
};

// Calls ShowPrintSettingsDialog directly, since the bridge's call takes no printing services and
// the failing ones could not be passed in. ShowDriven is of no use here either: it would report a
// dialog that does not open as a failure, and that is the result wanted.
TEST_F(PrintSettingsDialogTest, AFailureWhileTheDialogStartsEndsItAndReachesTheCaller) {
    // The dialog's template is the control's.
    const UniqueModule control(
        ::LoadLibraryW((win32test::ExecutableFolder() + L"SheafMeridanViewer.dll").c_str()));
    ASSERT_TRUE(control);
    CPrintingWithoutAList printing;
    // Tells the driver that the call is over, so it need not wait out its time for a dialog that
    // is not coming.
    std::atomic<bool> returned{false};
    std::atomic<bool> leftOpen{false};
    // A dialog left standing half filled is closed, so the call returns.
    std::thread driver([&] {
        HWND dialog = nullptr;
        // Ends on whichever comes first, the call's return or a visible dialog. Only the second,
        // seen while the call is still running, counts as a dialog left open.
        WaitUntil([&] {
            dialog = ::FindWindowW(L"#32770", kDialogTitle);
            return returned.load() || (dialog != nullptr && ::IsWindowVisible(dialog));
        });
        if (!returned.load() && dialog != nullptr) {
            leftOpen = true;
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    bool reached = false;
    try {
        ShowPrintSettingsDialog(frame.get(), nullptr, printing, control.get());
    } catch (const std::runtime_error&) {
        // Only this exception type proves the point: the very one thrown by PrinterNames has to
        // come out of the call.
        reached = true;
    }
    returned = true;
    driver.join();
    EXPECT_TRUE(reached);
    EXPECT_FALSE(leftOpen) << "the dialog stood half filled";
    // Looks once more after both threads are done, in case a window was left behind that was never
    // visible to the driver.
    EXPECT_EQ(::FindWindowW(L"#32770", kDialogTitle), nullptr);
    EXPECT_FALSE(records.takeReceived());
}

TEST_F(PrintSettingsDialogTest, OpensOnTheRecordAndHandsBackTheChangedChoice) {
    // The paper the PDF queue starts on. The script picks a different one, so that the name handed
    // back cannot be the queue's own default.
    const std::wstring pdfPaper =
        cupsreport::Wide(report.queues.at("SheafPDF").Fact("PageSizeText"));
    std::wstring chosenPaper;
    std::vector<std::wstring> printers, pdfPapers;
    bool captured = false;
    // What the dialog showed on opening. The script fills it before it changes anything, and the
    // test compares it after the dialog has closed.
    struct Seen {
        std::wstring printer, paper, copies, sheetColor, markupColor, alignment, scale, range;
        bool portrait = false, scaled = false, collate = false, rangeText = false;
    } seen;

    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        seen.printer = ComboText(dialog, IDC_PRINTER);
        seen.paper = ComboText(dialog, IDC_PAPER);
        seen.copies = Text(::GetDlgItem(dialog, IDC_COPIES));
        seen.sheetColor = ComboText(dialog, IDC_SHEET_COLOR);
        seen.markupColor = ComboText(dialog, IDC_MARKUP_COLOR);
        seen.alignment = ComboText(dialog, IDC_ALIGNMENT);
        seen.scale = Text(::GetDlgItem(dialog, IDC_SCALE_VALUE));
        seen.range = Text(::GetDlgItem(dialog, IDC_RANGE));
        seen.portrait = Checked(dialog, IDC_PORTRAIT);
        seen.scaled = Checked(dialog, IDC_SCALE);
        seen.collate = Checked(dialog, IDC_COLLATE);
        seen.rangeText = Checked(dialog, IDC_RANGE_TEXT);
        printers = ComboItems(dialog, IDC_PRINTER);

        // Choosing a printer replaces the paper list, so the papers are read after this step and a
        // paper is chosen only then.
        Choose(dialog, IDC_PRINTER, L"SheafPDF");
        pdfPapers = ComboItems(dialog, IDC_PAPER);
        // Another paper than the one the printer starts on.
        for (const std::wstring& name : pdfPapers)
            if (name != pdfPaper && !name.empty()) {
                // Takes the first suitable name. If the queue had no second paper, chosenPaper
                // would stay empty, and the assertion on it below reports that.
                chosenPaper = name;
                break;
            }
        Choose(dialog, IDC_PAPER, chosenPaper);
        ::SendMessageW(::GetDlgItem(dialog, IDC_LANDSCAPE), BM_CLICK, 0, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_COPIES), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(L"4"));
        ::SendMessageW(::GetDlgItem(dialog, IDC_FIT_TO_PAPER), BM_CLICK, 0, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_ALIGNMENT), CB_SETCURSEL, 0, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ALIGNMENT, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_ALIGNMENT)));
        ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The picture is taken from the screen state after the changes, so painting has to be
        // finished first, and the dialog must still be open.
        EXPECT_TRUE(win32test::WaitUntilPainted(dialog));
        const std::filesystem::path shots(SBP_SCREENSHOT_DIR);
        std::error_code ignored;
        std::filesystem::create_directories(shots, ignored);
        captured =
            e2e::ShootWindows({dialog}, (shots / L"print_settings_dialog.png").wstring()).saved;
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(captured) << "the screenshot";
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    EXPECT_TRUE(ownerDisabled) << "the wizard the control sits in is disabled while it runs";
    // The bridge was given the page, yet the owner has to be the frame: disabling the page alone
    // would leave the rest of the wizard usable beneath a modal dialog.
    EXPECT_EQ(owner.load(), frame.get());
    EXPECT_TRUE(::IsWindowEnabled(frame.get())) << "and enabled again after";

    // It opened on the record's settings.
    EXPECT_EQ(seen.printer, L"SheafPlotter");
    EXPECT_EQ(seen.paper, cupsreport::Wide(report.queues.at("SheafPlotter").Fact("PageSizeText")));
    EXPECT_EQ(seen.copies, L"3");
    EXPECT_TRUE(seen.portrait);
    EXPECT_EQ(seen.sheetColor, L"Grayscale");
    EXPECT_EQ(seen.markupColor, L"Black and white");
    EXPECT_EQ(seen.alignment, L"Align to upper right");
    EXPECT_TRUE(seen.scaled);
    EXPECT_EQ(seen.scale, L"50");
    EXPECT_TRUE(seen.collate);
    EXPECT_TRUE(seen.rangeText);
    EXPECT_EQ(seen.range, L"1-2");

    // The printers are the spooler's queues; the papers the chosen printer's.
    std::set<std::wstring> queues;
    // Gathered as sets, because the order in which the spooler lists its queues does not matter
    // here. Only the place of the PDF destination, last in the list, is checked separately on the
    // vector.
    for (const auto& [name, queue] : report.queues) queues.insert(cupsreport::Wide(name));
    std::set<std::wstring> listed(printers.begin(), printers.end());
    // A print server test running beside this one adds the workstation's
    // queue of its server for its time; no other queue may appear. After
    // the queues comes the destination that publishes to PDF.
    listed.erase(L"OfficePlotter");
    ASSERT_FALSE(printers.empty());
    EXPECT_EQ(printers.back(), kPublishToPdfPrinter);
    listed.erase(kPublishToPdfPrinter);
    EXPECT_EQ(listed, queues);
    EXPECT_NE(std::find(pdfPapers.begin(), pdfPapers.end(), pdfPaper), pdfPapers.end());
    ASSERT_FALSE(chosenPaper.empty());

    // The choice came back through SetBatchPrintProp into the shared record.
    EXPECT_TRUE(records.takeReceived());
    const CBatchPrintProp* record = records.record();
    ASSERT_NE(record, nullptr);
    const CommonPrintProperties& c = record->common;
    // Text fields of the record are pointers, so each is asserted to be non-null before it is
    // compared as a string.
    ASSERT_NE(c.printerName, nullptr);
    EXPECT_STREQ(c.printerName, L"SheafPDF");
    EXPECT_TRUE(c.usePrinterName);
    ASSERT_NE(c.paperName, nullptr);
    EXPECT_EQ(std::wstring(c.paperName), chosenPaper);
    // The record went in with -1 for the paper, so a positive number and width show that the
    // dialog filled in the chosen paper's details and did more than pass the name on.
    EXPECT_GT(c.paperSize, 0);
    EXPECT_GT(c.paperSizeWidth, 0);
    EXPECT_EQ(c.orientation, 2);
    EXPECT_EQ(c.copies, 4);
    EXPECT_TRUE(c.fitToPaper);
    // The script chose the first entry of the alignment list, index 0, and the record holds the
    // same number. The start value was 3, so 0 cannot be left over.
    EXPECT_EQ(c.printAlignment, 0);
    // What was not touched stays as it was.
    EXPECT_EQ(c.printColor, 2);
    EXPECT_EQ(c.markupColor, 1);
    EXPECT_TRUE(c.collate);
    EXPECT_EQ(c.pageRange, 2);
    ASSERT_NE(c.printRangeStr, nullptr);
    EXPECT_STREQ(c.printRangeStr, L"1-2");
}

// Keeps the table's order. The tests compare the result with the whole combo box list, so the
// dialog must offer the standard papers complete and in this order.
std::vector<std::wstring> StandardPaperNames() {
    std::vector<std::wstring> names;
    for (const StandardPaper& paper : StandardPapers()) names.push_back(paper.name);
    return names;
}

// Presses a key in a control as the keyboard does, without taking the focus
// from the display's other windows.
void PressKey(HWND dialog, int id, WPARAM key) {
    // The keys are posted and take effect when the dialog's thread gets to them. A caller has to
    // wait for the result before it reads the control.
    HWND control = ::GetDlgItem(dialog, id);
    ::PostMessageW(control, WM_KEYDOWN, key, 1);
    ::PostMessageW(control, WM_KEYUP, key, 0xC0000001);
}

// Called from scripts on the driver thread while the dialog is open. The outcome goes out through
// captured, so that the test can check it after the join.
void SaveScreenshot(HWND dialog, const wchar_t* name, bool& captured) {
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(win32test::WaitUntilPainted(dialog));
    const std::filesystem::path shots(SBP_SCREENSHOT_DIR);
    // Takes the error instead of an exception, since one that left the driver thread would end the
    // whole process. If the folder cannot be made, saving the picture fails and captured says so.
    std::error_code ignored;
    std::filesystem::create_directories(shots, ignored);
    captured = e2e::ShootWindows({dialog}, (shots / name).wstring()).saved;
}

TEST_F(PrintSettingsDialogTest, PublishToPdfIsChosenByKeyboardWithPapersOfItsOwn) {
    // A paper of the plotter's own that the standard papers do not have.
    SetPaperName(start, L"Sheaf Plan 500 x 700 mm");
    // Replaces the settings that SetUp stored; without this the dialog would still open on the
    // paper that SetUp named.
    ASSERT_TRUE(records.store(&start));
    std::wstring startPaper, chosen, paperAfterSwitch, sizeText;
    std::vector<std::wstring> papers;
    std::vector<int> disabled;
    bool captured = false;
    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        startPaper = ComboText(dialog, IDC_PAPER);
        // The destination is last in the list: End reaches it.
        PressKey(dialog, IDC_PRINTER, VK_END);
        // The key was only posted, so the script waits until the selection has moved. The wait's
        // own result is not needed: chosen is read next and shows in the test where the selection
        // ended up.
        WaitUntil([&] { return ComboText(dialog, IDC_PRINTER) == kPublishToPdfPrinter; });
        chosen = ComboText(dialog, IDC_PRINTER);
        papers = ComboItems(dialog, IDC_PAPER);
        paperAfterSwitch = ComboText(dialog, IDC_PAPER);
        // Collects the identifiers of disabled controls instead of a single flag, so a failure
        // names the controls concerned.
        for (int id : {IDC_PAPER, IDC_USE_SHEAF_PAPER, IDC_PORTRAIT, IDC_LANDSCAPE, IDC_SHEET_COLOR,
                       IDC_MARKUP_COLOR, IDC_FIT_TO_PAPER, IDC_SCALE, IDC_SCALE_VALUE,
                       IDC_ALIGNMENT, IDC_COPIES, IDC_COLLATE, IDC_REVERSE_ORDER, IDC_RANGE_ALL,
                       IDC_RANGE_TEXT, IDC_RANGE, IDC_PRINT_AS_IMAGE})
            if (!::IsWindowEnabled(::GetDlgItem(dialog, id))) disabled.push_back(id);
        Choose(dialog, IDC_PAPER, L"A3");
        sizeText = Text(::GetDlgItem(dialog, IDC_PAPER_SIZE));
        ::SendMessageW(::GetDlgItem(dialog, IDC_LANDSCAPE), BM_CLICK, 0, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_COPIES), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(L"2"));
        SaveScreenshot(dialog, L"print_settings_dialog_publish_to_pdf.png", captured);
        ::SendMessageW(::GetDlgItem(dialog, IDC_REVERSE_ORDER), BM_CLICK, 0, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_USE_SHEAF_PAPER), BM_CLICK, 0, 0);
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    EXPECT_TRUE(captured) << "the screenshot";
    EXPECT_EQ(startPaper, L"Sheaf Plan 500 x 700 mm");
    EXPECT_EQ(chosen, kPublishToPdfPrinter);
    EXPECT_EQ(papers, StandardPaperNames());
    EXPECT_EQ(paperAfterSwitch, L"A4") << "a paper the table lacks gives way to A4";
    // The same A3 appears in the record as 2970 by 4200, in tenths of a millimetre; the dialog
    // shows it divided by ten, with one decimal.
    EXPECT_EQ(sizeText, L"297.0 x 420.0 mm");
    EXPECT_EQ(disabled, std::vector<int>{}) << "every setting stays available";

    EXPECT_TRUE(records.takeReceived());
    const CBatchPrintProp* record = records.record();
    ASSERT_NE(record, nullptr);
    const CommonPrintProperties& c = record->common;
    ASSERT_NE(c.printerName, nullptr);
    EXPECT_STREQ(c.printerName, kPublishToPdfPrinter);
    EXPECT_TRUE(c.usePrinterName);
    // 8 is the Windows paper number for A3 (DMPAPER_A3). The record started with -1, so the number
    // was filled in along with the name.
    EXPECT_EQ(c.paperSize, 8);
    ASSERT_NE(c.paperName, nullptr);
    EXPECT_STREQ(c.paperName, L"A3");
    // Width and height stay those of the upright sheet, 2970 by 4200, although landscape was
    // chosen. The turn is recorded in orientation alone, so whoever reads the record must not
    // expect the two to be swapped.
    EXPECT_EQ(c.paperSizeWidth, 2970);
    EXPECT_EQ(c.paperSizeHeight, 4200);
    EXPECT_EQ(c.orientation, 2);
    EXPECT_EQ(c.copies, 2);
    // Every other setting applies as for a printer, and stays as it was.
    EXPECT_EQ(c.printColor, 2);
    EXPECT_EQ(c.markupColor, 1);
    EXPECT_EQ(c.printAlignment, 3);
    EXPECT_FALSE(c.fitToPaper);
    EXPECT_EQ(c.printToScale, 50);
    EXPECT_TRUE(c.collate);
    EXPECT_EQ(c.pageRange, 2);
    ASSERT_NE(c.printRangeStr, nullptr);
    EXPECT_STREQ(c.printRangeStr, L"1-2");
    // The script clicked this box and the next one once each. A click toggles a check box, so true
    // also shows that both were off when the dialog opened.
    EXPECT_TRUE(c.reverseOrder);
    EXPECT_TRUE(c.useSheafPaperSize);
}

TEST_F(PrintSettingsDialogTest, ReopensOnPublishToPdfAndKeepsThePaperAcrossPrinters) {
    // A paper with the platform's identifier, and one stored by name alone.
    const struct {
        std::int16_t id;
        const wchar_t* paper;
        // In tenths of a millimetre: 4572 by 6096 is 457.2 by 609.6 mm, which is 18 by 24 inches.
        std::int32_t width, height;
        // Whether the paper is expected to survive a visit to the two spooler queues. Where it is
        // false, the test asks only that the queue shows some paper.
        bool onSpoolerPrinters;
    } cases[] = {
        {8, L"A3", 2970, 4200, true},
        {0, L"ARCH C", 4572, 6096, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id);
        // Each round sets the printer, paper, sizes and orientation again and stores them, so the
        // second case opens on its own paper and not on the first one's.
        SetPrinterName(start, kPublishToPdfPrinter);
        start.paperSize = c.id;
        SetPaperName(start, c.paper);
        start.paperSizeWidth = c.width;
        start.paperSizeHeight = c.height;
        start.orientation = 2;
        ASSERT_TRUE(records.store(&start));
        struct Seen {
            std::wstring printer, paper, onPdfPrinter, onPlotter, backOnPdf;
            bool landscape = false;
        } seen;
        // Goes from the PDF destination to the PDF queue, on to the plotter and back, reading the
        // paper at each stop. The copies are changed at the end so that Cancel has something to
        // discard.
        const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
            seen.printer = ComboText(dialog, IDC_PRINTER);
            seen.paper = ComboText(dialog, IDC_PAPER);
            seen.landscape = Checked(dialog, IDC_LANDSCAPE);
            Choose(dialog, IDC_PRINTER, L"SheafPDF");
            seen.onPdfPrinter = ComboText(dialog, IDC_PAPER);
            Choose(dialog, IDC_PRINTER, L"SheafPlotter");
            seen.onPlotter = ComboText(dialog, IDC_PAPER);
            Choose(dialog, IDC_PRINTER, kPublishToPdfPrinter);
            seen.backOnPdf = ComboText(dialog, IDC_PAPER);
            ::SendMessageW(::GetDlgItem(dialog, IDC_COPIES), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(L"9"));
            ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        });
        ASSERT_EQ(failure, "");
        EXPECT_EQ(result, PrintSettingsCall::kReturned);
        EXPECT_EQ(seen.printer, kPublishToPdfPrinter);
        EXPECT_EQ(seen.paper, c.paper);
        EXPECT_TRUE(seen.landscape);
        if (c.onSpoolerPrinters) {
            // Both queues have A3: it is kept there and back.
            EXPECT_EQ(seen.onPdfPrinter, c.paper);
            EXPECT_EQ(seen.onPlotter, c.paper);
            EXPECT_EQ(seen.backOnPdf, c.paper);
        } else {
            EXPECT_NE(seen.onPdfPrinter, L"");
        }

        // Cancel hands nothing back: the record names what it named.
        EXPECT_FALSE(records.takeReceived());
        const CBatchPrintProp* record = records.record();
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->common.printerName, nullptr);
        EXPECT_STREQ(record->common.printerName, kPublishToPdfPrinter);
        ASSERT_NE(record->common.paperName, nullptr);
        EXPECT_STREQ(record->common.paperName, c.paper);
        // For the paper stored by name alone this has to be 0 still: showing the dialog must not
        // complete the record's paper when the user cancels.
        EXPECT_EQ(record->common.paperSize, c.id);
        EXPECT_EQ(record->common.copies, 3);
    }
}

// A machine without any printer: the spooler lists none and has no default.
// Every question about a printer is noted, so the test can tell that none
// was asked about the destination that has no driver.
class CPrintingWithoutPrinters : public IPrinting {
  public:
    std::optional<std::wstring> DefaultPrinterName() override { return std::nullopt; }
    std::unique_ptr<IOpenPrinter> OpenNamedPrinter(const std::wstring& name) override {
        // Each method that takes a printer's name notes it here before it answers. An empty list
        // at the end therefore covers opening a printer as well as asking for its papers.
        asked.push_back(name);
        return nullptr;
    }
    std::vector<std::wstring> PrinterNames() override { return {}; }
    std::int32_t PaperNames(const std::wstring& printer, const std::wstring&,
                            std::vector<PaperNameEntry>& names) override {
        asked.push_back(printer);
        names.clear();
        // Empties the caller's list and answers with a negative count, as do the two methods
        // below. The caller is left with no entries it could take for papers.
        return -1;
    }
    std::int32_t PaperIds(const std::wstring& printer, const std::wstring&,
                          std::vector<std::int16_t>& ids) override {
        asked.push_back(printer);
        ids.clear();
        return -1;
    }
    std::int32_t PaperSizes(const std::wstring& printer, const std::wstring&,
                            std::vector<PaperDimensions>& sizes) override {
        asked.push_back(printer);
        sizes.clear();
        return -1;
    }

    std::vector<std::wstring> asked;
};

// Calls the dialog directly so that the printing services above can be passed in, and brings its
// own driver for that reason. The record still names the plotter, which this machine does not
// have.
TEST_F(PrintSettingsDialogTest, WithoutAnyPrinterPublishToPdfIsTheOneChoiceAndWorks) {
    const UniqueModule control(
        ::LoadLibraryW((win32test::ExecutableFolder() + L"SheafMeridanViewer.dll").c_str()));
    ASSERT_TRUE(control);
    CPrintingWithoutPrinters printing;
    std::vector<std::wstring> printers, papers;
    std::wstring paper;
    // Stays null when OK is accepted. The driver sets it if a box appears over the dialog, and the
    // test reads it after the join.
    HWND warning = nullptr;
    std::thread driver([&] {
        HWND dialog = nullptr;
        if (!WaitUntil([&] {
                dialog = ::FindWindowW(L"#32770", kDialogTitle);
                return dialog != nullptr && ::IsWindowVisible(dialog);
            }))
            return;
        // Read before OK is posted, because the controls are gone once the dialog has closed.
        printers = ComboItems(dialog, IDC_PRINTER);
        papers = ComboItems(dialog, IDC_PAPER);
        paper = ComboText(dialog, IDC_PAPER);
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        // A refusal would stand over the dialog: answered, then cancelled.
        if (!WaitUntil([&] { return !::IsWindow(dialog) || (warning = OwnedBox(dialog)); })) {
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        } else if (warning != nullptr) {
            ::PostMessageW(::GetDlgItem(warning, IDOK), BM_CLICK, 0, 0);
            WaitUntil([&] { return !::IsWindow(warning); });
            ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    const PrintSettingsOutcome outcome =
        ShowPrintSettingsDialog(frame.get(), nullptr, printing, control.get());
    driver.join();
    EXPECT_EQ(warning, nullptr) << "the dialog refused";
    EXPECT_EQ(outcome, PrintSettingsOutcome::kConfirmed);
    EXPECT_EQ(printers, std::vector<std::wstring>{kPublishToPdfPrinter});
    EXPECT_EQ(papers, StandardPaperNames());
    EXPECT_EQ(paper, L"A3") << "the record's paper, by its name";
    EXPECT_EQ(printing.asked, std::vector<std::wstring>{}) << "no driver was asked";

    // The direct call also hands its choice to the shared record, so the same check works as for
    // the bridge.
    EXPECT_TRUE(records.takeReceived());
    const CBatchPrintProp* record = records.record();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->common.printerName, nullptr);
    EXPECT_STREQ(record->common.printerName, kPublishToPdfPrinter);
    // SetUp stored the paper with -1, and no driver could supply a number. The 8 and the sizes can
    // only have come with the standard paper that the name matched.
    EXPECT_EQ(record->common.paperSize, 8);
    EXPECT_EQ(record->common.paperSizeWidth, 2970);
    EXPECT_EQ(record->common.copies, 3);
}

// The preview as the user sees it: the paper (white or the sheet's red on
// it) turns with the orientation, the sheet moves with the alignment, and
// its colours follow the sheet colour mode.
TEST_F(PrintSettingsDialogTest, ThePreviewShowsTheFirstSheetOnThePaperAsChosen) {
    SheafDocument red;
    SheafSheet sheet = viewertest::SheetWithPaper(210, 297, kSheafUnitsMillimetres);
    // The red area covers the whole sheet of 210 by 297 mm, so the box around the red pixels in
    // the preview is the sheet's own outline.
    SheafAddItem(sheet, SheafFilledArea{{{0, 0}, {210, 0}, {210, 297}, {0, 297}}}, {255, 0, 0});
    red.sheets.push_back(sheet);
    ASSERT_TRUE(bridge.LoadDocument(folder.Save(L"red.sheaf", red)));
    // SetUp chose grayscale, in which there would be no pure red to look for. The sheet has to
    // start in colour and is switched to black and white later by the script.
    start.printColor = 0;
    start.fitToPaper = true;
    start.printAlignment = 0;
    ASSERT_TRUE(records.store(&start));

    // Only the exact colour counts, so blended pixels along the edges are left out. That is one
    // reason why the positions below are compared with some play.
    auto isRed = [](COLORREF c) { return c == RGB(255, 0, 0); };
    auto onPaper = [](COLORREF c) { return c == RGB(255, 255, 255) || c == RGB(255, 0, 0); };
    RECT portraitPaper{}, portraitSheet{}, landscapePaper{}, centred{}, upperLeft{};
    // A colour that is neither the expected black nor the paper's white, so a pixel that was never
    // read cannot pass. The flag below starts at true for the same reason.
    COLORREF blackMiddle = RGB(1, 2, 3);
    bool redLeftInBlackAndWhite = true;
    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        HWND preview = ::GetDlgItem(dialog, IDC_PREVIEW);
        // Paints the preview at once and then reads its pixels. Without the forced repaint a
        // picture from before the last change could be measured.
        auto look = [&] {
            ::RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            return viewertest::ClientPixels(preview);
        };
        viewertest::Pixels seen = look();
        // Both boxes come from the same picture, so paper and sheet can be compared with each
        // other. The script takes a new picture after each change.
        portraitPaper = viewertest::BoxOf(seen, onPaper);
        portraitSheet = viewertest::BoxOf(seen, isRed);
        ::SendMessageW(::GetDlgItem(dialog, IDC_LANDSCAPE), BM_CLICK, 0, 0);
        seen = look();
        landscapePaper = viewertest::BoxOf(seen, onPaper);
        centred = viewertest::BoxOf(seen, isRed);
        ::SendMessageW(::GetDlgItem(dialog, IDC_ALIGNMENT), CB_SETCURSEL, 2, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_ALIGNMENT, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_ALIGNMENT)));
        upperLeft = viewertest::BoxOf(look(), isRed);
        ::SendMessageW(::GetDlgItem(dialog, IDC_SHEET_COLOR), CB_SETCURSEL, 1, 0);
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_SHEET_COLOR, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_SHEET_COLOR)));
        seen = look();
        // Where the red sheet was, inside the paper's black frame.
        blackMiddle =
            seen.At((upperLeft.left + upperLeft.right) / 2, (upperLeft.top + upperLeft.bottom) / 2);
        // A box reaching beyond 0 on the right is taken to mean that red pixels were found.
        redLeftInBlackAndWhite = viewertest::BoxOf(seen, isRed).right > 0;
        ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    auto width = [](const RECT& r) { return r.right - r.left; };
    auto height = [](const RECT& r) { return r.bottom - r.top; };
    // A sheet that was not drawn, or only as a speck, would make the comparisons below
    // meaningless, so the test stops here.
    ASSERT_GT(width(portraitSheet), 10) << "the sheet is drawn";
    EXPECT_GT(height(portraitPaper), width(portraitPaper));
    EXPECT_GT(width(landscapePaper), height(landscapePaper));
    // Fitted on landscape paper a portrait sheet fills the height only.
    EXPECT_LT(width(centred), width(landscapePaper) - 10);
    // Compares the midpoints of sheet and paper. Two pixels of play allow for rounding when
    // millimetres become preview pixels.
    EXPECT_NEAR((centred.left + centred.right) / 2.0,
                (landscapePaper.left + landscapePaper.right) / 2.0, 2.0);
    EXPECT_LT(upperLeft.left, centred.left - 10) << "aligned to the upper left";
    // Alignment may move the sheet but must not change its size.
    EXPECT_EQ(width(upperLeft), width(centred));
    EXPECT_FALSE(redLeftInBlackAndWhite);
    EXPECT_EQ(blackMiddle, RGB(0, 0, 0)) << "the sheet in black and white";
}

// A PDF page has no edge a printer cannot reach: on "Publish to PDF" a sheet
// aligned to the upper left starts at the paper's corner, where on the
// plotter it starts inside the printer's margins.
TEST_F(PrintSettingsDialogTest, ThePreviewOfPublishToPdfHasNoPrinterMargins) {
    SheafDocument red;
    SheafSheet sheet = viewertest::SheetWithPaper(210, 297, kSheafUnitsMillimetres);
    SheafAddItem(sheet, SheafFilledArea{{{0, 0}, {210, 0}, {210, 297}, {0, 297}}}, {255, 0, 0});
    red.sheets.push_back(sheet);
    ASSERT_TRUE(bridge.LoadDocument(folder.Save(L"red.sheaf", red)));
    // The plotter's papers have a margin of 18 points all round.
    SetPaperName(start, L"A3");
    start.printColor = 0;
    // With fitting off, 25 percent makes the sheet 52.5 by 74.25 mm. On A3 that leaves plenty of
    // room, so its position depends on the alignment and the margins and not on how it was fitted.
    start.fitToPaper = false;
    start.printToScale = 25;
    start.printAlignment = 2;  // upper left
    ASSERT_TRUE(records.store(&start));

    auto isRed = [](COLORREF c) { return c == RGB(255, 0, 0); };
    auto onPaper = [](COLORREF c) { return c == RGB(255, 255, 255) || c == RGB(255, 0, 0); };
    // The paper's and the sheet's outline from one picture. One is taken on the plotter and one on
    // the PDF destination, with the other settings untouched in between.
    struct Seen {
        RECT paper{}, sheet{};
    } onQueue, onPdf;
    std::wstring pdfPaper;
    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        HWND preview = ::GetDlgItem(dialog, IDC_PREVIEW);
        auto look = [&](Seen& seen) {
            ::RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            const viewertest::Pixels pixels = viewertest::ClientPixels(preview);
            seen = {viewertest::BoxOf(pixels, onPaper), viewertest::BoxOf(pixels, isRed)};
        };
        look(onQueue);
        Choose(dialog, IDC_PRINTER, kPublishToPdfPrinter);
        // The paper has to be A3 on both sides of the switch; with another paper the two pictures
        // would differ in scale as well as in margins.
        pdfPaper = ComboText(dialog, IDC_PAPER);
        look(onPdf);
        ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    EXPECT_EQ(pdfPaper, L"A3");
    ASSERT_GT(onQueue.sheet.right - onQueue.sheet.left, 5) << "the sheet is drawn";
    ASSERT_GT(onPdf.sheet.right - onPdf.sheet.left, 5);
    // A margin of 18 points is 6.35 mm. The test asks for more than one pixel between the paper's
    // edge and the sheet, the same pixel that it grants the PDF page below for the paper's frame.
    EXPECT_GT(onQueue.sheet.left, onQueue.paper.left + 1) << "the queue's margins show";
    EXPECT_GT(onQueue.sheet.top, onQueue.paper.top + 1);
    EXPECT_LE(onPdf.sheet.left, onPdf.paper.left + 1);
    EXPECT_LE(onPdf.sheet.top, onPdf.paper.top + 1);
}

TEST_F(PrintSettingsDialogTest, WithoutAnOpenDocumentARangeIsCheckedAsForAnyDocument) {
    // The call succeeds even though the file does not exist. That no document is open shows only
    // in CheckDocument, which is why it is asserted next.
    ASSERT_TRUE(bridge.LoadDocument(folder.PathOf(L"missing.sheaf")));
    ASSERT_EQ(bridge.CheckDocument(), 0);
    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        ::SendMessageW(::GetDlgItem(dialog, IDC_RANGE), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(L"1-3, 12"));
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    EXPECT_TRUE(records.takeReceived());
    const CBatchPrintProp* record = records.record();
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->common.printRangeStr, nullptr);
    // The range goes up to sheet 12, beyond the two sheets of the document from SetUp. With no
    // document there is no last sheet to measure it against, so it is accepted and handed back
    // exactly as typed.
    EXPECT_STREQ(record->common.printRangeStr, L"1-3, 12");
}

// Changes the printer and the copies before cancelling. Without a change, an unchanged record
// would prove nothing.
TEST_F(PrintSettingsDialogTest, CancelHandsNothingBack) {
    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        Choose(dialog, IDC_PRINTER, L"SheafPDF");
        ::SendMessageW(::GetDlgItem(dialog, IDC_COPIES), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(L"7"));
        ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    EXPECT_FALSE(records.takeReceived());
    const CBatchPrintProp* record = records.record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->common.copies, 3);
    ASSERT_NE(record->common.printerName, nullptr);
    EXPECT_STREQ(record->common.printerName, L"SheafPlotter");
}

TEST_F(PrintSettingsDialogTest, RefusesValuesThatCannotBePrintedAndKeepsTheDialogOpen) {
    // The document has two sheets.
    const struct {
        // Clicked before the field is filled, so that the scale or the range is the setting in
        // force when OK is checked. The copies belong to no such choice and need no click.
        int radio;  // chosen first, or 0
        int field;
        const wchar_t* value;
        // A word that the warning has to contain. It shows that the dialog complained about this
        // field and not about some other one.
        const wchar_t* warning;
    } cases[] = {
        {0, IDC_COPIES, L"0", L"copies"},
        {0, IDC_COPIES, L"10000", L"copies"},
        {0, IDC_COPIES, L"", L"copies"},
        {IDC_SCALE, IDC_SCALE_VALUE, L"0", L"scale"},
        {IDC_SCALE, IDC_SCALE_VALUE, L"1001", L"scale"},
        {IDC_RANGE_TEXT, IDC_RANGE, L"3-", L"range"},
        {IDC_RANGE_TEXT, IDC_RANGE, L"2-1", L"range"},
        {IDC_RANGE_TEXT, IDC_RANGE, L"one", L"range"},
        {IDC_RANGE_TEXT, IDC_RANGE, L"", L"range"},
    };
    // Each case opens a dialog of its own and ends with Cancel, so a refused value cannot carry
    // over into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.field << " " << std::string(c.value, c.value + std::wcslen(c.value)));
        std::wstring warning;
        bool stillOpen = false;
        const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
            if (c.radio != 0) ::SendMessageW(::GetDlgItem(dialog, c.radio), BM_CLICK, 0, 0);
            ::SendMessageW(::GetDlgItem(dialog, c.field), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(c.value));
            ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            // The box carries the dialog's title too: the one the dialog owns.
            HWND box = nullptr;
            // The box comes up some time after the posted click. If none appears, the script
            // returns with the dialog still open; ShowDriven then reports the failure and closes
            // it.
            WaitUntil([&] { return (box = OwnedBox(dialog)) != nullptr; });
            if (box == nullptr) return;
            warning = Text(::GetDlgItem(box, 0xFFFF));
            ::PostMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            WaitUntil([&] { return !::IsWindow(box); });
            // A message box disables its owner while it is open. The dialog must be enabled again
            // before it counts as still usable and before Cancel is clicked.
            WaitUntil([&] { return ::IsWindowEnabled(dialog) != FALSE; });
            stillOpen = ::IsWindow(dialog) && ::IsWindowVisible(dialog);
            ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        });
        ASSERT_EQ(failure, "");
        EXPECT_EQ(result, PrintSettingsCall::kReturned);
        EXPECT_NE(warning.find(c.warning), std::wstring::npos) << "warning of " << warning.size();
        EXPECT_TRUE(stillOpen);
        // OK was pressed, yet the record must be untouched: the values are checked before any of
        // them is handed over.
        EXPECT_FALSE(records.takeReceived());
    }
}

// The entries of a range may come in any order: "2, 1" is accepted as two single sheets, while the
// span "2-1" is refused in the test above. The text comes back as typed, not sorted.
TEST_F(PrintSettingsDialogTest, ARangeWithinTheDocumentIsHandedBack) {
    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        ::SendMessageW(::GetDlgItem(dialog, IDC_RANGE), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(L"2, 1"));
        ::SendMessageW(::GetDlgItem(dialog, IDC_USE_SHEAF_PAPER), BM_CLICK, 0, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_PRINT_AS_IMAGE), BM_CLICK, 0, 0);
        ::SendMessageW(::GetDlgItem(dialog, IDC_REVERSE_ORDER), BM_CLICK, 0, 0);
        ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    EXPECT_TRUE(records.takeReceived());
    const CBatchPrintProp* record = records.record();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->common.pageRange, 2);
    ASSERT_NE(record->common.printRangeStr, nullptr);
    EXPECT_STREQ(record->common.printRangeStr, L"2, 1");
    EXPECT_TRUE(record->common.useSheafPaperSize);
    EXPECT_TRUE(record->common.printAsImage);
    EXPECT_TRUE(record->common.reverseOrder);
    EXPECT_EQ(record->common.copies, 3) << "unchanged";
}

TEST_F(PrintSettingsDialogTest, WithoutASharedRecordTheUserIsToldAndNothingIsHandedBack) {
    records.close();
    // Has to be waiting before the call below, which does not return until the message box has
    // been answered.
    win32test::MessageBoxAnswerer answer(kDialogTitle, IDOK);
    EXPECT_EQ(bridge.ShowPrintSettings(), PrintSettingsCall::kReturned);
    // The answer and the text are collected on the answerer's side, so they are read only after it
    // has finished.
    answer.Join();
    EXPECT_TRUE(answer.answered());
    EXPECT_NE(answer.text().find(L"No batch print"), std::wstring::npos);
    EXPECT_FALSE(records.takeReceived());
}

// The shared record's bytes as another party could leave them: text
// addresses that lead nowhere, into memory that cannot be read, or to a text
// without an end; numbers outside every choice.
class CHostileRecord {
  public:
    // Finds the record as another program would: the registry value gives the name of the file
    // mapping, which is then opened and mapped. Each failed step leaves its pointer null, and
    // ready() tells the test.
    CHostileRecord() {
        wchar_t name[256] = {};
        // One character less than the buffer, 510 of 512 bytes, so the zeroed last character still
        // ends the name.
        DWORD size = sizeof(name) - sizeof(wchar_t);
        if (::RegGetValueW(
                HKEY_CURRENT_USER,
                L"Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing",
                L"BatchPrint", RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS)
            return;
        mapping_ = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
        if (mapping_ != nullptr) view_ = ::MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, 144);
        // A page nobody may read, and a long text that runs into it.
        pages_ = static_cast<wchar_t*>(
            ::VirtualAlloc(nullptr, 3 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (pages_ != nullptr) {
            // Fills the first two pages, 4096 characters, without a terminator. The third page
            // then loses all access, so a reader that looks for the end of the text runs into
            // memory it may not read.
            for (std::size_t i = 0; i < 2 * kPage / sizeof(wchar_t); ++i) pages_[i] = L'A';
            DWORD old = 0;
            ::VirtualProtect(reinterpret_cast<char*>(pages_) + 2 * kPage, kPage, PAGE_NOACCESS,
                             &old);
        }
    }
    // Releases whatever the constructor obtained, which may be only a part. The view is unmapped
    // before the mapping's handle is closed.
    ~CHostileRecord() {
        if (view_ != nullptr) ::UnmapViewOfFile(view_);
        if (mapping_ != nullptr) ::CloseHandle(mapping_);
        if (pages_ != nullptr) ::VirtualFree(pages_, 0, MEM_RELEASE);
    }
    CHostileRecord(const CHostileRecord&) = delete;
    CHostileRecord& operator=(const CHostileRecord&) = delete;

    // Must be true before Put is called, which writes through the view without checking it.
    bool ready() const { return view_ != nullptr && pages_ != nullptr; }
    template <typename Value>
    void Put(std::size_t offset, Value value) {
        // Copies raw bytes to the offset, so a field can be given a value that its own type would
        // not let the test assign, such as the byte 0xFE in a flag.
        std::memcpy(static_cast<char*>(view_) + offset, &value, sizeof(value));
    }
    std::uintptr_t Unreadable() const {
        // The start of the third page, 8192 bytes in. Even the first character there cannot be
        // read.
        return reinterpret_cast<std::uintptr_t>(pages_) + 2 * kPage;
    }
    std::uintptr_t Endless() const { return reinterpret_cast<std::uintptr_t>(pages_); }

  private:
    // Memory protection works on whole pages, so the fill above and the protected part both have
    // to be counted in this size.
    static constexpr std::size_t kPage = 4096;
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
    wchar_t* pages_ = nullptr;
};

TEST_F(PrintSettingsDialogTest, OpensSafelyOnARecordWithBadAddressesAndValues) {
    CHostileRecord hostile;
    ASSERT_TRUE(hostile.ready());
    // The fixture's settings stay in place except for the fields overwritten here. The addresses
    // are meaningful to the dialog because it runs in this same process.
    hostile.Put(offsetof(CommonPrintProperties, printerName), hostile.Unreadable());
    hostile.Put(offsetof(CommonPrintProperties, paperName), hostile.Endless());
    hostile.Put(offsetof(CommonPrintProperties, printRangeStr), std::uintptr_t{0x10});
    // These numbers lie outside what the dialog offers. Copies, orientation, colour and alignment
    // are expected to fall back to a usual choice.
    hostile.Put(offsetof(CommonPrintProperties, copies), std::int16_t{-5});
    hostile.Put(offsetof(CommonPrintProperties, orientation), std::int32_t{7});
    hostile.Put(offsetof(CommonPrintProperties, printColor), std::int32_t{9});
    hostile.Put(offsetof(CommonPrintProperties, printAlignment), std::int32_t{-1});
    hostile.Put(offsetof(CommonPrintProperties, printToScale), std::int32_t{1 << 30});
    hostile.Put(offsetof(CommonPrintProperties, collate), std::uint8_t{0xFE});

    std::wstring printer, copies, sheetColor, alignment, scale, range;
    bool portrait = false, collate = false;
    const PrintSettingsCall result = ShowDriven([&](HWND dialog) {
        printer = ComboText(dialog, IDC_PRINTER);
        copies = Text(::GetDlgItem(dialog, IDC_COPIES));
        sheetColor = ComboText(dialog, IDC_SHEET_COLOR);
        alignment = ComboText(dialog, IDC_ALIGNMENT);
        scale = Text(::GetDlgItem(dialog, IDC_SCALE_VALUE));
        range = Text(::GetDlgItem(dialog, IDC_RANGE));
        portrait = Checked(dialog, IDC_PORTRAIT);
        collate = Checked(dialog, IDC_COLLATE);
        ::PostMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
    });
    ASSERT_EQ(failure, "");
    EXPECT_EQ(result, PrintSettingsCall::kReturned);
    EXPECT_EQ(printer, cupsreport::Wide(report.defaultQueue)) << "unreadable: the default printer";
    EXPECT_EQ(copies, L"1");
    EXPECT_TRUE(portrait);
    EXPECT_EQ(sheetColor, L"Color");
    EXPECT_EQ(alignment, L"Center on paper");
    // The scale is brought to the nearest limit instead of a default: 1 << 30 becomes 1000, the
    // largest value the dialog takes, as 1001 is refused when typed.
    EXPECT_EQ(scale, L"1000");
    EXPECT_EQ(range, L"");
    EXPECT_TRUE(collate) << "a flag is any byte but zero";
    EXPECT_FALSE(records.takeReceived());
}

}  // namespace
