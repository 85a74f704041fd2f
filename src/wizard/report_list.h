// What the rules of both list pages ask of a report list (control 1116 on the
// file selection and the printer settings page): its rows' texts, its
// selection mark, one row selected alone, and the focus. Each page's view
// adds what only it needs. The Win32 pages implement it over CListView;
// tests use fakes.
#pragma once

#include <string>

class IReportList {
  public:
    virtual ~IReportList() = default;

    virtual int RowCount() const = 0;
    virtual void DeleteAllRows() = 0;
    virtual std::wstring CellText(int row, int column) const = 0;
    virtual void SetCellText(int row, int column, const std::wstring& text) = 0;
    // The selection mark, or -1 for none.
    virtual int SelectionMark() const = 0;
    // Row becomes the selection mark and the one selected and focused row, as
    // after a click on it.
    virtual void SelectOnly(int row) = 0;
    virtual void Focus() = 0;
};
