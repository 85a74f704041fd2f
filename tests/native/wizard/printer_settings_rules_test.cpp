// The printer settings page's rules over fakes: the list built on show, the
// settings button, double-click, and the settings request with its record,
// its document checks, the host's dialog and what the confirmed settings
// change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "native/wizard/wizard_frame_fixture.h"
#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"
#include "wizard/printer_settings_rules.h"
#include "wizard/settings_summary.h"

namespace {

// An arbitrary non-zero handle. FakeViewer::parent starts at 0, so a viewer created without the
// page's handle fails the comparison instead of matching by chance.
constexpr WindowHandle kPage = 0x1003;
const std::wstring kFolder = L"C:\\Plans";

// The list control in memory. Rows, selection and mark are separate public state, so a test can
// stage combinations such as a mark on a row that is not selected. SelectOnly moves selection and
// mark together, while writing selected directly leaves the mark where it was.
class FakeSettingsList : public ISettingsList {
  public:
    // Column 0 lives in name and the other columns in cells, so a column that was never written is
    // absent from the map rather than present and empty.
    struct Row {
        std::wstring name;
        int image = -1;
        std::map<int, std::wstring> cells;
        // Counts SetCellText calls on this row, starting from 0 at AppendRow. It shows that a row
        // was left alone even where a rewrite would have put the same text back.
        int writes = 0;
    };
    // Selection and mark go with the rows, since their indices would otherwise point at rows that
    // no longer exist. The focused flag is kept.
    void DeleteAllRows() override {
        rows.clear();
        selected.clear();
        mark = -1;
    }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    void AppendRow(const std::wstring& name, int image) override {
        rows.push_back({name, image, {}, 0});
    }
    // at() throws for a row that was not appended. A row of -1 is caught too, because the cast
    // turns it into a huge index, so a wrong row fails the test instead of writing elsewhere.
    void SetCellText(int row, int column, const std::wstring& text) override {
        rows.at(static_cast<std::size_t>(row)).cells[column] = text;
        ++rows.at(static_cast<std::size_t>(row)).writes;
    }
    // A column without a cell reads as empty text. The lookup uses find because operator[] would
    // insert the missing cell and cannot be called on a const map.
    std::wstring CellText(int row, int column) const override {
        const Row& r = rows.at(static_cast<std::size_t>(row));
        if (column == 0) return r.name;
        const auto cell = r.cells.find(column);
        return cell == r.cells.end() ? std::wstring() : cell->second;
    }
    // The set hands its rows over in ascending order, so a selection staged as {3, 0} comes out as
    // 0, 3. The first element is therefore the topmost selected row, whatever order the test
    // wrote.
    std::vector<int> SelectedRows() const override { return {selected.begin(), selected.end()}; }
    int SelectionMark() const override { return mark; }
    void SelectOnly(int row) override {
        selected = {row};
        mark = row;
    }
    void Focus() override { focused = true; }

    std::vector<Row> rows;
    std::set<int> selected;
    int mark = -1;
    bool focused = false;
};

// Joins the list fake with records of what the rules ask of the page. The button calls are kept in
// order, so a test can tell no call at all from a call that passed false.
class FakeView : public IPrinterSettingsView {
  public:
    ISettingsList& List() override { return list; }
    WindowHandle PageWindow() const override { return kPage; }
    void EnableSettingsButton(bool enabled) override { button.push_back(enabled); }
    // The message queue is modelled as a mere count. A drain is counted even if nothing was
    // waiting, so drains tells how often the rules asked and queued tells what is left.
    void RemoveQueuedRequests() override {
        ++drains;
        queued = 0;
    }
    // Posting does not run the request. A test stands in for the message loop by calling
    // OnEditPrintSettings itself.
    void PostSettingsRequest() override { ++queued; }

    FakeSettingsList list;
    std::vector<bool> button;
    int drains = 0;
    int queued = 0;
};

// A viewer control that can be absent. Loading fails, the document check gives 0 and the dialog
// fails until CreateViewer has succeeded, and again after DestroyViewer.
class FakeViewer : public IDocumentViewer {
  public:
    // The attempt and the parent are recorded even when canCreate is false, so a refused creation
    // can still be seen by a test.
    bool CreateViewer(WindowHandle page) override {
        ++creates;
        parent = page;
        exists = canCreate;
        return exists;
    }
    bool HasViewer() const override { return exists; }
    void DestroyViewer() override {
        ++destroys;
        exists = false;
    }
    // A load without a viewer is refused before it is recorded, so loads holds just the paths that
    // reached an existing viewer.
    bool LoadDocument(const std::wstring& path) override {
        if (!exists) return false;
        loads.push_back(path);
        return true;
    }
    std::int32_t CheckDocument() override { return exists ? check : 0; }
    ViewerSections ReadSections() override { return {}; }
    // The handler runs inside the call, as a modal dialog would, and result is returned afterwards
    // whatever the handler did. A cancelled and a confirmed dialog both give kReturned by default,
    // so they differ in propsReceived and not in the return value.
    PrintSettingsCall ShowPrintSettings() override {
        if (!exists) return PrintSettingsCall::kFailed;
        ++dialogs;
        if (whileShown) whileShown();
        return result;
    }

