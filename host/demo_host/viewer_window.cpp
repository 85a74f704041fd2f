/*
 * Runs the main window around an embedded viewer control: Create builds the menu, shortcuts,
 * status bar and control, and commands then become calls on the control or the batch print module.
 * Messages reach Handle only while window_ is set. A chosen document goes through OpenDocument to
 * ShowSheet, which moves the control and refreshes the title and status. The end of a batch print
 * comes in through a static callback that posts to the window in finishedTarget_, so one window at
 * a time hears of it.
 */
#include "viewer_window.h"

#include <commctrl.h>
#include <shlobj.h>

#include <array>

#include "demo_host_ids.h"
#include "ui/file_dialog.h"

namespace {

// Posted by the module's callback, so the callback returns into the module
// at once and the window reacts from its own message loop.
constexpr UINT kBatchPrintEndedMessage = WM_APP + 10;

// Takes either separator; a path with none comes back whole.
std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Empty when the shell cannot name the folder; ChooseDocument then sets no initial folder.
std::wstring DocumentsFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return folder;
}

// The popups belong to the bar once appended and are destroyed with it. The text after each tab is
// only a label; the keys themselves come from MakeShortcuts.
HMENU MakeMenu() {
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, kCommandOpen, L"&Open\u2026\tCtrl+O");
    ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(file, MF_STRING, kCommandBatchPrint, L"&Batch Print\u2026\tCtrl+B");
    ::AppendMenuW(file, MF_STRING, kCommandCancelBatchPrint, L"&Cancel Batch Print");
    ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(file, MF_STRING, kCommandExit, L"E&xit");
    HMENU view = ::CreatePopupMenu();
    ::AppendMenuW(view, MF_STRING, kCommandPreviousSheet, L"&Previous Sheet\tPage Up");
    ::AppendMenuW(view, MF_STRING, kCommandNextSheet, L"&Next Sheet\tPage Down");
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
    return bar;
}

// The caller owns the table. With FVIRTKEY the letters are virtual key codes, so Ctrl+O works
// whatever the state of Caps Lock.
HACCEL MakeShortcuts() {
    std::array<ACCEL, 4> keys = {{
        {FVIRTKEY | FCONTROL, 'O', kCommandOpen},
        {FVIRTKEY | FCONTROL, 'B', kCommandBatchPrint},
        {FVIRTKEY, VK_PRIOR, kCommandPreviousSheet},
        {FVIRTKEY, VK_NEXT, kCommandNextSheet},
    }};
    return ::CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace

// Static because the module's callback takes no argument through which an object could be found.
HWND CViewerWindow::finishedTarget_ = nullptr;

CViewerWindow::~CViewerWindow() {
    // The interface is released before the container that hosts the control, and both before their
    // parent window. DestroyWindow sends WM_DESTROY, whose handler goes through the same two steps
    // again, so both must bear being repeated.
    viewer_.reset();
    container_.Destroy();
    if (window_ != nullptr) ::DestroyWindow(window_);
    // A menu attached to a window goes with it; one never attached does not.
    if (menu_ != nullptr && ::IsMenu(menu_)) ::DestroyMenu(menu_);
    if (shortcuts_ != nullptr) ::DestroyAcceleratorTable(shortcuts_);
    if (finishedTarget_ == window_) finishedTarget_ = nullptr;
}

// On failure error_ holds the text for the user, and whatever was made so far is left to the
// destructor.
bool CViewerWindow::Create(HINSTANCE instance, int show) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &CViewerWindow::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kViewerWindowClass;
    // A class already registered in this process will do, so that one error is let through.
    if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        error_ = L"The main window's class could not be registered.";
        return false;
    }
    menu_ = MakeMenu();
    shortcuts_ = MakeShortcuts();
    // The last argument reaches WindowProc in WM_NCCREATE. window_ is assigned only when this call
    // returns, so messages sent during creation get default handling.
    window_ = ::CreateWindowExW(0, kViewerWindowClass, kViewerWindowTitle,
                                WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                1000, 760, nullptr, menu_, instance, this);
    if (window_ == nullptr) {
        error_ = L"The main window could not be created.";
        return false;
    }
    // Created without a size; the bar places itself when OnSize passes WM_SIZE on to it.
    status_ = ::CreateWindowExW(
        0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusBarChildId)), instance, nullptr);

    // The control starts out over the whole client area; the OnSize call below takes off the
    // status bar's height.
    RECT client{};
    ::GetClientRect(window_, &client);
    if (!container_.Create(CLSID_MeridanViewer, window_, kViewerControlChildId,
                           L"Sheaf Meridan Viewer Control", WS_CHILD | WS_VISIBLE, client)) {
        error_ = L"The viewer control could not be created (error 0x" +
                 [](HRESULT hr) {
                     // Padded to eight digits, so E_FAIL reads 80004005; the buffer has room for
                     // that and the terminator.
                     wchar_t text[16] = {};
                     ::wsprintfW(text, L"%08lX", static_cast<unsigned long>(hr));
                     return std::wstring(text);
                 }(container_.LastError()) +
                 L"). Register SheafMeridanViewer.dll with regsvr32 first.";
        return false;
    }
    IDispatch* dispatch = container_.Dispatch();
    if (dispatch == nullptr ||
        FAILED(dispatch->QueryInterface(IID_IMeridanViewer, viewer_.put_void())) || !viewer_) {
        error_ = L"The viewer control does not answer the viewer's interface.";
        return false;
    }
    finishedTarget_ = window_;
    // The result is not checked: the viewer opens without a default printer too.
    settings_.LoadFromDefaultPrinter();
    OnSize();
    UpdateTitleAndStatus();
    ::ShowWindow(window_, show);
    ::UpdateWindow(window_);
    return true;
}

