// The modeless progress dialog (template 1006): the monitor's rules bound to
// a window, its timer and its Cancel button. It lives on the heap, owned by
// its window from creation on, and is freed when the window is destroyed.
#pragma once

#include <windows.h>

#include <memory>

#include "handoff/progress_monitor.h"
#include "ui/dialog.h"
#include "ui/progress_bar.h"

class CSheafBatchPrintProgDlg final : public CDialog, private IProgressView {
  public:
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kTimerPeriod = 150;
    static constexpr int kBarSide = 15;
    static constexpr int kBarTop = 45;
    static constexpr int kBarBottomGap = 50;

    // Creates the dialog's window from the current resource module, shown
    // without activation or hidden; the dialog then belongs to its window.
    // False when the window cannot be made (the monitor is then gone).
    static bool Start(std::unique_ptr<CProgressMonitor> monitor, bool visible);
    // Destroys every progress dialog still open, without a word or a
    // callback: at an explicit unload of the module, whose code their
    // windows run.
    static void CloseAll();

    explicit CSheafBatchPrintProgDlg(std::unique_ptr<CProgressMonitor> monitor);
    ~CSheafBatchPrintProgDlg() override;

  private:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnTimer(UINT_PTR id) override;
    void PostNcDestroy() override;

    // IProgressView
    void ShowProgress(std::int32_t count) override;
    void ShowStatus(const std::wstring& text) override;
    void StopTimer() override;
    void StartTimer() override;
    void Hide() override;
    WindowHandle Window() override;
    void Close() override;

    void CentreWithoutActivation();
    void CreateBar();

    void Link();
    void Unlink();

    std::unique_ptr<CProgressMonitor> monitor_;
    CProgressBar bar_;
    bool ownedByWindow_ = false;
    // The dialogs alive, in a list of plain pointers that needs no
    // destructor at process exit.
    CSheafBatchPrintProgDlg* next_ = nullptr;
    CSheafBatchPrintProgDlg* previous_ = nullptr;
};