    bool canCreate = true;
    bool exists = false;
    std::int32_t check = 1;
    PrintSettingsCall result = PrintSettingsCall::kReturned;
    // Left empty, it plays a user who cancels: the dialog returns with nothing stored and no flag
    // set.
    std::function<void()> whileShown;
    std::vector<std::wstring> loads;
    int creates = 0, destroys = 0, dialogs = 0;
    WindowHandle parent = 0;
};

// The application's record: a real holder over the fake shared memory.
class FakeRecordOwner : public ISharedRecordOwner {
  public:
    explicit FakeRecordOwner(FakeSharedMemory& memory) : memory_(memory) {}
    CSharedRecord* SharedRecord() override { return holder.get(); }
    // The counter goes up first, so the first record is named RECORD-1 and the next RECORD-2, and
    // no name comes back within a test. The holder stays in place without a check that opening
    // worked, so a non-null SharedRecord() does not promise that Record() has data.
    void PublishSharedRecord() override {
        ++publishes;
        holder = std::make_unique<CSharedRecord>(memory_);
        OpenSharedRecord(*holder, L"RECORD-" + std::to_wstring(publishes));
    }
    // A call without a holder returns before the count, so closes counts records that were there
    // to be closed. The leading :: is needed because this member hides the free function of the
    // same name.
    void CloseSharedRecord() override {
        if (!holder) return;
        ::CloseSharedRecord(*holder);
        holder.reset();
        ++closes;
    }
    std::unique_ptr<CSharedRecord> holder;
    int publishes = 0, closes = 0;

  private:
    FakeSharedMemory& memory_;
};

// A test fills the job and the fake disk with Add, brings the page up with ShowWithSelection and
// stages the user's answer with HostConfirms. OnEditPrintSettings then goes through the viewer's
// dialog, where the handler reads and answers the shared record, and the results are checked in
// the job entries and the list cells.
class PrinterSettingsRulesTest : public ::testing::Test {
  protected:
    PrinterSettingsRulesTest() {
        // The texts carry no leading blank, yet the expected messages have one between path and
        // text, so the blank has to come from the rules.
        strings.texts = {{IDS_DOCUMENT_MISSING, L"does not exist."},
                         {IDS_PRINT_SETTINGS_FAILED, L"could not be set up."}};
    }

    // An entry of the job; a document is also put on the fake disk.
    CBatchPrintProp& Add(const wchar_t* name, short copies = 1, bool onDisk = true) {
        CBatchPrintProp entry;
        SetString(entry.folder, kFolder.c_str());
        SetString(entry.fileName, name);
        SetString(entry.pageSize, L"A3");
        entry.sectionCount = 2;
        SetPrinterName(entry.common, L"SheafPlotter");
        entry.common.copies = copies;
        // The null test must come first, because appending a null pointer to a string is
        // undefined. A name such as Plans gets a file on the fake disk too, so being absent from
        // the disk is not what makes such a row a non-document.
        if (name != nullptr && onDisk) fakes.fileSystem.AddFile(kFolder + L"\\" + name);
        // Tests use the returned reference before the next Add and go through Entry(i) later, so
        // they do not depend on entries staying at one address as the job grows.
        return job.jobEntries.At(job.jobEntries.Append(entry));
    }
    CBatchPrintProp& Entry(std::size_t i) { return job.jobEntries.At(i); }

