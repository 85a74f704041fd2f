// What the demo host's main window is known by: its class and its commands
// (menu items and accelerators). Tests drive the window through them.
#pragma once

inline constexpr wchar_t kViewerWindowClass[] = L"SheafViewerDemoWindow";
inline constexpr wchar_t kViewerWindowTitle[] = L"Sheaf Viewer Demo";
inline constexpr int kViewerControlChildId = 100;
inline constexpr int kStatusBarChildId = 101;

enum ViewerCommand : int {
    kCommandOpen = 40001,
    kCommandBatchPrint = 40002,
    kCommandCancelBatchPrint = 40003,
    kCommandExit = 40004,
    kCommandPreviousSheet = 40011,
    kCommandNextSheet = 40012,
};