// True means the key was taken as a shortcut, and the message loop must not dispatch it again.
// After WM_DESTROY window_ is null and the answer is false.
bool CViewerWindow::TranslateShortcut(MSG& msg) const {
    return shortcuts_ != nullptr && window_ != nullptr &&
           ::TranslateAcceleratorW(window_, shortcuts_, &msg) != 0;
}

LRESULT CALLBACK CViewerWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CViewerWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Nothing is stored before WM_NCCREATE, and window_ is null until creation returns and again
    // after WM_DESTROY. Handle works with window_, so these early and late messages go to the
    // default procedure with the handle passed in.
    if (self == nullptr || self->window_ == nullptr)
        return ::DefWindowProcW(window, message, wParam, lParam);
    // No exception may unwind into the system's dispatcher.
    try {
        return self->Handle(message, wParam, lParam);
    } catch (...) {
        self->SetStatus(L"The last command failed: out of memory.");
        return 0;
    }
}

// A print that ends after the window has closed finds no target, and the news is dropped.
void __cdecl CViewerWindow::OnBatchPrintFinished() {
    if (finishedTarget_ != nullptr) ::PostMessageW(finishedTarget_, kBatchPrintEndedMessage, 0, 0);
}

LRESULT CViewerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam));
            return 0;
        case WM_SIZE:
            OnSize();
            return 0;
        // Worked out afresh each time a popup opens: on sheet 1 of 5 Previous is greyed and Next
        // enabled, on sheet 5 of 5 the reverse. In the File popup neither id exists and the two
        // calls change nothing.
        case WM_INITMENUPOPUP: {
            const LONG count = SheetCount();
            LONG sheet = 0;
            if (viewer_) viewer_->get_CurrentSheet(&sheet);
            const HMENU popup = reinterpret_cast<HMENU>(wParam);
            ::EnableMenuItem(popup, kCommandPreviousSheet, sheet > 1 ? MF_ENABLED : MF_GRAYED);
            ::EnableMenuItem(popup, kCommandNextSheet, sheet < count ? MF_ENABLED : MF_GRAYED);
            return 0;
        }
        case kBatchPrintEndedMessage:
            OnBatchPrintEnded();
            return 0;
        case WM_DESTROY:
            // The target is cleared first, so a print ending from here on posts nothing. The
            // control is let go while its parent window still exists. Clearing window_ sends the
            // remaining messages past Handle and keeps the destructor from destroying the window a
            // second time.
            if (finishedTarget_ == window_) finishedTarget_ = nullptr;
            viewer_.reset();
            container_.Destroy();
            window_ = nullptr;
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