    // The host's dialog confirms choice: SetBatchPrintProp's work.
    void HostConfirms(const std::function<void(CommonPrintProperties&)>& choose) {
        // choose is captured by copy because the handler runs long after HostConfirms has
        // returned. A failing ASSERT leaves just this handler, so the request then carries on as
        // if cancelled.
        viewer.whileShown = [this, choose] {
            ASSERT_NE(record.holder, nullptr);
            const CBatchPrintProp* shared = record.holder->Record();
            ASSERT_NE(shared, nullptr);
            // Taken before choose runs, so it holds what the dialog started from and not what was
            // chosen.
            seenBySettings.push_back(shared->common.copies);
            // The answer carries common settings and nothing else. Rules that copied the whole
            // record into an entry would wipe its name, folder, page size A3 and section count 2.
            CBatchPrintProp answer;
            CopyFrom(answer.common, shared->common);
            choose(answer.common);
            record.holder->StoreAll(answer);
            propsReceived = true;
        };
    }

    // The order matters: OnInitDialog creates the viewer that a request needs, and OnShow selects
    // row 0, so the test's own selection has to be set last. The mark stays on row 0.
    void ShowWithSelection(std::set<int> rows) {
        rules.OnInitDialog();
        rules.OnShow();
        view.list.selected = std::move(rows);
    }

