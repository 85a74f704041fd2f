// Fakes of what the file selection page's rules drive: a job list with the
// selection behaviour of a single-selection report list (announcing each
// selection change as the real one does), the tree's selection as scripted
// candidates, the page window, the buttons, and a viewer control that opens
// documents from a table.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/fake/fake_text.h"
#include "viewer/document_viewer.h"
#include "wizard/button_set.h"
#include "wizard/selection_page_view.h"

// Keeps its rows in a public vector that tests can fill and inspect directly. Selection changes
// made through SelectOnly and SelectRow are announced by onItemChanged; adding, deleting and
// clearing rows announce nothing.
class FakeJobList : public IJobListView {
  public:
    struct Row {
        std::array<std::wstring, kColumns> cells;
        int image = -1;
        bool selected = false;
        bool focused = false;
    };

    int RowCount() const override { return static_cast<int>(rows.size()); }
    void DeleteAllRows() override {
        rows.clear();
        mark = -1;
    }
    void AppendRow(const JobRowTexts& texts, int image) override {
        rows.push_back(Row{{texts.name, texts.pageSize, texts.count, texts.folder}, image});
    }
    void DeleteRow(int row) override {
        // Throws for a row out of range, before erase could run with an invalid position.
        rows.at(static_cast<std::size_t>(row));
        rows.erase(rows.begin() + row);
        // The mark stays with its row: with the mark on 3, deleting row 1 moves it to 2, deleting
        // row 3 clears it to -1, and deleting row 5 leaves it alone.
        if (mark == row)
            mark = -1;
        else if (mark > row)
            --mark;
    }
    std::wstring CellText(int row, int column) const override {
        return rows.at(static_cast<std::size_t>(row)).cells.at(static_cast<std::size_t>(column));
    }
    void SetCellText(int row, int column, const std::wstring& text) override {
        rows.at(static_cast<std::size_t>(row)).cells.at(static_cast<std::size_t>(column)) = text;
    }
    void SetRowImage(int row, int image) override {
        rows.at(static_cast<std::size_t>(row)).image = image;
    }
    int SelectionMark() const override { return mark; }
    // The mark is moved first, so a handler called during the selection already sees the new one.
    void SelectOnly(int row) override {
        mark = row;
        Select(row, true);
    }
    // Selects without moving the mark or the focus, unlike SelectOnly.
    void SelectRow(int row) override { Select(row, false); }
    bool AnyRowSelected() const override {
        return std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.selected; });
    }
    void Focus() override { ++focusRequests; }

    // The row that is selected, or -1.
    int SelectedRow() const {
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].selected) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::wstring> Column(int column) const {
        std::vector<std::wstring> texts;
        for (const Row& r : rows) texts.push_back(r.cells.at(static_cast<std::size_t>(column)));
        return texts;
    }

    std::vector<Row> rows;
    int mark = -1;
    int focusRequests = 0;
    // Called as the real list's LVN_ITEMCHANGED, with the changed row.
    std::function<void(int row)> onItemChanged;

  private:
    // Deselects the other rows before selecting this one and announces each real change: going
    // from row 0 to row 2 calls the handler with 0, then with 2. Selecting the selected row again
    // calls nothing. A handler must not add or delete rows, because target refers into the vector.
    void Select(int row, bool focus) {
        Row& target = rows.at(static_cast<std::size_t>(row));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (static_cast<int>(i) != row && rows[i].selected) {
                rows[i].selected = false;
                if (onItemChanged) onItemChanged(static_cast<int>(i));
            }
            // The focus leaves every row here and is then given to the target alone.
            if (focus) rows[i].focused = false;
        }
        if (focus) target.focused = true;
        if (!target.selected) {
            target.selected = true;
            if (onItemChanged) onItemChanged(row);
        }
    }
};

// Selected tree nodes 1, 2, … in order, each with the candidate it makes.
class FakeTreeSelection : public ITreeSelection {
  public:
    // A node is its position in selected plus one, so the first is 1 whenever anything is
    // selected.
    TreeItem FirstSelected() override { return selected.empty() ? kNoTreeItem : 1; }
    TreeItem NextSelected(TreeItem item) override {
        // With three entries the walk goes 1, 2, 3 and then kNoTreeItem.
        return item < selected.size() ? item + 1 : kNoTreeItem;
    }
    void DeselectAll() override {
        selected.clear();
        // Counted even when nothing was selected, so tests can tell that the call was made.
        ++deselections;
    }
    std::optional<EntryCandidate> GetEntryCandidate(TreeItem node) override {
        // An entry may hold no candidate, which stands for a selected node that makes none; a node
        // beyond the list throws.
        return selected.at(node - 1);
    }
    bool IsDriveName(const std::wstring& text) override {
        return std::any_of(drives.begin(), drives.end(), [&](const std::wstring& d) {
            // Both sides are folded, so the entries in drives can be written in either case.
            return fake::Folded(d) == fake::Folded(text);
        });
    }

