/*
 * Copies screen pixels through an off-screen GDI bitmap, reorders them to RGB, encodes them as PNG
 * in memory and writes the result in one call. The file is created only after capture and encoding
 * succeed, so an earlier failure leaves an existing file at that path untouched. Window shots wait
 * for painting first, then pass the windows' joint rectangle to the same capture.
 */
#include "screenshot.h"

#include <cstdint>
#include <vector>

#include "png/png_encoder.h"
#include "win32/win32_test_support.h"

namespace e2e {

bool SaveScreenRect(const RECT& rect, const std::wstring& path) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;

    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool copied = false;
    std::vector<std::uint8_t> raw;
    if (bitmap != nullptr) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        // GDI may batch drawing calls, so the flush must come before the bitmap's memory is read
        // directly through bits.
        copied =
            ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
        ::GdiFlush();
        if (copied) {
            const auto* pixels = static_cast<const std::uint8_t*>(bits);
            raw.reserve(static_cast<std::size_t>(height) * 3 * static_cast<std::size_t>(width));
            for (int y = 0; y < height; ++y) {
                // Rows of 32-bit pixels need no padding: at width 3, row 1 starts at byte 12. Each
                // pixel is stored blue, green, red, unused, hence the offsets 2, 1, 0 below.
                const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width * 4;
                for (int x = 0; x < width; ++x) {
                    raw.push_back(row[4 * x + 2]);
                    raw.push_back(row[4 * x + 1]);
                    raw.push_back(row[4 * x + 0]);
                }
            }
        }
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    if (!copied) return false;

    const std::vector<std::uint8_t> encoded =
        png::EncodeRgb(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                       raw.data(), 3 * static_cast<std::size_t>(width));
    if (encoded.empty()) return false;

    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool wrote = ::WriteFile(file, encoded.data(), static_cast<DWORD>(encoded.size()),
                                   &written, nullptr) != FALSE &&
                       written == encoded.size();
    ::CloseHandle(file);
    return wrote;
}

Shot ShootWindows(std::initializer_list<HWND> windows, const std::wstring& path) {
    Shot shot;
    shot.painted = true;
    // A window that fails to paint in time only clears the flag; the shot is still taken.
    for (HWND window : windows)
        if (!win32test::WaitUntilPainted(window)) shot.painted = false;
    // UnionRect ignores empty rectangles, so the zero start doesn't pull in the screen origin:
    // (10,10,50,50) and (40,20,90,60) give (10,10,90,60). With no windows it stays empty and
    // saving returns false.
    RECT rect{};
    for (HWND window : windows) {
        RECT part{};
        ::GetWindowRect(window, &part);
        ::UnionRect(&rect, &rect, &part);
    }
    shot.saved = SaveScreenRect(rect, path);
    return shot;
}

std::wstring ScreenshotFolder(const std::wstring& locale) {
    // CreateDirectoryW makes one level only, so the parent comes first.
    const std::wstring folder = win32test::ExecutableFolder() + L"..\\screenshots";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    ::CreateDirectoryW((folder + L"\\" + locale).c_str(), nullptr);
    return folder + L"\\" + locale;
}

}  // namespace e2e