    // Declared first because record and rules are built over it. Members are built in this order
    // and destroyed in reverse, so rules, which uses the view, the viewer and the record, has to
    // follow them.
    FakePlatform fakes;
    CJobState job;
    wizard_test::MapStrings strings;
    std::wstring caption = L"Batch Print";
    FakeRecordOwner record{fakes.sharedMemory};
    // Shared by both sides: HostConfirms sets it as the host would on delivery, and the rules
    // reset it around a request.
    bool propsReceived = false;
    FakeView view;
    FakeViewer viewer;
    CPrinterSettingsRules rules{PrinterSettingsContext{job, strings, caption, fakes.messageBoxes,
                                                       fakes.fileSystem, record, propsReceived},
                                view, viewer};
    std::vector<int> seenBySettings;
};

TEST_F(PrinterSettingsRulesTest, ShowingThePageListsEveryEntryAndSelectsTheFirst) {
    Add(L"Tower.sheaf", 2);
    CBatchPrintProp& unnamed = Add(nullptr);
    FreeString(unnamed.fileName);
    Add(L"Plans");
    rules.OnInitDialog();
    view.list.rows.push_back({L"stale", 0, {}, 0});
    rules.OnShow();

    ASSERT_EQ(view.list.RowCount(), 3) << "the old rows went, and a nameless entry has its row";
    EXPECT_EQ(view.list.rows[0].name, L"Tower.sheaf");
    EXPECT_EQ(view.list.rows[0].image, kSheafDocumentImage);
    EXPECT_EQ(view.list.rows[1].name, L"");
    EXPECT_EQ(view.list.rows[1].image, kOtherEntryImage);
    EXPECT_EQ(view.list.rows[2].image, kOtherEntryImage);
    const auto summary = SettingsSummary(Entry(0));
    for (int column = 1; column <= 6; ++column)
        EXPECT_EQ(view.list.rows[0].cells[column], summary[static_cast<std::size_t>(column - 1)]);
    // The loop above would still pass if SettingsSummary changed the order of its texts. This
    // literal pins the number of copies to column 2.
    EXPECT_EQ(view.list.rows[0].cells[2], L"2");
    EXPECT_EQ(view.list.selected, std::set<int>{0});
    EXPECT_EQ(view.list.mark, 0);
    EXPECT_TRUE(view.list.focused);
    EXPECT_EQ(view.button, std::vector<bool>{true});
}

TEST_F(PrinterSettingsRulesTest, TheFirstRowSetsTheButtonAndAnEmptyJobLeavesIt) {
    rules.OnShow();
    EXPECT_TRUE(view.button.empty()) << "no rows, no change";
    Add(L"Plans");
    Add(L"Tower.sheaf");
    rules.OnShow();
    // A single call in all: the first show made none, and the second judged row 0, which is Plans,
    // although a document follows it.
    EXPECT_EQ(view.button, std::vector<bool>{false});
}

TEST_F(PrinterSettingsRulesTest, AClickEnablesTheButtonOnlyForDocumentsAlone) {
    Add(L"Tower.sheaf");
    Add(L"Bridge.SHEAFX");
    Add(L"Plans");
    Add(L"notes.txt");
    struct Case {
        std::set<int> selected;
        bool enabled;
    };
    // Rows 0 and 1 are documents, the second with the other extension in capitals. The last case
    // reaches the rules as 0, 3, so a document at the top must not hide the text file below it.
    const Case cases[] = {{{}, false},  {{0}, true},        {{0, 1}, true},
                          {{2}, false}, {{0, 1, 2}, false}, {{3, 0}, false}};
    rules.OnShow();
    for (const Case& c : cases) {
        view.list.selected = c.selected;
        view.button.clear();
        rules.OnListClick();
        EXPECT_EQ(view.button, std::vector<bool>{c.enabled}) << c.selected.size();
    }
}

TEST_F(PrinterSettingsRulesTest, DoubleClickingADocumentAsksForItsSettings) {
    Add(L"Tower.sheaf");
    Add(L"Plans");
    rules.OnShow();
    // Row 0, a document, stays selected throughout, so these refusals show that a double-click
    // goes by the mark and not by the selection.
    for (int mark : {1, -1, 7}) {
        view.list.mark = mark;
        rules.OnListDoubleClick();
    }
    EXPECT_EQ(view.queued, 0) << "a folder, no mark or a mark past the rows asks nothing";
    view.list.mark = 0;
    rules.OnListDoubleClick();
    EXPECT_EQ(view.queued, 1);
}

TEST_F(PrinterSettingsRulesTest, ConfirmedSettingsGoToEverySelectedRowThatDiffers) {
    Add(L"Tower.sheaf", 2);
    Add(L"Bridge.sheaf", 5);
    Add(L"Plans", 2);
    Add(L"Deck.sheaf", 2);
    // Row 1 already holds what is chosen.
    Entry(1).common.orientation = 1;
    SetPrinterName(Entry(1).common, L"SheafPDF");
    SetPaperName(Entry(1).common, L"A4");
    // Row 2 is no document but still receives the settings, because the request is judged by its
    // first selected row. Row 3 starts with the same 2 copies as row 0 and serves as the
    // unselected control.
    ShowWithSelection({0, 1, 2});
    HostConfirms([](CommonPrintProperties& c) {
        c.copies = 5;
        c.orientation = 1;
        SetPrinterName(c, L"SheafPDF");
        SetPaperName(c, L"A4");
    });
    // Showing the page has already written the cells, so the counts are taken here to leave just
    // the writes of the request to compare.
    const int writesOfRow1 = view.list.rows[1].writes;
    const int writesOfRow3 = view.list.rows[3].writes;

    rules.OnEditPrintSettings();

    EXPECT_EQ(viewer.loads, std::vector<std::wstring>{kFolder + L"\\Tower.sheaf"});
    EXPECT_EQ(seenBySettings, std::vector<int>{2}) << "the dialog started from the first row";
    EXPECT_EQ(record.publishes, 1) << "the record was made at first use";
    for (std::size_t i : {0u, 1u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Entry(i).common.copies, 5);
        ASSERT_NE(Entry(i).common.printerName, nullptr);
        EXPECT_STREQ(Entry(i).common.printerName, L"SheafPDF");
        EXPECT_EQ(view.list.rows[i].cells[2], L"5");
        EXPECT_EQ(view.list.rows[i].cells[6], L"Portrait");
    }
    EXPECT_EQ(view.list.rows[1].writes, writesOfRow1) << "an equal row is left alone";
    EXPECT_EQ(Entry(3).common.copies, 2) << "an unselected row keeps its settings";
    EXPECT_EQ(view.list.rows[3].writes, writesOfRow3);
    // Only settings travel.
    EXPECT_STREQ(Entry(2).fileName, L"Plans");
    EXPECT_STREQ(Entry(2).folder, kFolder.c_str());
    EXPECT_STREQ(Entry(2).pageSize, L"A3");
    EXPECT_EQ(Entry(2).sectionCount, 2);
    EXPECT_FALSE(propsReceived);
    EXPECT_FALSE(rules.busy());
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
}

TEST_F(PrinterSettingsRulesTest, PublishToPdfIsTakenAndShownLikeAnyPrinter) {
    Add(L"Tower.sheaf", 2);
    ShowWithSelection({0});
    HostConfirms([](CommonPrintProperties& c) {
        SetPrinterName(c, L"Publish to PDF");
        c.usePrinterName = true;
        SetPaperName(c, L"ARCH C");
        c.paperSize = 0;  // a paper without the platform's identifier
        c.paperSizeWidth = 4572;
        c.paperSizeHeight = 6096;
        c.orientation = 2;
    });
    rules.OnEditPrintSettings();
    const CommonPrintProperties& c = Entry(0).common;
    ASSERT_NE(c.printerName, nullptr);
    EXPECT_STREQ(c.printerName, L"Publish to PDF");
    EXPECT_EQ(c.paperSize, 0);
    EXPECT_EQ(c.paperSizeWidth, 4572);
    EXPECT_EQ(view.list.rows[0].cells[1], L"Publish to PDF");
    EXPECT_EQ(view.list.rows[0].cells[3], L"ARCH C");
    EXPECT_EQ(view.list.rows[0].cells[6], L"Landscape");

    // Asked again, the host's dialog starts from the destination.
    std::wstring startedOn;
    // This handler reads the record and sets no flag, so the second request ends as a cancel.
    viewer.whileShown = [&] {
        const wchar_t* name = record.holder->Record()->common.printerName;
        startedOn = name != nullptr ? name : L"(none)";
    };
    rules.OnEditPrintSettings();
    EXPECT_EQ(startedOn, L"Publish to PDF");
}

TEST_F(PrinterSettingsRulesTest, QueuedAndNestedRequestsAreHandledAsOne) {
    Add(L"Tower.sheaf", 2);
    ShowWithSelection({0});
    view.queued = 4;
    int nestedDrains = -1;
    HostConfirms([&](CommonPrintProperties& c) {
        c.copies = 9;
        // A request handled while the host's dialog runs, posted from inside it.
        view.PostSettingsRequest();
        rules.OnEditPrintSettings();
        // Sampled right after the nested call, while the dialog is still open, so drains that come
        // after the dialog are not in the number.
        nestedDrains = view.drains;
    });
    rules.OnEditPrintSettings();
    EXPECT_EQ(viewer.dialogs, 1) << "the nested request is dropped, not deferred";
    EXPECT_EQ(nestedDrains, 2);
    EXPECT_EQ(view.queued, 0);
    EXPECT_EQ(Entry(0).common.copies, 9);
    EXPECT_FALSE(rules.busy());

    // The next request runs again, on the document already open.
    rules.OnEditPrintSettings();
    EXPECT_EQ(viewer.dialogs, 2);
    EXPECT_EQ(viewer.loads.size(), 1u);
}

TEST_F(PrinterSettingsRulesTest, TheSameDocumentInAnotherCaseIsOpenedOnce) {
    Add(L"Tower.sheaf");
    ShowWithSelection({0});
    rules.OnEditPrintSettings();
    // Folder and name both change case, so each part of the path has to compare without regard to
    // it. The dialog count of 2 shows that the second request did run.
    SetString(Entry(0).folder, L"c:\\PLANS");
    SetString(Entry(0).fileName, L"TOWER.SHEAF");
    rules.OnEditPrintSettings();
    EXPECT_EQ(viewer.loads.size(), 1u);
    EXPECT_EQ(viewer.dialogs, 2);
}

TEST_F(PrinterSettingsRulesTest, AMissingDocumentIsReportedAndTheOpenOneStays) {
    Add(L"Tower.sheaf");
    Add(L"Gone.sheaf", 1, false);
    ShowWithSelection({0});
    rules.OnEditPrintSettings();
    view.list.selected = {1};
    HostConfirms([](CommonPrintProperties& c) { c.copies = 4; });
    rules.OnEditPrintSettings();

    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    const auto& box = fakes.messageBoxes.shown[0];
    EXPECT_EQ(box.text, kFolder + L"\\Gone.sheaf does not exist.");
    EXPECT_EQ(box.caption, caption);
    EXPECT_EQ(box.flags, mb::kOk | mb::kIconInformation);
    EXPECT_EQ(box.owner, kPage);
    EXPECT_EQ(rules.loadedPath(), kFolder + L"\\Tower.sheaf");
    EXPECT_EQ(viewer.dialogs, 1);
    EXPECT_EQ(Entry(1).common.copies, 1);
}

TEST_F(PrinterSettingsRulesTest, AnUnusableDocumentEndsTheRequestSilently) {
    Add(L"Tower.sheaf");
    ShowWithSelection({0});
    viewer.check = 0;
    rules.OnEditPrintSettings();
    EXPECT_EQ(viewer.loads.size(), 1u);
    EXPECT_EQ(viewer.dialogs, 0);
    // With no path remembered, a later request cannot take the rejected document for one that is
    // already open.
    EXPECT_TRUE(rules.loadedPath().empty());
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
}

TEST_F(PrinterSettingsRulesTest, RequestsWithoutADocumentToAskAboutDoNothing) {
    Add(L"Plans");
    CBatchPrintProp& noFolder = Add(L"Loose.sheaf");
    FreeString(noFolder.folder);
    Add(L"Tower.sheaf");
    rules.OnInitDialog();
    rules.OnShow();
    // Nothing selected, then a folder above a document, then a document name without a folder. In
    // the second case row 2 would be usable, but row 0 comes first and decides.
    for (std::set<int> selection : {std::set<int>{}, {0, 2}, {1}}) {
        view.list.selected = selection;
        rules.OnEditPrintSettings();
    }
    EXPECT_TRUE(viewer.loads.empty());
    EXPECT_EQ(viewer.dialogs, 0);
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
    EXPECT_FALSE(rules.busy());
}

TEST_F(PrinterSettingsRulesTest, CancellingTheHostsDialogChangesNothing) {
    Add(L"Tower.sheaf", 2);
    Add(L"Bridge.sheaf", 3);
    ShowWithSelection({0, 1});
    // A delivery left over from before this request must not count as a
    // confirmation: it would give the first row's settings to the second.
    propsReceived = true;
    rules.OnEditPrintSettings();
    EXPECT_EQ(viewer.dialogs, 1);
    EXPECT_EQ(Entry(1).common.copies, 3);
    EXPECT_EQ(view.list.rows[1].cells[2], L"3");
    EXPECT_FALSE(propsReceived);
}

TEST_F(PrinterSettingsRulesTest, AFailingDialogIsReportedAndChangesNothing) {
    Add(L"Tower.sheaf", 2);
    ShowWithSelection({0});
    HostConfirms([](CommonPrintProperties& c) { c.copies = 8; });
    // The handler still stores 8 copies and sets the flag before the call fails, so the failure
    // has to outweigh a delivery that did arrive.
    viewer.result = PrintSettingsCall::kFailed;
    rules.OnEditPrintSettings();
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text, kFolder + L"\\Tower.sheaf could not be set up.");
    EXPECT_EQ(Entry(0).common.copies, 2);
}