    std::vector<std::optional<EntryCandidate>> selected;
    std::vector<std::wstring> drives{L"C:", L"D:"};
    int deselections = 0;
};

// Records what the rules ask of the page window, for tests to check afterwards; tests set shown
// themselves.
class FakeSelectionPageWindow : public ISelectionPageWindow {
  public:
    static constexpr WindowHandle kPage = 0x1002;
    struct FrameMessage {
        unsigned message;
        std::intptr_t lParam;
        // Lets a test compare recorded messages with the expected ones directly.
        bool operator==(const FrameMessage&) const = default;
    };

    WindowHandle PageWindow() override { return kPage; }
    bool IsShown() override { return shown; }
    void EnableTree(bool enabled) override { treeEnabled = enabled; }
    void FocusPage() override { ++pageFocusRequests; }
    void FocusTree() override { ++treeFocusRequests; }
    void SendToFrame(unsigned message, std::intptr_t lParam) override {
        frameMessages.push_back({message, lParam});
    }
    void SetWaitCursor(bool waiting) override {
        // waitDepth is back at 0 once every wait has been ended, while waitCursors counts only the
        // starts: on, on, off leaves a depth of 1 and a count of 2.
        waitDepth += waiting ? 1 : -1;
        if (waiting) ++waitCursors;
    }

    bool shown = false;
    bool treeEnabled = true;
    int pageFocusRequests = 0;
    int treeFocusRequests = 0;
    int waitDepth = 0;
    int waitCursors = 0;
    std::vector<FrameMessage> frameMessages;
};

// Remembers the last value set for each button id; an id missing from a map was never set.
class FakeButtons : public IButtonSet {
  public:
    void SetVisible(int id, bool visible) override { this->visible[id] = visible; }
    void SetEnabled(int id, bool enabled) override { this->enabled[id] = enabled; }
    void SetText(int id, const std::wstring& text) override { texts[id] = text; }
    void SetChecked(int id, bool checked) override { this->checked[id] = checked; }
    bool Enabled(int id) const {
        auto it = enabled.find(id);
        // A button nobody has enabled or disabled counts as enabled.
        return it == enabled.end() || it->second;
    }
    std::map<int, bool> visible, enabled, checked;
    std::map<int, std::wstring> texts;
};

// A viewer control whose documents are given by path (compared ignoring
// case); an unknown document opens with nothing in it.
class FakeDocumentViewer : public IDocumentViewer {
  public:
    // Assigns and returns in one step: with creatable false the call fails and HasViewer turns
    // false as well.
    bool CreateViewer(WindowHandle) override { return created = creatable; }
    bool HasViewer() const override { return created; }
    void DestroyViewer() override { created = false; }
    bool LoadDocument(const std::wstring& path) override {
        // Attempts without a control are counted too.
        ++loads;
        if (!created) return false;
        // Any path is accepted here, known or not; the difference shows only in ReadSections.
        open = fake::Folded(path);
        return true;
    }
    std::int32_t CheckDocument() override { return created ? 1 : 0; }
    ViewerSections ReadSections() override {
        auto it = documents.find(open);
        // Gives a default result, not marked as read, when there is no control or no such
        // document.
        if (!created || it == documents.end()) return {};
        return it->second;
    }
    // Behaves as if there were no control to ask, whatever the state of the fake.
    PrintSettingsCall ShowPrintSettings() override { return PrintSettingsCall::kFailed; }

    void AddDocument(const std::wstring& path, ViewerSections sections) {
        // A later document under the same folded path replaces the earlier one.
        documents[fake::Folded(path)] = std::move(sections);
    }
    // A readable document of sheets equal sheets of first x second in units.
    static ViewerSections Sheets(int sheets, double first, double second, int units) {
        ViewerSections s;
        s.read = true;
        s.count = sheets;
        // Sections are numbered from 1, as the real control does it. The extra count stays 0, so
        // Sheets(3, ...) has a SheetCount of 3.
        for (int i = 1; i <= sheets; ++i)
            s.sections.push_back(ViewerSection{i, ViewerPaper{first, second, units}});
        return s;
    }

    bool creatable = true;
    // True from the start, so a test can load documents without calling CreateViewer first.
    bool created = true;
    int loads = 0;
    std::wstring open;
    std::unordered_map<std::wstring, ViewerSections> documents;
};
