// The save and print page (template 1004): a heading and two text blocks;
// what the user does here goes through the frame's buttons.
#pragma once

#include "settings/resource_ids.h"
#include "wizard/win32/sheaf_page_dlg.h"

class CSheafSavePrintDlg : public CSheafPageDlg {
  public:
    CSheafSavePrintDlg() : CSheafPageDlg(IDD_SAVE_PRINT_PAGE) {}
};
