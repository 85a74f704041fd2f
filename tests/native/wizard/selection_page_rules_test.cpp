// The file selection page's rules over fakes: the list mirrors the job row
// for row, Add/Remove/Move with their button rules, the count and page size
// texts, and what the page tells the frame and the user.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/print_properties.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_message_boxes.h"
#include "settings/resource_ids.h"
#include "wizard/fake/fake_selection_page.h"
#include "wizard/selection_page_rules.h"
#include "wizard/wizard_messages.h"

namespace {

using Message = FakeSelectionPageWindow::FrameMessage;

// Short, distinct texts, so a test can spell out a whole composed message. An id outside the table
// gives an empty string, which shows up as a gap in the compared text.
class Strings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned id) override {
        static const std::map<unsigned, std::wstring> texts{
            {IDS_DOCUMENT_MISSING, L"does not exist."},
            {IDS_UNIT_DOCUMENTS, L"documents"},
            {IDS_UNIT_SHEETS, L"sheets"},
            {IDS_PAPER_NO_UNITS, L"no units"},
            {IDS_MIXED_SHEET_SIZES, L"mixed"},
            {IDS_UNIT_INCHES, L"in"},
            {IDS_UNIT_MILLIMETERS, L"mm"},
            {IDS_UNIT_CENTIMETERS, L"cm"},
            {IDS_NOT_ADDED_HEADING, L"Not added:"},
            {IDS_NOT_ADDED_UNREADABLE, L"cannot be opened"},
            {IDS_NOT_ADDED_NO_SHEETS, L"has no sheets"},
            {IDS_VIEWER_UNAVAILABLE, L"no viewer"},
        };
        auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
};

// Builds an entry for direct appending to the job, past the checks of an Add: the count is taken
// as given and the name may be null.
CBatchPrintProp Entry(const wchar_t* name, const wchar_t* folder, std::int32_t count = 0) {
    CBatchPrintProp entry;
    SetString(entry.fileName, name);
    SetString(entry.folder, folder);
    entry.sectionCount = count;
    return entry;
}

// A test stages tree candidates and calls OnAdd. The rules look the files up in the file system
// fake, read their sheets through the viewer fake and put the result into the job and the list
// together. What followed is then read from the job, the list rows, the buttons, the message boxes
// and the messages sent to the frame.
class SelectionPageRulesTest : public ::testing::Test {
  protected:
    SelectionPageRulesTest() {
        SetPrinterName(defaults, L"SheafPDF");
        defaults.orientation = 1;
        // Stands for the control's notification, which brings selection changes back to the rules
        // and so to the buttons. Capturing rules is fine although it is declared after list,
        // because the constructor body runs once all members exist.
        list.onItemChanged = [this](int row) { rules.OnListItemChanged(row); };
        fs.AddFolder(L"C:\\Plans");
        fs.AddFolder(L"C:\\Empty");
        // Three documents with different counts and units: 3 sheets in millimetres (units 1), 1 in
        // inches (units 0) and 2 in centimetres (units 2).
        AddDocument(L"C:\\Plans\\a.sheaf", FakeDocumentViewer::Sheets(3, 210, 297, 1));
        AddDocument(L"C:\\Plans\\b.sheaf", FakeDocumentViewer::Sheets(1, 8.5, 11, 0));
        AddDocument(L"C:\\Plans\\c.sheafx", FakeDocumentViewer::Sheets(2, 42, 59.4, 2));
    }

    // A document has to be known twice, to the file system for its existence and to the viewer for
    // its sheets. Leaving out the second half gives a file that exists but cannot be read.
    void AddDocument(const std::wstring& path, ViewerSections sections) {
        fs.AddFile(path);
        viewer.AddDocument(path, std::move(sections));
    }
    // Stages what the tree would report as selected. An empty optional is a selected node that
    // offers no entry.
    void Select(std::vector<std::optional<EntryCandidate>> candidates) {
        tree.selected = std::move(candidates);
    }
    void AddNow(std::vector<std::optional<EntryCandidate>> candidates) {
        Select(std::move(candidates));
        rules.OnAdd();
    }
    // Names in job order, ready to compare with list.Column(0). A null name becomes empty text,
    // because building a string from a null pointer is undefined.
    std::vector<std::wstring> JobNames() {
        std::vector<std::wstring> names;
        for (const CBatchPrintProp& e : job.jobEntries)
            names.push_back(e.fileName ? e.fileName : L"");
        return names;
    }
    // Looks for the message anywhere among those recorded, for tests where its position does not
    // matter. Where order or the absence of others counts, tests compare the whole vector instead.
    bool Sent(unsigned message, std::intptr_t lParam) {
        for (const Message& m : window.frameMessages)
            if (m == Message{message, lParam}) return true;
        return false;
    }

