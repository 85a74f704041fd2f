// The wizard frame (template 1005) over its windows: it creates the pages in
// its page area, shows its icon, and hands every command and wizard message
// to the frame's rules (CWizardFrameRules), which ask back for the changes
// through IWizardFrameView and IButtonSet.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/dialog.h"
#include "ui/gdi_handles.h"
#include "wizard/wizard_frame_rules.h"

class CSheafMainDlg : public CDialog, private IWizardFrameView, private IButtonSet {
  public:
    // Loads the frame's icon from the current resource module.
    explicit CSheafMainDlg(const WizardFrameContext& context);
    ~CSheafMainDlg() override;

    // Appends a page (not owned; it must outlive the frame's window).
    void AddPage(CDialog* page, UINT templateId);

    const CWizardFrameRules& rules() const { return rules_; }

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
    bool OnPaint() override;
    HICON OnQueryDragIcon() override;
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // IWizardFrameView
    WindowHandle FrameWindow() const override;
    IButtonSet& Buttons() override { return *this; }
    bool ValidatePage(int index) override;
    void ShowPage(int index, bool visible) override;
    void SendToPage(int index, unsigned message, std::uintptr_t wParam,
                    std::intptr_t lParam) override;
    void PostToPage(int index, unsigned message, std::uintptr_t wParam,
                    std::intptr_t lParam) override;
    void DestroyPages() override;
    void EndDialog(int result) override;

    // IButtonSet
    void SetVisible(int buttonId, bool visible) override;
    void SetEnabled(int buttonId, bool enabled) override;
    void SetText(int buttonId, const std::wstring& text) override;
    void SetChecked(int buttonId, bool checked) override;

    HWND PageWindow(int index) const;

    CWizardFrameRules rules_;
    std::vector<CDialog*> pages_;
    UniqueIcon icon_;
    UniqueIcon smallIcon_;
};
