// What the file selection page's rules ask of its windows: the job list
// (control 1116), the tree's selection as entry candidates, and the page
// itself (focus, the tree's enabled state, the frame, the wait cursor). The
// Win32 page implements these over its controls; tests use fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/handles.h"
#include "wizard/folder_tree_model.h"
#include "wizard/report_list.h"
#include "wizard/tree_items.h"

// The four columns of a job list row.
struct JobRowTexts {
    std::wstring name;
    std::wstring pageSize;
    std::wstring count;
    std::wstring folder;
};

// The job list: one row per job entry, four columns.
class IJobListView : public IReportList {
  public:
    static constexpr int kColumns = 4;

    // Appends a row at the end.
    virtual void AppendRow(const JobRowTexts& texts, int image) = 0;
    virtual void DeleteRow(int row) = 0;
    virtual void SetRowImage(int row, int image) = 0;
    // Gives row the selected state only.
    virtual void SelectRow(int row) = 0;
    virtual bool AnyRowSelected() const = 0;
};

// The tree's selected nodes, in the tree control's order, and the entries
// they would make.
class ITreeSelection {
  public:
    virtual ~ITreeSelection() = default;
    virtual TreeItem FirstSelected() = 0;
    virtual TreeItem NextSelected(TreeItem item) = 0;
    // Clears the selection without a notification.
    virtual void DeselectAll() = 0;
    virtual std::optional<EntryCandidate> GetEntryCandidate(TreeItem node) = 0;
    virtual bool IsDriveName(const std::wstring& text) = 0;
};

class ISelectionPageWindow {
  public:
    virtual ~ISelectionPageWindow() = default;
    // The page's window: the owner of its message boxes.
    virtual WindowHandle PageWindow() = 0;
    virtual bool IsShown() = 0;
    virtual void EnableTree(bool enabled) = 0;
    virtual void FocusPage() = 0;
    virtual void FocusTree() = 0;
    // Sends a wizard message to the frame (wParam 0).
    virtual void SendToFrame(unsigned message, std::intptr_t lParam) = 0;
    virtual void SetWaitCursor(bool waiting) = 0;
};