    FakeFileSystem fs;
    Strings strings;
    FakeMessageBoxes boxes;
    CJobState job;
    CommonPrintProperties defaults;
    std::wstring caption = L"Batch Print";
    FakeDocumentViewer viewer;
    FakeJobList list;
    FakeTreeSelection tree;
    FakeSelectionPageWindow window;
    FakeButtons buttons;
    // Declared last because it is built over the fakes, the job and the caption above, which must
    // exist before it and outlive it.
    CSelectionPageRules rules{
        SelectionPageContext{job, defaults, strings, caption, fs, boxes, viewer}, window, list,
        tree, buttons};
};

TEST_F(SelectionPageRulesTest, InitialisationDisablesTheButtonsAndEmptiesAJobWithoutAFile) {
    // The job has no jobFilePath, and that is why the entry is dropped. Tests that want entries to
    // survive a rebuild set the path first.
    job.jobEntries.Append(Entry(L"old.sheaf", L"C:\\Plans"));
    rules.OnInitDialog(true);
    for (int id : {IDC_ADD, IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN})
        EXPECT_FALSE(buttons.Enabled(id)) << id;
    EXPECT_TRUE(job.jobEntries.Empty());
    EXPECT_EQ(list.RowCount(), 0);
    // The page is not shown yet: the start page's Next is left alone.
    EXPECT_TRUE(window.frameMessages.empty());
}

TEST_F(SelectionPageRulesTest, AFolderAndADocumentInsideItMakeTwoEntriesWithTheirRows) {
    rules.OnInitDialog(true);
    // A file that is no document: the folder's count has to stay at a.sheaf, b.sheaf and c.sheafx,
    // which makes 3.
    fs.AddFile(L"C:\\Plans\\notes.txt");
    AddNow({EntryCandidate{L"Plans", L"C:"}, EntryCandidate{L"a.sheaf", L"C:\\Plans"}});

    ASSERT_EQ(JobNames(), (std::vector<std::wstring>{L"Plans", L"a.sheaf"}));
    const CBatchPrintProp& folder = job.jobEntries.At(0);
    const CBatchPrintProp& document = job.jobEntries.At(1);
    EXPECT_EQ(folder.sectionCount, 3);  // its documents, the .sheafx one included
    EXPECT_EQ(document.sectionCount, 3);
    EXPECT_STREQ(document.pageSize, L"210.0 x 297.0 mm");
    // Every new entry takes the module's defaults.
    EXPECT_STREQ(document.common.printerName, L"SheafPDF");
    EXPECT_EQ(document.common.orientation, 1);

    ASSERT_EQ(list.RowCount(), 2);
    // The cells are name, page size, count and folder. A folder entry has no page size, and the
    // bare drive C: is shown with a backslash while C:\Plans is shown as stored.
    EXPECT_EQ(list.rows[0].cells,
              (std::array<std::wstring, 4>{L"Plans", L"", L"3 documents", L"C:\\"}));
    EXPECT_EQ(list.rows[1].cells, (std::array<std::wstring, 4>{L"a.sheaf", L"210.0 x 297.0 mm",
                                                               L"3 sheets", L"C:\\Plans"}));
    EXPECT_EQ(list.rows[0].image, CSelectionPageRules::kImageFolderEntry);
    EXPECT_EQ(list.rows[1].image, CSelectionPageRules::kImageDocumentEntry);
    // The last new row is the marked, selected and focused one.
    EXPECT_EQ(list.mark, 1);
    EXPECT_EQ(list.SelectedRow(), 1);
    EXPECT_TRUE(list.rows[1].focused);

    // Comparing the whole vector fixes the order: navigation is locked before the work and
    // unlocked after it, and Next is enabled last, once the job has entries.
    EXPECT_EQ(window.frameMessages,
              (std::vector<Message>{
                  {UM_LOCK_NAVIGATION, 0}, {UM_UNLOCK_NAVIGATION, 0}, {UM_ENABLE_NEXT, 1}}));
    EXPECT_TRUE(window.treeEnabled);
    EXPECT_EQ(tree.deselections, 1);
    // A depth of 0 means that the wait cursor that was begun was also ended.
    EXPECT_EQ(window.waitDepth, 0);
    EXPECT_EQ(window.waitCursors, 1);  // one document opened
    EXPECT_TRUE(boxes.shown.empty());
    // Selecting the last row of two: Remove and Move up.
    EXPECT_TRUE(buttons.Enabled(IDC_REMOVE));
    EXPECT_TRUE(buttons.Enabled(IDC_MOVE_UP));
    EXPECT_FALSE(buttons.Enabled(IDC_MOVE_DOWN));
    EXPECT_FALSE(buttons.Enabled(IDC_ADD));
}

