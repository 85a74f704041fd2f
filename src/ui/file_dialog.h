// The platform's common file dialog, in explorer style with a hook, in the
// shape of the dialog framework's file dialog: settings first, then DoModal,
// then the chosen path. Derived dialogs see the dialog's window messages
// (WindowProc), confirm or refuse a name (OnFileNameOK) and learn of
// selection changes (OnFileNameChange).
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <string>
#include <vector>

// The filter buffer the dialog takes, from a text whose fields (descriptions
// and patterns in turn) are separated by tab characters or by "|": each
// separator becomes a terminator and the list ends with two of them.
std::vector<wchar_t> MakeFilterBuffer(const std::wstring& text);

class CFileDialog {
  public:
    // openDialog false makes a save dialog. flags are OFN_* values; explorer
    // style and the hook are added here.
    CFileDialog(bool openDialog, const std::wstring& defaultExtension,
                const std::wstring& initialName, DWORD flags, const std::wstring& filter,
                HWND owner);
    virtual ~CFileDialog();
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // The folder the dialog opens in; copied, so the text need not outlive
    // the call.
    void SetInitialFolder(const std::wstring& folder);
    // IDOK with a chosen path, or IDCANCEL (also when the dialog fails).
    INT_PTR DoModal();

    std::wstring GetPathName() const;
    // The state of the read-only box when the dialog closed.
    bool GetReadOnlyPref() const { return (ofn_.Flags & OFN_READONLY) != 0; }
    DWORD Flags() const { return ofn_.Flags; }

  protected:
    // Every message of the dialog window; call the base for the dialog's own
    // handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The user confirmed a name; true refuses it and keeps the dialog open.
    virtual bool OnFileNameOK() { return false; }
    // The selection in the dialog changed.
    virtual void OnFileNameChange() {}

    // The full path the dialog holds for the selected or typed name.
    std::wstring CurrentPath() const;
    // The full path the dialog will take for the name typed in its file name
    // field, the default extension added as the dialog adds it; empty when
    // nothing is typed.
    std::wstring TypedPath() const;
    HWND DialogWindow() const { return dialog_; }
    void SetFlag(DWORD flag, bool on);

  private:
    static UINT_PTR CALLBACK HookProc(HWND hook, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    UINT_PTR OnHookMessage(HWND hook, UINT message, LPARAM lParam);
    void Attach(HWND dialog);
    void Detach();

    bool open_;
    OPENFILENAMEW ofn_{};
    std::vector<wchar_t> file_;
    std::vector<wchar_t> filter_;
    std::wstring defaultExtension_;
    std::wstring initialFolder_;
    HWND dialog_ = nullptr;
    WNDPROC previousProc_ = nullptr;
};
