/*
 * Runs the platform's open or save dialog and routes its messages to virtual methods. The
 * constructor points ofn_ at buffers the object owns, so they must keep their place while the
 * dialog runs. On WM_INITDIALOG, HookProc gets the object from lCustData and Attach replaces the
 * window procedure of the hook's parent; from then on DialogProc feeds WindowProc, while HookProc
 * passes on the file notifications. Detach undoes this at WM_NCDESTROY or, at the latest, when
 * DoModal returns.
 */
#include "ui/file_dialog.h"

#include <algorithm>

namespace {

// Room for the chosen path; a longer initial name gets room of its own.
constexpr std::size_t kFileCapacity = 4096;
constexpr wchar_t kDialogProperty[] = L"SheafBatchPrint.FileDialog";

// A drive prefix or a leading slash is enough, so C:a.txt and \a.txt count too; FullPath then
// completes them from the current directory or drive.
bool IsAbsolute(const std::wstring& path) {
    if (path.size() >= 2 && path[1] == L':') return true;
    return !path.empty() && (path[0] == L'\\' || path[0] == L'/');
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    // needed counts the terminator, length does not: for C:\a the first call gives 5, the buffer
    // holds 6 and the second call gives 4. A length that does not fit means the result grew
    // between the calls.
    std::vector<wchar_t> buffer(needed + 1, L'\0');
    const DWORD length =
        ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0 || length >= buffer.size()) return path;
    return std::wstring(buffer.data(), length);
}

// The text a common dialog message gives; the message returns the size it
// needs, terminator included, or a negative number on failure.
std::wstring DialogText(HWND dialog, UINT message) {
    if (dialog == nullptr) return {};
    const LRESULT needed = ::SendMessageW(dialog, message, 0, 0);
    if (needed <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(needed) + 1, L'\0');
    const LRESULT got = ::SendMessageW(dialog, message, static_cast<WPARAM>(buffer.size()),
                                       reinterpret_cast<LPARAM>(buffer.data()));
    if (got <= 0) return {};
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}

}  // namespace

// Text|*.txt becomes Text, a terminator, *.txt and two terminators. Empty text stays an empty
// buffer, which the constructor passes on as a null filter.
std::vector<wchar_t> MakeFilterBuffer(const std::wstring& text) {
    std::vector<wchar_t> buffer(text.begin(), text.end());
    if (buffer.empty()) return buffer;
    std::replace_if(
        buffer.begin(), buffer.end(), [](wchar_t c) { return c == L'\t' || c == L'|'; }, L'\0');
    buffer.push_back(L'\0');
    buffer.push_back(L'\0');
    return buffer;
}

CFileDialog::CFileDialog(bool openDialog, const std::wstring& defaultExtension,
                         const std::wstring& initialName, DWORD flags, const std::wstring& filter,
                         HWND owner)
    : open_(openDialog),
      file_(std::max(kFileCapacity, initialName.size() + 1), L'\0'),
      filter_(MakeFilterBuffer(filter)),
      defaultExtension_(defaultExtension) {
    // The buffer starts zeroed and has at least one element more than the name, which keeps it
    // terminated: 5000 characters get 5001 elements, a short name gets 4096.
    std::copy(initialName.begin(), initialName.end(), file_.begin());
    ofn_.lStructSize = sizeof(ofn_);
    ofn_.hwndOwner = owner;
    ofn_.lpstrFilter = filter_.empty() ? nullptr : filter_.data();
    ofn_.nFilterIndex = 1;
    ofn_.lpstrFile = file_.data();
    ofn_.nMaxFile = static_cast<DWORD>(file_.size());
    ofn_.lpstrDefExt = defaultExtension_.empty() ? nullptr : defaultExtension_.c_str();
    ofn_.Flags = flags | OFN_EXPLORER | OFN_ENABLEHOOK;
    ofn_.lpfnHook = &CFileDialog::HookProc;
    ofn_.lCustData = reinterpret_cast<LPARAM>(this);
}

CFileDialog::~CFileDialog() { Detach(); }

void CFileDialog::SetInitialFolder(const std::wstring& folder) {
    initialFolder_ = folder;
    // Taken again after each assignment, since the string may have moved its text.
    ofn_.lpstrInitialDir = initialFolder_.empty() ? nullptr : initialFolder_.c_str();
}

INT_PTR CFileDialog::DoModal() {
    const BOOL confirmed = open_ ? ::GetOpenFileNameW(&ofn_) : ::GetSaveFileNameW(&ofn_);
    Detach();
    return confirmed ? IDOK : IDCANCEL;
}