TEST_F(SelectionPageRulesTest, ADocumentReachedTwiceIgnoringCaseIsOneEntry) {
    rules.OnInitDialog(true);
    AddNow({EntryCandidate{L"a.sheaf", L"C:\\Plans"}, EntryCandidate{L"A.SHEAF", L"c:\\plans"}});
    EXPECT_EQ(JobNames(), std::vector<std::wstring>{L"a.sheaf"});
    // One load for two candidates: the second spelling is recognised as a duplicate before the
    // viewer is asked to open it.
    EXPECT_EQ(viewer.loads, 1);

    // Once added, the node is no candidate any more; another one is.
    Select({EntryCandidate{L"a.Sheaf", L"C:\\PLANS"}});
    EXPECT_FALSE(rules.CanAddSelection());
    // One new candidate among the selected nodes is enough. The duplicate and the node without an
    // entry do not hold it back.
    Select({EntryCandidate{L"a.Sheaf", L"C:\\PLANS"}, std::nullopt,
            EntryCandidate{L"b.sheaf", L"C:\\Plans"}});
    EXPECT_TRUE(rules.CanAddSelection());
    // The same name in another folder is another entry.
    Select({EntryCandidate{L"a.sheaf", L"C:\\Plans\\Old"}});
    EXPECT_TRUE(rules.CanAddSelection());
    rules.OnTreeSelectionChanged();
    EXPECT_TRUE(buttons.Enabled(IDC_ADD));
}

TEST_F(SelectionPageRulesTest, EntriesAreTheSameIgnoringTheCaseOfEveryAlphabet) {
    struct Case {
        const char* what;
        EntryCandidate first;
        EntryCandidate second;
        bool oneEntry;
    };
    // The first four pairs differ in letter case alone, in name and mostly in folder. The last
    // three must stay apart: sharp s against SS even differs in length, 12 characters against 13,
    // and the final sigma and the ordinary one are both small letters.
    const Case cases[] = {
        {"umlauts",
         {L"\u00C4rger.sheaf", L"C:\\Pl\u00E4ne"},
         {L"\u00E4rger.sheaf", L"C:\\PL\u00C4NE"},
         true},
        {"Latin Extended",
         {L"\u0141\u00F3d\u017A.sheaf", L"C:\\Plans"},
         {L"\u0142\u00D3D\u0179.SHEAF", L"C:\\Plans"},
         true},
        {"Greek",
         {L"\u03A3\u03C7\u03AD\u03B4\u03B9\u03BF.sheaf", L"C:\\\u0388\u03C1\u03B3\u03B1"},
         {L"\u03C3\u03C7\u0388\u0394\u0399\u039F.sheaf", L"C:\\\u0388\u03A1\u0393\u0391"},
         true},
        {"Cyrillic",
         {L"\u041F\u043B\u0430\u043D.sheaf", L"C:\\\u0427\u0435\u0440\u0442\u0435\u0436\u0438"},
         {L"\u043F\u041B\u0410\u041D.sheaf", L"C:\\\u0427\u0415\u0420\u0422\u0415\u0416\u0418"},
         true},
        {"dotless i", {L"Liste.sheaf", L"C:\\Plans"}, {L"l\u0131ste.sheaf", L"C:\\Plans"}, false},
        {"sharp s", {L"Stra\u00DFe.sheaf", L"C:\\Plans"}, {L"STRASSE.sheaf", L"C:\\Plans"}, false},
        {"final sigma",
         {L"\u03BF\u03B4\u03CC\u03C2.sheaf", L"C:\\Plans"},
         {L"\u03BF\u03B4\u03CC\u03C3.sheaf", L"C:\\Plans"},
         false},
    };
    rules.OnInitDialog(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both spellings are registered, so a second candidate that does not become an entry was
        // turned down as a duplicate and not because its file was missing.
        for (const EntryCandidate& candidate : {c.first, c.second})
            AddDocument(candidate.folder + L"\\" + candidate.name,
                        FakeDocumentViewer::Sheets(1, 210, 297, 1));
        rules.RefreshJobList();  // a job without a file: emptied
        AddNow({c.first, c.second});
        EXPECT_EQ(job.jobEntries.Size(), c.oneEntry ? 1u : 2u);
        EXPECT_EQ(list.RowCount(), static_cast<int>(job.jobEntries.Size()));
        // Once in the job, neither spelling can be added again.
        Select({c.first, c.second});
        EXPECT_FALSE(rules.CanAddSelection());
    }
}

