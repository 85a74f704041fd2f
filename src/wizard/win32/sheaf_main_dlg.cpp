/*
 * Ties the wizard frame's window to its rules. Clicks, OK, Cancel and the wizard messages go to
 * rules_, and the rules act back on the frame through the page and button methods further down.
 * Pages have to be added before the window is initialised, because OnInitDialog creates their
 * windows in one pass. AddPage tells pages_ and the rules together, so that a page index means the
 * same page to both.
 */
#include "wizard/win32/sheaf_main_dlg.h"

#include "model/record_errors.h"
#include "settings/resource_ids.h"
#include "ui/button.h"
#include "ui/module_state.h"
#include "ui/static_text.h"
#include "wizard/wizard_messages.h"

// rules_ is declared ahead of pages_ and the icons and so is built before them. It receives *this
// at that point, and its constructor must not call back into methods that use those members.
CSheafMainDlg::CSheafMainDlg(const WizardFrameContext& context)
    : CDialog(IDD_WIZARD_FRAME),
      rules_(context, *this),
      icon_(LoadSizedIcon(CurrentResourceHandle(), IDI_WIZARD, ::GetSystemMetrics(SM_CXICON),
                          ::GetSystemMetrics(SM_CYICON))),
      smallIcon_(LoadSizedIcon(CurrentResourceHandle(), IDI_WIZARD, ::GetSystemMetrics(SM_CXSMICON),
                               ::GetSystemMetrics(SM_CYSMICON))) {}

CSheafMainDlg::~CSheafMainDlg() = default;

void CSheafMainDlg::AddPage(CDialog* page, UINT templateId) {
    // A null page still takes up an index, so the pages after it keep theirs.
    pages_.push_back(page);
    rules_.AddPage(templateId);
}

bool CSheafMainDlg::OnInitDialog() {
    HWND frame = GetSafeHwnd();
    ::SendMessageW(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.get()));
    ::SendMessageW(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));

    if (!pages_.empty()) {
        // The area is measured relative to the frame because the pages are created as its
        // children.
        const RECT area = CStaticText(Item(IDC_PAGE_AREA)).RectIn(frame);
        for (CDialog* page : pages_) {
            // A page that is null or cannot be created is passed over, and the rest are still set
            // up.
            if (page == nullptr || !page->Create(frame)) continue;
            // A page is found among the frame's children by its template id.
            ::SetWindowLongPtrW(page->GetSafeHwnd(), GWLP_ID,
                                static_cast<LONG_PTR>(page->templateId()));
            CWindowRef(page->GetSafeHwnd()).Move(area);
        }
        // The rules start after the loop, when the page windows they may show or message exist. A
        // frame with no pages does not start them at all.
        rules_.OnInitDialog();
    }
    return true;
}

// The base handler is not called, so the dialog stays open until the rules call EndDialog back.
void CSheafMainDlg::OnOK() { rules_.OnOK(); }

void CSheafMainDlg::OnCancel() { rules_.OnCancel(); }

bool CSheafMainDlg::OnCommand(WORD id, WORD code, HWND /*control*/) {
    if (code != BN_CLICKED) return false;
    switch (id) {
        case IDC_BACK:
            rules_.OnBack();
            return true;
        case IDC_SAVE_JOB:
            rules_.OnSave();
            return true;
        case IDC_EDIT_PRINT_SETTINGS:
            rules_.OnEditPrintSettings();
            return true;
        case IDC_OPEN_JOB:
            rules_.OnOpenJob();
            return true;
        case IDC_OPEN_LOG:
            rules_.OnOpenLog();
            return true;
        default:
            return false;
    }
}

std::optional<LRESULT> CSheafMainDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case UM_ENABLE_NEXT:
        case UM_LOCK_NAVIGATION:
        case UM_UNLOCK_NAVIGATION:
        case UM_ENABLE_SETTINGS_BUTTON:
            // An empty reply means the rules did not handle the message, which differs from a
            // handled message whose result is 0.
            if (auto reply = rules_.OnWizardMessage(message, wParam, lParam))
                return static_cast<LRESULT>(*reply);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

bool CSheafMainDlg::OnPaint() {
    HWND frame = GetSafeHwnd();
    // Only the minimised frame is painted here. Leaving before BeginPaint keeps the update region
    // intact for the normal painting.
    if (!::IsIconic(frame)) return false;
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(frame, &paint);
    ::SendMessageW(frame, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    RECT client{};
    ::GetClientRect(frame, &client);
    const int width = ::GetSystemMetrics(SM_CXICON);
    const int height = ::GetSystemMetrics(SM_CYICON);
    // The + 1 rounds an odd gap up: a 37 pixel client with a 32 pixel icon gives (37 - 32 + 1) / 2
    // = 3, and a 36 pixel one gives 5 / 2 = 2.
    const int left = (client.right - client.left - width + 1) / 2;
    const int top = (client.bottom - client.top - height + 1) / 2;
    ::DrawIcon(dc, left, top, icon_.get());
    ::EndPaint(frame, &paint);
    return true;
}

HICON CSheafMainDlg::OnQueryDragIcon() { return icon_.get(); }

WindowHandle CSheafMainDlg::FrameWindow() const {
    return reinterpret_cast<WindowHandle>(GetSafeHwnd());
}

HWND CSheafMainDlg::PageWindow(int index) const {
    // With four pages, -1 and 4 both throw. A valid index whose page is null gives a null window
    // instead.
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size())
        throw CInvalidArgumentError("no such page");
    return pages_[static_cast<std::size_t>(index)] != nullptr
               ? pages_[static_cast<std::size_t>(index)]->GetSafeHwnd()
               : nullptr;
}

bool CSheafMainDlg::ValidatePage(int index) {
    // Called for its range check alone: it throws before the unchecked indexing on the next line.
    PageWindow(index);
    CDialog* page = pages_[static_cast<std::size_t>(index)];
    // A null page has nothing to validate and counts as valid.
    return page == nullptr || page->UpdateData(true);
}

void CSheafMainDlg::ShowPage(int index, bool visible) {
    CWindowRef(PageWindow(index)).Show(visible);
}

void CSheafMainDlg::SendToPage(int index, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    // A page without a window is skipped silently, but a bad index still throws.
    if (HWND page = PageWindow(index)) ::SendMessageW(page, message, wParam, lParam);
}

void CSheafMainDlg::PostToPage(int index, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    // The page handles a posted message after this call has returned, so whatever lParam refers to
    // must still exist then.
    if (HWND page = PageWindow(index)) ::PostMessageW(page, message, wParam, lParam);
}

void CSheafMainDlg::DestroyPages() {
    // Only the windows go. The pointers stay in pages_, as the pages are not owned, and the
    // indexes remain valid.
    for (CDialog* page : pages_) {
        if (page != nullptr) page->DestroyWindow();
    }
}

// The qualifier is needed: a plain EndDialog(result) would call this override again without end.
void CSheafMainDlg::EndDialog(int result) { CDialog::EndDialog(result); }

void CSheafMainDlg::SetVisible(int buttonId, bool visible) {
    CButton(Item(buttonId)).Show(visible);
}

void CSheafMainDlg::SetEnabled(int buttonId, bool enabled) {
    CButton(Item(buttonId)).Enable(enabled);
}

void CSheafMainDlg::SetText(int buttonId, const std::wstring& text) {
    CButton(Item(buttonId)).SetText(text);
}

void CSheafMainDlg::SetChecked(int buttonId, bool checked) {
    CButton(Item(buttonId)).SetCheck(checked);
}
