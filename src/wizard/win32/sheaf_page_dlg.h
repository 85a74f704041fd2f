// What every page of the wizard shares: its heading and text blocks on the
// white banner, and, for the pages that have them, heading and body fonts
// made from the page's dialog font. The rules (which controls, which fonts,
// whether Enter and Escape end the page) come from wizard/text_pages.h.
#pragma once

#include <windows.h>

#include "platform/win32/unique_handles.h"
#include "ui/dialog.h"

class CSheafPageDlg : public CDialog {
  public:
    explicit CSheafPageDlg(UINT templateId) : CDialog(templateId) {}

    HFONT headingFont() const { return headingFont_.get(); }
    HFONT bodyFont() const { return bodyFont_.get(); }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT message) override;

  private:
    UniqueFont headingFont_;
    UniqueFont bodyFont_;
    // Made at the first colour request and kept for the life of the page.
    UniqueBrush backgroundBrush_;
};