TEST_F(SelectionPageRulesTest, PageSizeTexts) {
    struct Case {
        const char* what;
        ViewerSections sections;
        std::wstring expected;
    };
    // The last extra papers count as extra sheets and not as ordinary ones: two papers with extra
    // 1 give count 1 and extraCount 1, while both sections are listed.
    auto withPaper = [](std::vector<std::optional<ViewerPaper>> papers, int extra = 0) {
        ViewerSections s;
        s.read = true;
        s.count = static_cast<int>(papers.size()) - extra;
        s.extraCount = extra;
        for (std::size_t i = 0; i < papers.size(); ++i)
            s.sections.push_back(ViewerSection{static_cast<int>(i + 1), papers[i]});
        return s;
    };
    const ViewerPaper a4{210, 297, 1};
    // The expected texts carry one rounded decimal, so 8.54 x 11.06 becomes 8.5 x 11.1. The first
    // section with a usable paper is the reference for the others: an absent paper or one of width
    // 0 is passed over, and its units do not count either.
    const std::vector<Case> cases{
        {"same size in mm", FakeDocumentViewer::Sheets(4, 210, 297, 1), L"210.0 x 297.0 mm"},
        {"inches, one decimal", FakeDocumentViewer::Sheets(1, 8.54, 11.06, 0), L"8.5 x 11.1 in"},
        {"centimetres", FakeDocumentViewer::Sheets(1, 42, 59.4, 2), L"42.0 x 59.4 cm"},
        {"no units", FakeDocumentViewer::Sheets(2, 100, 100, -1), L"no units"},
        {"unknown units code", FakeDocumentViewer::Sheets(1, 1, 1, 7), L""},
        {"one sheet of another size", withPaper({a4, a4, ViewerPaper{297, 420, 1}}), L"mixed"},
        {"other width only", withPaper({a4, ViewerPaper{211, 297, 1}}), L"mixed"},
        {"sections without paper before the reference",
         withPaper({std::nullopt, ViewerPaper{0, 297, 2}, a4, a4}), L"210.0 x 297.0 mm"},
        {"no paper at all", withPaper({std::nullopt, std::nullopt}), L"no units"},
        {"extra sheets count", withPaper({a4, ViewerPaper{1, 2, 1}}, 1), L"mixed"},
    };
    rules.OnInitDialog(true);
    for (const Case& c : cases) {
        EXPECT_EQ(rules.PageSizeText(c.sections, c.sections.SheetCount()), c.expected) << c.what;
    }
    // Only sections 1 to the sheet count are looked at.
    ViewerSections beyond = withPaper({a4, ViewerPaper{1, 1, 1}});
    // The second argument sets the limit. With 1, the 1 x 1 paper of section 2 stays out of the
    // comparison; with 2, the two sizes would give the mixed text.
    EXPECT_EQ(rules.PageSizeText(beyond, 1), L"210.0 x 297.0 mm");
}

