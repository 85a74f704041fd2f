// What every page of the wizard shares: its heading and text blocks on the
// white banner, heading and body fonts made from the page's dialog font, and
// whether the page's own OK and Cancel end it. The rules (which controls,
// which fonts, which pages end) come from wizard/text_pages.h; a page that
// has more to initialise calls OnInitDialog of this class first. (The keys
// themselves reach the frame: its dialog loop turns Enter and Escape inside
// a page into the frame's default button and Cancel.)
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
