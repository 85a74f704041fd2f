/*
 * Passes a message box request to Win32 and returns the chosen button's id, 0 on failure.
 */
#include "ui/win32_message_boxes.h"

#include <windows.h>

int Win32MessageBoxes::Show(WindowHandle owner, const std::wstring& text,
                            const std::wstring& caption, std::uint32_t flags) {
    return ::MessageBoxW(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), flags);
}