TEST_F(SelectionPageRulesTest, DocumentsThatCannotBeAddedAreReportedOnceAfterTheAdd) {
    rules.OnInitDialog(true);
    // The viewer can read this one, but it has no sheets, which is a different reason for refusal
    // from the unreadable file below.
    AddDocument(L"C:\\Plans\\empty.sheaf", FakeDocumentViewer::Sheets(0, 0, 0, 1));
    fs.AddFile(L"C:\\Plans\\broken.sheaf");  // the viewer cannot read it
    AddNow(
        {EntryCandidate{L"gone.sheaf", L"C:\\Plans"}, EntryCandidate{L"empty.sheaf", L"C:\\Plans"},
         EntryCandidate{L"broken.sheaf", L"C:\\Plans"}, EntryCandidate{L"b.sheaf", L"C:\\Plans"}});

    // The three refused documents come before b.sheaf, so a refusal must not end the Add for the
    // candidates that follow.
    EXPECT_EQ(JobNames(), std::vector<std::wstring>{L"b.sheaf"});
    ASSERT_EQ(boxes.shown.size(), 2u);
    // The missing document is told at once, as it is met.
    EXPECT_EQ(boxes.shown[0].text, L"C:\\Plans\\gone.sheaf does not exist.");
    EXPECT_EQ(boxes.shown[0].flags, mb::kOk | mb::kIconInformation);
    EXPECT_EQ(boxes.shown[0].caption, caption);
    EXPECT_EQ(boxes.shown[0].owner, FakeSelectionPageWindow::kPage);
    // The others in one message after the command, with the reason.
    EXPECT_EQ(boxes.shown[1].text,
              L"Not added:\nC:\\Plans\\empty.sheaf: has no sheets\n"
              L"C:\\Plans\\broken.sheaf: cannot be opened");
    EXPECT_EQ(list.RowCount(), 1);
    EXPECT_TRUE(Sent(UM_ENABLE_NEXT, 1));

    // A later Add that adds everything says nothing.
    AddNow({EntryCandidate{L"a.sheaf", L"C:\\Plans"}});
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(SelectionPageRulesTest, WithoutAViewerDocumentsAreRefusedWithOneNoticeAndFoldersStillAdd) {
    viewer.created = false;
    // The argument agrees with viewer.created: the page is told at the start that it has no
    // viewer.
    rules.OnInitDialog(false);
    // The refused document comes first, so the folder shows that the Add goes on. A folder's
    // documents are counted on disk, without opening them.
    AddNow({EntryCandidate{L"a.sheaf", L"C:\\Plans"}, EntryCandidate{L"Plans", L"C:"}});
    AddNow({EntryCandidate{L"b.sheaf", L"C:\\Plans"}});

    EXPECT_EQ(JobNames(), std::vector<std::wstring>{L"Plans"});
    std::vector<std::wstring> texts;
    for (const auto& box : boxes.shown) texts.push_back(box.text);
    // Two Adds give three messages: the general notice once, ahead of the others, and then one
    // list of refused documents for each Add.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"no viewer",
                                                L"Not added:\nC:\\Plans\\a.sheaf: "
                                                L"cannot be opened",
                                                L"Not added:\nC:\\Plans\\b.sheaf: cannot be "
                                                L"opened"}));
}

TEST_F(SelectionPageRulesTest, AnEmptyFolderShowsZeroAfterAddAndAnEmptyCellAfterARebuild) {
    rules.OnInitDialog(true);
    AddNow({EntryCandidate{L"Empty", L"C:"}});
    EXPECT_EQ(list.CellText(0, 2), L"0 documents");

    // Without a path the rebuild would empty the job and there would be no row left to look at.
    job.jobFilePath = L"C:\\Jobs\\job.bpj";
    rules.RefreshJobList();
    EXPECT_EQ(list.CellText(0, 2), L"");
    // A rebuild recounts a folder entry.
    fs.AddFile(L"C:\\Empty\\new.sheaf");
    rules.RefreshJobList();
    // The unit text follows the number unchanged, so a count of one reads "1 documents" too.
    EXPECT_EQ(list.CellText(0, 2), L"1 documents");
    // The recount is stored in the entry as well, so job and list agree on it.
    EXPECT_EQ(job.jobEntries.At(0).sectionCount, 1);
}

