/*
 * Connects window messages to CDialog objects and carries handler exceptions across the platform's
 * modal loop. A creating call passes the object as the WM_INITDIALOG parameter; DialogProc stores
 * it in the window's DWLP_USER slot and finds it there for later messages, until WM_NCDESTROY cuts
 * the link. Each DoModal puts a record on a per-thread chain, where an exception waits until the
 * loop has returned. Resource templates are looked up in CurrentResourceHandle, so that module
 * must be set before a dialog is created.
 */
#include "ui/dialog.h"

#include <exception>

#include "ui/module_state.h"

namespace {

// The modal runs of the thread, innermost first. An exception caught in any
// dialog procedure is handed to the innermost one, which ends and rethrows it.
struct ModalRun {
    CDialog* dialog;
    std::exception_ptr error;
    ModalRun* outer;
};
thread_local ModalRun* innermostRun = nullptr;

class ModalRunScope {
  public:
    // The record lives on DoModal's stack, so runs unlink in reverse order. If dialog A opens B,
    // the chain is B, A; when B's DoModal rethrows inside A's handler, its scope is already
    // unwound and A's run takes the exception.
    explicit ModalRunScope(CDialog* dialog) : run_{dialog, nullptr, innermostRun} {
        innermostRun = &run_;
    }
    ~ModalRunScope() { innermostRun = run_.outer; }
    ModalRunScope(const ModalRunScope&) = delete;
    ModalRunScope& operator=(const ModalRunScope&) = delete;
    const std::exception_ptr& error() const { return run_.error; }

  private:
    ModalRun run_;
};

// Called inside a catch block of the dialog procedure of window.
void ContainException(HWND window) {
    if (ModalRun* run = innermostRun) {
        if (!run->error) run->error = std::current_exception();
        // The run's dialog has no window before WM_INITDIALOG or after WM_NCDESTROY; the stored
        // error alone then reaches DoModal.
        if (HWND modal = run->dialog->GetSafeHwnd()) ::EndDialog(modal, -1);
        return;
    }
    // No run to end and no caller to tell: the failing window goes.
    ::DestroyWindow(window);
}

}  // namespace

bool ReturnsResultDirectly(UINT message) {
    switch (message) {
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
            return true;
        default:
            return false;
    }
}

CDialog::CDialog(UINT templateId) : templateId_(templateId) {}

CDialog::~CDialog() {
    if (window_ != nullptr) {
        // The derived parts are gone: no handler may run for the last messages.
        HWND window = window_;
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        window_ = nullptr;
        if (modal_)
            ::EndDialog(window, IDCANCEL);
        else
            ::DestroyWindow(window);
    }
}

INT_PTR CDialog::DoModal(HWND parent) {
    if (window_ != nullptr) return -1;
    ModalRunScope run(this);
    // Set before the window exists, because a handler may call EndDialog as early as
    // WM_INITDIALOG, and EndDialog chooses by modal_.
    modal_ = true;
    const INT_PTR result =
        ::DialogBoxParamW(CurrentResourceHandle(), MAKEINTRESOURCEW(templateId_), parent,
                          &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    if (run.error()) std::rethrow_exception(run.error());
    return result;
}

bool CDialog::Create(HWND parent) {
    if (window_ != nullptr) return false;
    modal_ = false;
    HWND window =
        ::CreateDialogParamW(CurrentResourceHandle(), MAKEINTRESOURCEW(templateId_), parent,
                             &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    // window_ is set in WM_INITDIALOG and cleared in WM_NCDESTROY, so a window destroyed during
    // its own initialization does not count as created.
    return window != nullptr && window == window_;
}

bool CDialog::CreateIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent) {
    if (window_ != nullptr || dialogTemplate == nullptr) return false;
    modal_ = false;
    HWND window =
        ::CreateDialogIndirectParamW(CurrentResourceHandle(), dialogTemplate, parent,
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    return window != nullptr && window == window_;
}

void CDialog::DestroyWindow() {
    if (window_ != nullptr && !modal_) ::DestroyWindow(window_);
}

void CDialog::EndDialog(INT_PTR result) {
    if (window_ == nullptr) return;
    // A modal window closes only after the current handler has returned. A modeless one is
    // destroyed, PostNcDestroy included, before this call returns, so the caller must not rely on
    // the object afterwards.
    if (modal_)
        ::EndDialog(window_, result);
    else
        ::DestroyWindow(window_);
}

std::optional<LRESULT> CDialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog() ? TRUE : FALSE;
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            const WORD code = HIWORD(wParam);
            // A wParam of 0x00000001 gives id 1 (IDOK) and code 0 (BN_CLICKED) and calls OnOK;
            // 0x03000001, an EN_CHANGE from a control with the same id, goes to OnCommand.
            if (code == BN_CLICKED && id == IDOK) {
                OnOK();
                return 0;
            }
            if (code == BN_CLICKED && id == IDCANCEL) {
                OnCancel();
                return 0;
            }
            if (OnCommand(id, code, reinterpret_cast<HWND>(lParam))) return 0;
            return std::nullopt;
        }
        case WM_NOTIFY:
            if (lParam == 0) return std::nullopt;
            return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            if (HBRUSH brush = OnCtlColor(reinterpret_cast<HDC>(wParam),
                                          reinterpret_cast<HWND>(lParam), message))
                return reinterpret_cast<LRESULT>(brush);
            return std::nullopt;
        case WM_PAINT:
            if (OnPaint()) return 0;
            return std::nullopt;
        case WM_QUERYDRAGICON:
            if (HICON icon = OnQueryDragIcon()) return reinterpret_cast<LRESULT>(icon);
            return std::nullopt;
        case WM_TIMER:
            OnTimer(static_cast<UINT_PTR>(wParam));
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return std::nullopt;
        default:
            return OnMessage(message, wParam, lParam);
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog* self = nullptr;
    if (message == WM_INITDIALOG) {
        self = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        self->window_ = window;
    } else {
        self = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
    }
    // Messages sent before WM_INITDIALOG, such as WM_SETFONT, and those sent after the destructor
    // cleared the slot find no object.
    if (self == nullptr) return FALSE;

    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, DWLP_USER, 0);
        // Cleared before PostNcDestroy, so that an object deleting itself there has no window left
        // for its destructor to destroy. The object is not touched after that call.
        self->window_ = nullptr;
        try {
            self->PostNcDestroy();
        } catch (...) {
            ContainException(nullptr);
        }
        return FALSE;
    }

    std::optional<LRESULT> result;
    try {
        result = self->Dispatch(message, wParam, lParam);
    } catch (...) {
        ContainException(window);
        return FALSE;
    }
    if (!result) return FALSE;
    // Other results go through DWLP_MSGRESULT, written last because messages handled in between
    // can overwrite the slot. A result of 0 still returns TRUE there, which marks the message as
    // handled.
    if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(*result);
    ::SetWindowLongPtrW(window, DWLP_MSGRESULT, *result);
    return TRUE;
}