std::wstring CFileDialog::GetPathName() const {
    // With several files selected in explorer style the buffer holds the folder first, then the
    // names, so this gives the folder alone.
    const auto end = std::find(file_.begin(), file_.end(), L'\0');
    return std::wstring(file_.begin(), end);
}

std::wstring CFileDialog::CurrentPath() const { return DialogText(dialog_, CDM_GETFILEPATH); }

std::wstring CFileDialog::TypedPath() const {
    std::wstring typed = DialogText(dialog_, CDM_GETSPEC);
    // A name in quotes is taken as it stands.
    if (typed.size() >= 2 && typed.front() == L'"' && typed.back() == L'"')
        typed = typed.substr(1, typed.size() - 2);
    if (typed.empty()) return {};
    std::wstring path = typed;
    if (!IsAbsolute(typed)) {
        std::wstring folder = DialogText(dialog_, CDM_GETFOLDERPATH);
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        path = folder + typed;
    }
    path = FullPath(path);
    // The dot is looked for in the name only. With folder C:\v1.2, extension txt and typed name
    // report, the path becomes C:\v1.2\report.txt, while report.old keeps its own ending.
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    if (!defaultExtension_.empty() && path.find(L'.', nameStart) == std::wstring::npos)
        path += L'.' + defaultExtension_;
    return path;
}

void CFileDialog::SetFlag(DWORD flag, bool on) {
    if (on) {
        ofn_.Flags |= flag;
    } else {
        ofn_.Flags &= ~flag;
    }
}

LRESULT CFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(previousProc_, dialog_, message, wParam, lParam);
}

void CFileDialog::Attach(HWND dialog) {
    if (dialog == nullptr || dialog_ != nullptr) return;
    // The property is set before the procedure is replaced, because DialogProc finds the object
    // through it from its first message on.
    dialog_ = dialog;
    ::SetPropW(dialog, kDialogProperty, this);
    previousProc_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CFileDialog::DialogProc)));
}

void CFileDialog::Detach() {
    if (dialog_ == nullptr) return;
    // The procedure goes back before the property is removed: without the property, DialogProc
    // would bypass the dialog's own procedure.
    if (previousProc_ != nullptr && ::IsWindow(dialog_))
        ::SetWindowLongPtrW(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    ::RemovePropW(dialog_, kDialogProperty);
    dialog_ = nullptr;
}

LRESULT CALLBACK CFileDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CFileDialog*>(::GetPropW(window, kDialogProperty));
    if (self == nullptr) return ::DefDlgProcW(window, message, wParam, lParam);
    // The window's last message: it detaches the object, then goes straight to the saved
    // procedure, so WindowProc does not see it.
    if (message == WM_NCDESTROY) {
        const WNDPROC previous = self->previousProc_;
        self->Detach();
        return ::CallWindowProcW(previous, window, message, wParam, lParam);
    }
    try {
        return self->WindowProc(message, wParam, lParam);
    } catch (...) {
        // Nothing unwinds through the window procedure; the dialog goes on.
        return ::CallWindowProcW(self->previousProc_, window, message, wParam, lParam);
    }
}

UINT_PTR CALLBACK CFileDialog::HookProc(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    CFileDialog* self = nullptr;
    // lParam carries the OPENFILENAMEW only here, so the object is kept in the hook window for
    // later messages. Those arriving earlier find null and get the default handling.
    if (message == WM_INITDIALOG) {
        const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        self = ofn != nullptr ? reinterpret_cast<CFileDialog*>(ofn->lCustData) : nullptr;
        ::SetWindowLongPtrW(hook, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CFileDialog*>(::GetWindowLongPtrW(hook, GWLP_USERDATA));
    }
    if (self == nullptr) return 0;
    try {
        return self->OnHookMessage(hook, message, lParam);
    } catch (...) {
        // A name whose check failed is not known to be acceptable: refused,
        // the user can confirm it again or choose another.
        const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
        if (message == WM_NOTIFY && notify != nullptr && notify->hdr.code == CDN_FILEOK) {
            ::SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
            return 1;
        }
        return 0;
    }
}

UINT_PTR CFileDialog::OnHookMessage(HWND hook, UINT message, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // In explorer style the hook window is a child of the real dialog, so the parent is the
        // window to subclass.
        Attach(::GetParent(hook));
        return 0;
    }
    if (message != WM_NOTIFY) return 0;
    const auto* notify = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notify == nullptr) return 0;
    switch (notify->hdr.code) {
        case CDN_SELCHANGE:
            OnFileNameChange();
            return 0;
        case CDN_FILEOK:
            // A true result means refusal: the 1 in DWLP_MSGRESULT with a nonzero return keeps the
            // dialog open, while returning 0 lets it accept the name.
            if (OnFileNameOK()) {
                ::SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}