TEST_F(SelectionPageRulesTest, TheListMirrorsTheJobRowForRowAnEntryWithoutANameIncluded) {
    rules.OnInitDialog(true);
    // Next is reported to the frame while the page is shown, so the message expected below depends
    // on this flag.
    window.shown = true;
    job.jobFilePath = L"C:\\Jobs\\job.bpj";
    job.jobEntries.Append(Entry(L"a.sheaf", L"C:\\Plans", 3));
    // Without a name the entry is no document, so its count of 2 is shown in documents and not in
    // sheets.
    job.jobEntries.Append(Entry(nullptr, L"C:\\Plans", 2));
    job.jobEntries.Append(Entry(L"b.sheaf", L"D:", 1));
    window.frameMessages.clear();
    rules.RefreshJobList();

    ASSERT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Column(0), (std::vector<std::wstring>{L"a.sheaf", L"", L"b.sheaf"}));
    EXPECT_EQ(list.Column(3), (std::vector<std::wstring>{L"C:\\Plans", L"C:\\Plans", L"D:\\"}));
    EXPECT_EQ(list.Column(2),
              (std::vector<std::wstring>{L"3 sheets", L"2 documents", L"1 sheets"}));
    EXPECT_EQ(list.mark, 0);
    EXPECT_EQ(list.SelectedRow(), 0);
    EXPECT_TRUE(Sent(UM_ENABLE_NEXT, 1));

    // Removing the nameless row removes the nameless entry.
    list.SelectOnly(1);
    // If the list had skipped the nameless entry, row 1 would stand for b.sheaf and the wrong
    // entry would go. Here the row number is the entry's index.
    rules.OnRemove();
    EXPECT_EQ(JobNames(), (std::vector<std::wstring>{L"a.sheaf", L"b.sheaf"}));
    EXPECT_EQ(list.Column(0), JobNames());
}

TEST_F(SelectionPageRulesTest, ALoadThatEmptiesTheJobEmptiesTheListAndDisablesNext) {
    rules.OnInitDialog(true);
    AddNow({EntryCandidate{L"a.sheaf", L"C:\\Plans"}, EntryCandidate{L"b.sheaf", L"C:\\Plans"}});
    window.shown = true;
    // The job file read had no entries: the job is empty and named.
    job.jobEntries.RemoveAll();
    // The path is set although there are no entries, so this is a loaded job that happens to be
    // empty and not a new one.
    job.jobFilePath = L"C:\\Jobs\\empty.bpj";
    window.frameMessages.clear();
    rules.RefreshJobList();

    EXPECT_EQ(list.RowCount(), 0);
    // One message and no more: a rebuild of an empty list tells the frame once that Next is off.
    EXPECT_EQ(window.frameMessages, (std::vector<Message>{{UM_ENABLE_NEXT, 0}}));
    for (int id : {IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN}) EXPECT_FALSE(buttons.Enabled(id));
    // Nothing is left to remove or move.
    rules.OnRemove();
    rules.OnMoveUp();
    rules.OnMoveDown();
    EXPECT_TRUE(job.jobEntries.Empty());
    // And the old entries are no duplicates any more.
    Select({EntryCandidate{L"a.sheaf", L"C:\\Plans"}});
    EXPECT_TRUE(rules.CanAddSelection());
}

TEST_F(SelectionPageRulesTest, RemoveKeepsListAndJobTogetherAndFollowsWithSelectionAndButtons) {
    rules.OnInitDialog(true);
    AddNow({EntryCandidate{L"a.sheaf", L"C:\\Plans"}, EntryCandidate{L"b.sheaf", L"C:\\Plans"},
            EntryCandidate{L"c.sheafx", L"C:\\Plans"}});
    // Removing the last of several selects the new last row.
    rules.OnRemove();
    EXPECT_EQ(JobNames(), (std::vector<std::wstring>{L"a.sheaf", L"b.sheaf"}));
    EXPECT_EQ(list.SelectedRow(), 1);
    // A removed entry may be added again: Add follows.
    Select({EntryCandidate{L"c.sheafx", L"C:\\Plans"}});
    // Staging the tree selection changes no button by itself. Add is expected to come on through
    // OnRemove, which has to look at the candidates again.
    list.SelectOnly(0);
    rules.OnRemove();
    EXPECT_TRUE(buttons.Enabled(IDC_ADD));
    EXPECT_EQ(JobNames(), std::vector<std::wstring>{L"b.sheaf"});
    // Removing row 0 of two moves b.sheaf up, and the selection stays at index 0, now on that row.
    EXPECT_EQ(list.SelectedRow(), 0);

    window.frameMessages.clear();
    list.SelectOnly(0);
    rules.OnRemove();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_TRUE(job.jobEntries.Empty());
    for (int id : {IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN}) EXPECT_FALSE(buttons.Enabled(id));
    EXPECT_EQ(window.frameMessages, (std::vector<Message>{{UM_ENABLE_NEXT, 0}}));

    // Without a selection mark nothing happens.
    rules.OnRemove();
    // Still the one message from the removal before, so the call on an empty list did not report
    // to the frame again.
    EXPECT_EQ(window.frameMessages.size(), 1u);
}

