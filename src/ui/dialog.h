// The dialog base of our framework. One dialog procedure serves every dialog:
// it finds the object, hands the message to Dispatch, the single dispatch
// point, and turns Dispatch's optional result into what a dialog procedure
// must return. The handlers are virtual and named after their messages.
//
// A dialog is built from a template of the current resource module, either
// modally (DoModal) or modeless / as a child page (Create). The two differ
// only in OK and Cancel: a modal dialog ends its run with IDOK or IDCANCEL, a
// modeless one destroys its window.
//
// No exception unwinds through the dialog procedure: one that reaches it ends
// the innermost modal run of the thread, and DoModal rethrows it to its
// caller once the platform's modal loop has returned.
#pragma once

#include <windows.h>

#include <optional>

class CDialog {
  public:
    explicit CDialog(UINT templateId);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog modally over parent and returns the result it ended
    // with, or -1 when the template cannot be made into a window. An
    // exception raised by a handler during the run is rethrown here.
    INT_PTR DoModal(HWND parent);
    // Creates the window modeless, or as a child page when the template has
    // the child style. False when the template cannot be made into a window.
    bool Create(HWND parent);
    // The same from a template in memory, for dialogs the resource module
    // does not hold.
    bool CreateIndirect(const DLGTEMPLATE* dialogTemplate, HWND parent);
    // Destroys a modeless window; nothing when there is none.
    void DestroyWindow();

    HWND GetSafeHwnd() const { return window_; }
    UINT templateId() const { return templateId_; }
    HWND Item(int id) const { return window_ ? ::GetDlgItem(window_, id) : nullptr; }
    // Runs the data exchange; see DoDataExchange.
    bool UpdateData(bool save) { return DoDataExchange(save); }

  protected:
    // Ends a modal run with result; destroys a modeless window.
    void EndDialog(INT_PTR result);

    // true lets the platform set the initial focus.
    virtual bool OnInitDialog() { return true; }
    // The exchange of the dialog's data with its controls; in the saving
    // direction false refuses to let the dialog be left.
    virtual bool DoDataExchange(bool /*save*/) { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // A command other than IDOK and IDCANCEL; true when handled.
    virtual bool OnCommand(WORD /*id*/, WORD /*code*/, HWND /*control*/) { return false; }
    // A notification from a control; its result, or none for the default.
    virtual std::optional<LRESULT> OnNotify(const NMHDR& /*header*/) { return std::nullopt; }
    // The brush a control is drawn with; null for the default colours.
    virtual HBRUSH OnCtlColor(HDC /*dc*/, HWND /*control*/, UINT /*message*/) { return nullptr; }
    // true when the window has been painted.
    virtual bool OnPaint() { return false; }
    // The icon shown while the minimized window is dragged; null for the
    // default.
    virtual HICON OnQueryDragIcon() { return nullptr; }
    virtual void OnTimer(UINT_PTR /*id*/) {}
    virtual void OnDestroy() {}
    // Any other message, the private ones included; its result or none.
    virtual std::optional<LRESULT> OnMessage(UINT /*message*/, WPARAM /*wParam*/,
                                             LPARAM /*lParam*/) {
        return std::nullopt;
    }
    // After the window has gone: a modeless dialog that owns itself may
    // delete itself here.
    virtual void PostNcDestroy() {}

  private:
    // The single dispatch point: the handler's result, or none for the
    // platform's default handling.
    std::optional<LRESULT> Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    UINT templateId_;
    HWND window_ = nullptr;
    bool modal_ = false;
};

// Whether a dialog procedure returns the result of message itself rather
// than through DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message);
