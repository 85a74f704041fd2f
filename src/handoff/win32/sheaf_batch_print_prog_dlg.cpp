#include "handoff/win32/sheaf_batch_print_prog_dlg.h"

#include "settings/resource_ids.h"

namespace {

CSheafBatchPrintProgDlg* firstLive = nullptr;

}  // namespace

bool CSheafBatchPrintProgDlg::Start(std::unique_ptr<CProgressMonitor> monitor, bool visible) {
    auto dialog = std::make_unique<CSheafBatchPrintProgDlg>(std::move(monitor));
    // No owner: the dialog stands on its own beside the host's window.
    if (!dialog->Create(nullptr)) return false;
    HWND window = dialog->GetSafeHwnd();
    dialog->ownedByWindow_ = true;
    // From here on the window owns the dialog; PostNcDestroy takes it back.
    static_cast<void>(dialog.release());
    if (visible) ::ShowWindow(window, SW_SHOWNOACTIVATE);
    return true;
}

void CSheafBatchPrintProgDlg::CloseAll() {
    while (CSheafBatchPrintProgDlg* dialog = firstLive) {
        HWND window = dialog->GetSafeHwnd();
        // Destroying the window frees the dialog, which leaves the list; a
        // window of another thread cannot be destroyed here and stays.
        if (window == nullptr || !::DestroyWindow(window)) dialog->Unlink();
    }
}

CSheafBatchPrintProgDlg::CSheafBatchPrintProgDlg(std::unique_ptr<CProgressMonitor> monitor)
    : CDialog(IDD_PROGRESS), monitor_(std::move(monitor)) {
    monitor_->Attach(*this);
    Link();
}

CSheafBatchPrintProgDlg::~CSheafBatchPrintProgDlg() { Unlink(); }

void CSheafBatchPrintProgDlg::Link() {
    next_ = firstLive;
    if (next_ != nullptr) next_->previous_ = this;
    firstLive = this;
}

void CSheafBatchPrintProgDlg::Unlink() {
    if (previous_ != nullptr)
        previous_->next_ = next_;
    else if (firstLive == this)
        firstLive = next_;
    if (next_ != nullptr) next_->previous_ = previous_;
    next_ = previous_ = nullptr;
}

bool CSheafBatchPrintProgDlg::OnInitDialog() {
    CentreWithoutActivation();
    CreateBar();
    ::SetTimer(GetSafeHwnd(), kTimerId, kTimerPeriod, nullptr);

    CWindowRef self(GetSafeHwnd());
    self.SetText(self.Text() + monitor_->jobFilePath());
    CWindowRef(Item(IDC_PROGRESS_STATUS)).SetText(monitor_->StatusText());
    return true;
}

void CSheafBatchPrintProgDlg::CentreWithoutActivation() {
    RECT desktop{};
    RECT dialog{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    ::GetWindowRect(GetSafeHwnd(), &dialog);
    const int x = (desktop.right - desktop.left) / 2 - (dialog.right - dialog.left) / 2;
    const int y = (desktop.bottom - desktop.top) / 2 - (dialog.bottom - dialog.top) / 2;
    ::SetWindowPos(GetSafeHwnd(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSheafBatchPrintProgDlg::CreateBar() {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&classes);
    RECT client{};
    ::GetClientRect(GetSafeHwnd(), &client);
    const int width = client.right - 2 * kBarSide;
    const int height = client.bottom - kBarBottomGap - kBarTop;
    HWND bar = ::CreateWindowExW(
        0, PROGRESS_CLASSW, L"",
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | PBS_SMOOTH, kBarSide, kBarTop,
        width, height, GetSafeHwnd(), nullptr,
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(GetSafeHwnd(), GWLP_HINSTANCE)), nullptr);
    bar_ = CProgressBar(bar);
    bar_.SetRange(0, monitor_->total());
}

void CSheafBatchPrintProgDlg::OnCancel() {
    // The standard cancel of a modeless dialog only hides it: the next ticks
    // end the print.
    if (monitor_->Cancel() && GetSafeHwnd() != nullptr) Hide();
}

void CSheafBatchPrintProgDlg::OnTimer(UINT_PTR id) {
    if (id != kTimerId) return;
    try {
        // The tick may end the print, which destroys this dialog: nothing of
        // it is touched afterwards.
        monitor_->Tick();
    } catch (...) {
        // Out of memory mid-tick: this print can no longer be watched. Only
        // this dialog goes; left to the dialog procedure, the error would end
        // whatever modal dialog runs meanwhile (a later wizard of the host).
        StopTimer();
        DestroyWindow();
    }
}

void CSheafBatchPrintProgDlg::PostNcDestroy() {
    if (!ownedByWindow_) return;
    const std::unique_ptr<CSheafBatchPrintProgDlg> reclaimed(this);
}

void CSheafBatchPrintProgDlg::ShowProgress(std::int32_t count) {
    bar_.SetPos(count);
    ::RedrawWindow(GetSafeHwnd(), nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CSheafBatchPrintProgDlg::ShowStatus(const std::wstring& text) {
    CWindowRef(Item(IDC_PROGRESS_STATUS)).SetText(text);
}

void CSheafBatchPrintProgDlg::StopTimer() { ::KillTimer(GetSafeHwnd(), kTimerId); }

void CSheafBatchPrintProgDlg::StartTimer() {
    ::SetTimer(GetSafeHwnd(), kTimerId, kTimerPeriod, nullptr);
}

void CSheafBatchPrintProgDlg::Hide() { ::ShowWindow(GetSafeHwnd(), SW_HIDE); }

WindowHandle CSheafBatchPrintProgDlg::Window() {
    return reinterpret_cast<WindowHandle>(GetSafeHwnd());
}

void CSheafBatchPrintProgDlg::Close() { DestroyWindow(); }