TEST_F(SelectionPageRulesTest, MovingExchangesRowsAndEntriesAndStopsAtTheEnds) {
    rules.OnInitDialog(true);
    AddNow({EntryCandidate{L"Plans", L"C:"}, EntryCandidate{L"a.sheaf", L"C:\\Plans"},
            EntryCandidate{L"b.sheaf", L"C:\\Plans"}});
    // A value no other entry has. It shows whether a move carries the whole entry along or just
    // the parts visible in the list.
    job.jobEntries.At(1).common.copies = 9;

    list.SelectOnly(1);
    rules.OnMoveUp();
    EXPECT_EQ(JobNames(), (std::vector<std::wstring>{L"a.sheaf", L"Plans", L"b.sheaf"}));
    EXPECT_EQ(list.Column(0), JobNames());
    EXPECT_EQ(list.Column(2),
              (std::vector<std::wstring>{L"3 sheets", L"3 documents", L"1 sheets"}));
    EXPECT_EQ(list.rows[0].image, CSelectionPageRules::kImageDocumentEntry);
    EXPECT_EQ(list.rows[1].image, CSelectionPageRules::kImageFolderEntry);
    EXPECT_EQ(job.jobEntries.At(0).common.copies, 9);  // the whole entry moved
    EXPECT_EQ(list.mark, 0);
    // Row 0 selected: Move up off, Move down on.
    EXPECT_FALSE(buttons.Enabled(IDC_MOVE_UP));
    EXPECT_TRUE(buttons.Enabled(IDC_MOVE_DOWN));

    // The number of focus requests so far, so the check below sees what the refused move adds.
    const int focus = list.focusRequests;
    rules.OnMoveUp();  // first row: only the focus
    EXPECT_EQ(JobNames(), (std::vector<std::wstring>{L"a.sheaf", L"Plans", L"b.sheaf"}));
    EXPECT_EQ(list.focusRequests, focus + 1);

    // Two moves work in a row because the selection follows the moved row: a.sheaf goes from 0 to
    // 1 and then to 2, giving Plans, a, b and then Plans, b, a.
    rules.OnMoveDown();
    rules.OnMoveDown();
    EXPECT_EQ(JobNames(), (std::vector<std::wstring>{L"Plans", L"b.sheaf", L"a.sheaf"}));
    EXPECT_EQ(list.Column(0), JobNames());
    EXPECT_EQ(list.mark, 2);
    rules.OnMoveDown();  // last row: nothing moves
    EXPECT_EQ(JobNames(), (std::vector<std::wstring>{L"Plans", L"b.sheaf", L"a.sheaf"}));
    // A moved entry is still known as a duplicate.
    Select({EntryCandidate{L"A.sheaf", L"C:\\Plans"}});
    EXPECT_FALSE(rules.CanAddSelection());
}

TEST_F(SelectionPageRulesTest, ListButtonRules) {
    struct Case {
        int rows;
        // An index into the rows. With a single row, index 0 is both first and last, and the
        // expected values show that Move up and Move down are then left as they were.
        int selected;  // -1: none
        bool remove, up, down;
    };
    // Move up and Move down start enabled, to show which rules leave them.
    const std::vector<Case> cases{
        {3, -1, false, false, false}, {1, 0, true, true, true}, {3, 0, true, false, true},
        {3, 2, true, true, false},    {3, 1, true, true, true},
    };
    for (const Case& c : cases) {
        // The rows are put in directly while the job stays empty, so the button rules are shown to
        // depend on the list alone.
        list.rows.assign(static_cast<std::size_t>(c.rows), FakeJobList::Row{});
        if (c.selected >= 0) list.rows[static_cast<std::size_t>(c.selected)].selected = true;
        for (int id : {IDC_REMOVE, IDC_MOVE_UP, IDC_MOVE_DOWN}) buttons.SetEnabled(id, true);
        if (c.selected < 0) buttons.SetEnabled(IDC_REMOVE, true);
        // A notification names a row even when it reports a deselection, so row 0 is passed
        // although nothing is selected. The rules have to look at the list's selection and not at
        // this number.
        rules.OnListItemChanged(c.selected < 0 ? 0 : c.selected);
        EXPECT_EQ(buttons.Enabled(IDC_REMOVE), c.remove) << c.rows << " " << c.selected;
        EXPECT_EQ(buttons.Enabled(IDC_MOVE_UP), c.up) << c.rows << " " << c.selected;
        EXPECT_EQ(buttons.Enabled(IDC_MOVE_DOWN), c.down) << c.rows << " " << c.selected;
    }
}