TEST_F(PrinterSettingsRulesTest, NoRecordOrNoViewerEndsWithTheFailureMessage) {
    // One thing fails at a time: first the record cannot be mapped while the viewer exists, then
    // the viewer cannot be created while mapping works.
    struct Case {
        const char* name;
        bool failMap;
        bool canCreate;
    };
    for (const Case& c :
         {Case{"record without a view", true, true}, Case{"no viewer control", false, false}}) {
        SCOPED_TRACE(c.name);
        PrinterSettingsRulesTest::TearDown();
        // Both cases share one fixture, so what the first left behind is undone by hand. Without
        // closing the record, for example, the second case would not have to make its own.
        job.jobEntries.RemoveAll();
        fakes.messageBoxes.shown.clear();
        record.CloseSharedRecord();
        viewer.dialogs = 0;
        viewer.loads.clear();
        rules.OnDestroy();
        fakes.sharedMemory.failMap = c.failMap;
        viewer.canCreate = c.canCreate;
        Add(L"Tower.sheaf", 2);
        Add(L"Bridge.sheaf", 3);
        ShowWithSelection({0, 1});
        HostConfirms([](CommonPrintProperties& cp) { cp.copies = 8; });
        // A stale delivery makes the check sharper: rules that went on after the failure would
        // give row 0's 2 copies to row 1, which must keep 3.
        propsReceived = true;

        rules.OnEditPrintSettings();
        ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
        EXPECT_EQ(fakes.messageBoxes.shown[0].text,
                  kFolder + L"\\Tower.sheaf could not be set up.");
        EXPECT_EQ(viewer.dialogs, 0);
        EXPECT_EQ(Entry(0).common.copies, 2);
        EXPECT_EQ(Entry(1).common.copies, 3);
        EXPECT_FALSE(rules.busy());
    }
}

TEST_F(PrinterSettingsRulesTest, TheRecordIsClosedWhenThePageIsSetUpAndDestroyed) {
    record.PublishSharedRecord();
    rules.OnInitDialog();
    EXPECT_EQ(record.holder, nullptr);
    EXPECT_EQ(viewer.creates, 1);
    EXPECT_EQ(viewer.parent, kPage);
    Add(L"Tower.sheaf");
    rules.OnShow();
    rules.OnEditPrintSettings();
    EXPECT_NE(record.holder, nullptr) << "made again at the first request";
    rules.OnDestroy();
    EXPECT_EQ(record.holder, nullptr);
    // OnInitDialog closed the record published by the test and OnDestroy the one made by the
    // request, 1 + 1 = 2.
    EXPECT_EQ(record.closes, 2);
    EXPECT_EQ(viewer.destroys, 1);
    EXPECT_EQ(fakes.sharedMemory.views, 0);
}

}  // namespace