void CViewerWindow::OnCommand(int command) {
    switch (command) {
        case kCommandOpen:
            ChooseDocument();
            break;
        case kCommandBatchPrint:
            StartBatchPrint();
            break;
        case kCommandCancelBatchPrint:
            // The module calls the callback from here, which says so.
            module_.Cancel();
            break;
        case kCommandExit:
            ::DestroyWindow(window_);
            break;
        case kCommandPreviousSheet: {
            LONG sheet = 0;
            // May ask for sheet 0 when the first is showing; ShowSheet brings it back into range.
            if (viewer_ && SUCCEEDED(viewer_->get_CurrentSheet(&sheet))) ShowSheet(sheet - 1);
            break;
        }
        case kCommandNextSheet: {
            LONG sheet = 0;
            if (viewer_ && SUCCEEDED(viewer_->get_CurrentSheet(&sheet))) ShowSheet(sheet + 1);
            break;
        }
        default:
            break;
    }
}

void CViewerWindow::OnSize() {
    if (window_ == nullptr) return;
    RECT client{};
    ::GetClientRect(window_, &client);
    int statusHeight = 0;
    // The bar ignores the zero size and fits itself to the parent, so its height can be read only
    // after this message.
    if (status_ != nullptr) {
        ::SendMessageW(status_, WM_SIZE, 0, 0);
        RECT bar{};
        ::GetWindowRect(status_, &bar);
        statusHeight = bar.bottom - bar.top;
    }
    // A client area 700 high with a bar of 22 leaves the control 0 to 678. When the window is no
    // higher than the bar, the control gets no height instead of a negative one.
    RECT area{client.left, client.top, client.right,
              client.bottom > statusHeight ? client.bottom - statusHeight : client.top};
    if (IDispatch* dispatch = container_.Dispatch()) {
        ComPtr<IOleInPlaceObject> inPlace;
        if (SUCCEEDED(dispatch->QueryInterface(IID_IOleInPlaceObject, inPlace.put_void())) &&
            inPlace) {
            // The same rectangle serves as position and clip. Moving the container's window is the
            // fallback for a control without this interface.
            inPlace->SetObjectRects(&area, &area);
            return;
        }
    }
    if (container_.Window() != nullptr)
        ::MoveWindow(container_.Window(), area.left, area.top, area.right - area.left,
                     area.bottom - area.top, TRUE);
}

void CViewerWindow::ChooseDocument() {
    CFileDialog dialog(
        true, L"sheaf", L"", OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
        L"Sheaf documents (*.sheaf;*.sheafx)|*.sheaf;*.sheafx|All files (*.*)|*.*|", window_);
    // Starts beside the open document: for C:\Plans\a.sheaf the folder is C:\Plans.
    const std::wstring folder = documentPath_.empty()
                                    ? DocumentsFolder()
                                    : documentPath_.substr(0, documentPath_.find_last_of(L'\\'));
    if (!folder.empty()) dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK) return;
    OpenDocument(dialog.GetPathName());
}