TEST_F(SelectionPageRulesTest, ShowingAndHidingThePageTellsTheFrame) {
    rules.OnInitDialog(true);
    rules.OnShowWindow(true);
    // The job is empty, so showing the page switches Next off.
    EXPECT_EQ(window.frameMessages, (std::vector<Message>{{UM_ENABLE_NEXT, 0}}));
    EXPECT_EQ(window.treeFocusRequests, 1);
    rules.OnShowWindow(false);
    // Next is a button of the frame, so hiding the page switches it on again. Otherwise the page
    // shown instead would start with it disabled.
    EXPECT_EQ(window.frameMessages.back(), (Message{UM_ENABLE_NEXT, 1}));

    AddNow({EntryCandidate{L"a.sheaf", L"C:\\Plans"}});
    window.frameMessages.clear();
    rules.OnShowWindow(true);
    // With an entry in the job, Next is already on and showing the page has nothing to report.
    EXPECT_TRUE(window.frameMessages.empty());
}

TEST_F(SelectionPageRulesTest, TheMissingFilesNoticeIsShownAtMostOnce) {
    rules.OnInitDialog(true);
    // Flag and report are staged by hand, in the state a job with missing files would bring.
    // Showing the notice is expected to clear the flag.
    job.missingFilesPending = true;
    job.missingFilesReport = L"1: C:\\Plans\\gone.sheaf";
    rules.OnShowMissingFiles();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, job.missingFilesReport);
    EXPECT_EQ(boxes.shown[0].caption, caption);
    EXPECT_FALSE(job.missingFilesPending);

    job.missingFilesPending = true;
    rules.OnShowMissingFiles();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(job.missingFilesPending);  // later messages leave it alone
}

TEST_F(SelectionPageRulesTest, ANestedAddIsIgnored) {
    rules.OnInitDialog(true);
    // The viewer dispatches a message that asks for another entry meanwhile.
    class NestingViewer : public FakeDocumentViewer {
      public:
        // The nested request runs before the base class loads, so it arrives while the outer
        // AddJobEntry is still at work on its document.
        bool LoadDocument(const std::wstring& path) override {
            if (nested) nested();
            return FakeDocumentViewer::LoadDocument(path);
        }
        std::function<void()> nested;
    };
    NestingViewer nesting;
    // The documents are copied, so the nesting viewer can read the same files as the fixture's
    // viewer.
    nesting.documents = viewer.documents;
    // A second rules object is needed because the viewer is fixed at construction. It shares the
    // job, the list and the buttons with the fixture's own, and list.onItemChanged still goes to
    // the fixture's rules.
    CSelectionPageRules nestingRules{
        SelectionPageContext{job, defaults, strings, caption, fs, boxes, nesting}, window, list,
        tree, buttons};
    // Starts as true, so the false expected below can come from the refused call and not from a
    // callback that did not run.
    bool nestedResult = true;
    nesting.nested = [&] {
        EXPECT_TRUE(nestingRules.adding());
        // The folder exists on the fake disk and is not in the job, so the call is refused for its
        // timing and not for its content.
        nestedResult = nestingRules.AddJobEntry(L"Plans", L"C:");
    };
    EXPECT_TRUE(nestingRules.AddJobEntry(L"a.sheaf", L"C:\\Plans"));
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(nestingRules.adding());
    // The outer entry is added once and the folder is not made up for afterwards, so the nested
    // request is dropped and not postponed.
    EXPECT_EQ(JobNames(), std::vector<std::wstring>{L"a.sheaf"});
}

}  // namespace
