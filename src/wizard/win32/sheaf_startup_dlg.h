// The start page (template 1001): a heading and two text blocks on the
// banner. Enter and Escape inside it do nothing.
#pragma once

#include "settings/resource_ids.h"
#include "wizard/win32/sheaf_page_dlg.h"

class CSheafStartupDlg : public CSheafPageDlg {
  public:
    CSheafStartupDlg() : CSheafPageDlg(IDD_STARTUP_PAGE) {}
};