bool CViewerWindow::OpenDocument(const std::wstring& path) {
    if (!viewer_) return false;
    const BString text(path);
    if (text.get() == nullptr) return false;
    // The control reports a document it cannot open in its own message box
    // (QuietOpen is off, as for a viewer on its own) and then shows nothing.
    viewer_->put_DocumentPath(text.get());
    viewer_->OpenDocument();
    // Success is judged by the sheets the control now reports, so a document without any counts as
    // not opened.
    if (SheetCount() < 1) {
        documentPath_.clear();
        // Writes a status text of its own, so the failure message has to follow it.
        UpdateTitleAndStatus();
        SetStatus(L"Could not open " + FileNameOf(path) + L".");
        return false;
    }
    // Set before ShowSheet, which builds the title and status from it.
    documentPath_ = path;
    ShowSheet(1);
    return true;
}

// Sections plus extras, asked of the control on each call: 4 sections and 2 extras give 6. Extras
// without sections count as no sheets, and so does a failure to get the sections; a failure to get
// the extras only leaves them out.
LONG CViewerWindow::SheetCount() const {
    if (!viewer_) return 0;
    ComPtr<IDispatch> sections;
    if (FAILED(viewer_->get_Sections(sections.put())) || !sections) return 0;
    ComPtr<IMeridanSections> list;
    LONG count = 0, extra = 0;
    if (FAILED(sections->QueryInterface(IID_IMeridanSections, list.put_void())) || !list ||
        FAILED(list->get_Count(&count)))
        return 0;
    if (FAILED(viewer_->get_ExtraCount(&extra))) extra = 0;
    return count > 0 ? count + (extra > 0 ? extra : 0) : 0;
}

// Sheets count from 1 and the number is clamped: of 6 sheets, 0 becomes 1 and 7 becomes 6. Without
// a document nothing changes.
void CViewerWindow::ShowSheet(LONG sheet) {
    const LONG count = SheetCount();
    if (!viewer_ || count < 1) return;
    if (sheet < 1) sheet = 1;
    if (sheet > count) sheet = count;
    viewer_->put_CurrentSheet(sheet);
    UpdateTitleAndStatus();
}

void CViewerWindow::StartBatchPrint() {
    // The printer may have changed since the last print.
    settings_.LoadFromDefaultPrinter();
    SetStatus(L"Batch print: the wizard is open.");
    // The wizard runs modally in here; the progress dialog it leaves behind
    // lives on this thread, served by the message loop.
    if (module_.Show(window_, settings_.Record(), &CViewerWindow::OnBatchPrintFinished)) {
        SetStatus(L"Batch print running on " +
                  (settings_.PrinterName().empty() ? std::wstring(L"the default printer")
                                                   : settings_.PrinterName()) +
                  L"\u2026");
    } else {
        // No print was started, so the line about the open wizard gives way to the document's own.
        UpdateTitleAndStatus();
    }
}

// The callback carries no outcome, so cancelled and completed prints are counted alike.
void CViewerWindow::OnBatchPrintEnded() {
    ++batchPrintsEnded_;
    SetStatus(L"Batch print ended (" + std::to_wstring(batchPrintsEnded_) +
              (batchPrintsEnded_ == 1 ? L" time" : L" times") + L" in this session).");
}

void CViewerWindow::UpdateTitleAndStatus() {
    if (window_ == nullptr) return;
    if (documentPath_.empty()) {
        ::SetWindowTextW(window_, kViewerWindowTitle);
        SetStatus(L"No document open. Open one with File > Open.");
        return;
    }
    const std::wstring name = FileNameOf(documentPath_);
    ::SetWindowTextW(window_, (name + L" - " + kViewerWindowTitle).c_str());
    // Stays 0 in the text when there is no control to ask.
    LONG sheet = 0;
    if (viewer_) viewer_->get_CurrentSheet(&sheet);
    SetStatus(L"Sheet " + std::to_wstring(sheet) + L" of " + std::to_wstring(SheetCount()) +
              L" - " + name);
}

void CViewerWindow::SetStatus(const std::wstring& text) {
    // A status bar's window text is its first part, which tests read too.
    if (status_ != nullptr) ::SetWindowTextW(status_, text.c_str());
}
