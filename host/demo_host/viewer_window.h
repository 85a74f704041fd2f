// The demo host's main window: the viewer control fills it, a menu opens a
// document and pages through its sheets, "Batch Print…" hands the module the
// window, the host's print settings and a callback, and a status bar says
// which sheet is shown and how batch prints went.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <oaidl.h>

#include <string>

#include "SheafViewerControl.h"
#include "batch_print_module.h"
#include "host_print_settings.h"
#include "platform/win32/com_types.h"
#include "ui/control_container.h"

class CViewerWindow {
  public:
    explicit CViewerWindow(CBatchPrintModule& module) : module_(module) {}
    ~CViewerWindow();
    CViewerWindow(const CViewerWindow&) = delete;
    CViewerWindow& operator=(const CViewerWindow&) = delete;

    // Registers the class, creates and shows the window with its control;
    // false with a message for the user in Error().
    bool Create(HINSTANCE instance, int show);
    HWND Window() const { return window_; }
    const std::wstring& Error() const { return error_; }

    // Opens a document in the control; false (and the status says why) when
    // the control could not open it.
    bool OpenDocument(const std::wstring& path);
    // The window's keyboard shortcuts; true when msg was one of them.
    bool TranslateShortcut(MSG& msg) const;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The module calls this when a batch print ends or is cancelled; it
    // carries no context, so it finds the one window through a static.
    static void __cdecl OnBatchPrintFinished();

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int command);
    void OnSize();
    void ChooseDocument();
    void ShowSheet(LONG sheet);
    void StartBatchPrint();
    void OnBatchPrintEnded();
    void UpdateTitleAndStatus();
    void SetStatus(const std::wstring& text);
    LONG SheetCount() const;

    CBatchPrintModule& module_;
    CHostPrintSettings settings_;
    CControlContainer container_;
    ComPtr<IMeridanViewer> viewer_;
    HWND window_ = nullptr;
    HWND status_ = nullptr;
    HMENU menu_ = nullptr;
    HACCEL shortcuts_ = nullptr;
    std::wstring documentPath_;
    std::wstring error_;
    int batchPrintsEnded_ = 0;

    static HWND finishedTarget_;
};
