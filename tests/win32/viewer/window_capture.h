// The pixels a window shows on the screen, to tell what it drew.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace viewertest {

// The pixels of a window's client area as the screen shows them, row by row
// from the top; empty when they cannot be had.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;
    COLORREF At(int x, int y) const {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

inline Pixels ClientPixels(HWND window) {
    Pixels pixels;
    RECT client{};
    if (!::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return pixels;
    HDC source = ::GetDC(window);
    HDC memory = ::CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && memory != nullptr) {
        HGDIOBJ previous = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
        ::GdiFlush();
        ::SelectObject(memory, previous);
        pixels.width = client.right;
        pixels.height = client.bottom;
        const auto* quad = static_cast<const std::uint32_t*>(bits);
        pixels.colours.reserve(static_cast<std::size_t>(client.right) * client.bottom);
        for (int i = 0; i < client.right * client.bottom; ++i) {
            const std::uint32_t v = quad[i];
            pixels.colours.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
        }
    }
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    if (memory != nullptr) ::DeleteDC(memory);
    ::ReleaseDC(window, source);
    return pixels;
}

// The smallest rectangle holding every pixel that passes test; empty when
// none does.
template <typename Test>
RECT BoxOf(const Pixels& pixels, Test test) {
    RECT box{pixels.width, pixels.height, 0, 0};
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (test(pixels.At(x, y))) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.right <= box.left) return RECT{0, 0, 0, 0};
    return box;
}

}  // namespace viewertest
