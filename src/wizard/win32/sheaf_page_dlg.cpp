/*
 * Gives a wizard page its fonts and banner background and decides whether OK and Cancel may end
 * it. Each decision is looked up by the page's template id, so derived pages only pass that id on.
 */
#include "wizard/win32/sheaf_page_dlg.h"

#include "ui/fonts.h"
#include "ui/static_text.h"
#include "wizard/text_pages.h"

bool CSheafPageDlg::OnInitDialog() {
    const std::optional<TextPageFonts> fonts = TextPageFontsFor(templateId());
    // A template without a font entry keeps the dialog's own font.
    if (!fonts) return true;
    // Without a dialog font the texts keep the one they have.
    HFONT dialogFont = CWindowRef(GetSafeHwnd()).Font();
    if (dialogFont == nullptr) return true;

    UniqueFont heading = MakeFont(dialogFont, fonts->heading.weight, fonts->heading.height);
    UniqueFont body = MakeFont(dialogFont, fonts->body.weight, fonts->body.height);
    // Each font is checked by itself, so failing to make one does not hold back the other.
    if (heading) CStaticText(Item(kHeadingControl)).SetFont(heading.get(), true);
    if (body) {
        for (int id : kBodyControls) CStaticText(Item(id)).SetFont(body.get(), true);
    }
    // The controls hold the new fonts now; the old ones go only after that.
    headingFont_ = std::move(heading);
    bodyFont_ = std::move(body);
    return true;
}

void CSheafPageDlg::OnOK() {
    // On other pages the command ends here without effect.
    if (PageEndsOnEnterAndEscape(templateId())) CDialog::OnOK();
}

void CSheafPageDlg::OnCancel() {
    if (PageEndsOnEnterAndEscape(templateId())) CDialog::OnCancel();
}

HBRUSH CSheafPageDlg::OnCtlColor(HDC /*dc*/, HWND control, UINT /*message*/) {
    // A null brush leaves the control's usual background.
    if (control == nullptr || !HasWhiteBanner(templateId(), ::GetDlgCtrlID(control)))
        return nullptr;
    if (!backgroundBrush_) {
        const auto colour = static_cast<COLORREF>(kBannerColour);
        backgroundBrush_.reset(::CreateSolidBrush(colour));
    }
    return backgroundBrush_.get();
}
