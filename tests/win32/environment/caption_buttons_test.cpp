// The test prefix draws a window's caption buttons with their symbols. Wine
// draws them with the Marlett font, whose letters "0", "1" and "r" are the
// minimise bar, the maximise box and the close cross; without the font the
// letters themselves show. Checked on a screenshot of a window's caption,
// kept as build/win32/screenshots/en-US/test-prefix-caption-buttons.png.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/screenshot.h"
#include "win32_test_support.h"

namespace {

// What the screen shows in a rectangle, one flag per pixel: ink is a grey
// clearly darker than a button's face, antialiased edges included; the
// caption's colour and the buttons' highlights are not.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<bool> dark;
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               dark[static_cast<std::size_t>(y) * width + x];
    }
};

Ink ReadInk(const RECT& rect) {
    Ink ink;
    ink.width = rect.right - rect.left;
    ink.height = rect.bottom - rect.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = ink.width;
    info.bmiHeader.biHeight = -ink.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        if (::BitBlt(memory, 0, 0, ink.width, ink.height, screen, rect.left, rect.top, SRCCOPY)) {
            ::GdiFlush();
            const auto* pixels = static_cast<const unsigned char*>(bits);
            ink.dark.resize(static_cast<std::size_t>(ink.width) * ink.height);
            for (std::size_t i = 0; i < ink.dark.size(); ++i) {
                const int b = pixels[4 * i], g = pixels[4 * i + 1], r = pixels[4 * i + 2];
                const bool grey = std::abs(r - g) < 16 && std::abs(g - b) < 16;
                ink.dark[i] = grey && (r + g + b) / 3 < 200;
            }
        }
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return ink;
}

// One symbol: a connected patch of ink, in its box.
struct Glyph {
    int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The ink without the long straight lines (runs of at least the given
// lengths): the buttons' shadows and the window's frame, which would join
// the symbols they touch.
Ink WithoutLines(const Ink& ink, int across, int down) {
    Ink out = ink;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width;) {
            int end = x;
            while (ink.At(end, y)) ++end;
            if (end - x >= across)
                for (int i = x; i < end; ++i)
                    out.dark[static_cast<std::size_t>(y) * ink.width + i] = false;
            x = end > x ? end : x + 1;
        }
    for (int x = 0; x < ink.width; ++x)
        for (int y = 0; y < ink.height;) {
            int end = y;
            while (ink.At(x, end)) ++end;
            if (end - y >= down)
                for (int i = y; i < end; ++i)
                    out.dark[static_cast<std::size_t>(i) * ink.width + x] = false;
            y = end > y ? end : y + 1;
        }
    return out;
}

// The symbols from left to right: connected patches of ink.
std::vector<Glyph> Glyphs(const Ink& ink) {
    std::vector<Glyph> glyphs;
    std::vector<bool> seen(ink.dark.size());
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x) {
            if (!ink.At(x, y) || seen[static_cast<std::size_t>(y) * ink.width + x]) continue;
            Glyph g{x, y, x, y};
            std::vector<POINT> open{{x, y}};
            seen[static_cast<std::size_t>(y) * ink.width + x] = true;
            while (!open.empty()) {
                const POINT p = open.back();
                open.pop_back();
                g.left = std::min<int>(g.left, p.x);
                g.right = std::max<int>(g.right, p.x);
                g.top = std::min<int>(g.top, p.y);
                g.bottom = std::max<int>(g.bottom, p.y);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x + dx, ny = p.y + dy;
                        if (!ink.At(nx, ny) || seen[static_cast<std::size_t>(ny) * ink.width + nx])
                            continue;
                        seen[static_cast<std::size_t>(ny) * ink.width + nx] = true;
                        open.push_back({nx, ny});
                    }
            }
            glyphs.push_back(g);
        }
    std::sort(glyphs.begin(), glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.left < b.left; });
    return glyphs;
}

// The share of a glyph's dark pixels whose mirror image is dark too.
double MirroredShare(const Ink& ink, const Glyph& g, bool leftRight) {
    int dark = 0, mirrored = 0;
    for (int y = g.top; y <= g.bottom; ++y)
        for (int x = g.left; x <= g.right; ++x) {
            if (!ink.At(x, y)) continue;
            ++dark;
            const int mx = leftRight ? g.left + g.right - x : x;
            const int my = leftRight ? y : g.top + g.bottom - y;
            if (ink.At(mx, my)) ++mirrored;
        }
    return dark == 0 ? 0 : static_cast<double>(mirrored) / dark;
}

bool RowFull(const Ink& ink, const Glyph& g, int y) {
    for (int x = g.left; x <= g.right; ++x)
        if (!ink.At(x, y)) return false;
    return true;
}
bool ColumnFull(const Ink& ink, const Glyph& g, int x) {
    for (int y = g.top; y <= g.bottom; ++y)
        if (!ink.At(x, y)) return false;
    return true;
}

// The ink as text, one line per row, for the failure messages.
std::string Picture(const Ink& ink) {
    std::string text;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) text += ink.At(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

LRESULT CALLBACK PlainWindow(HWND window, UINT message, WPARAM w, LPARAM l) {
    return ::DefWindowProcW(window, message, w, l);
}

TEST(TestPrefix, CaptionButtonsShowTheirSymbols) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PlainWindow;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"SbpCaptionButtons";
    ASSERT_NE(::RegisterClassW(&windowClass), 0);
    HWND window =
        ::CreateWindowExW(0, windowClass.lpszClassName, L"Caption buttons", WS_OVERLAPPEDWINDOW, 40,
                          40, 360, 160, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
    ::UpdateWindow(window);

    // The buttons stand at the right end of the caption, between the top of
    // the window and its client area.
    RECT frame{};
    POINT client{0, 0};
    std::vector<Glyph> glyphs;
    Ink ink;
    RECT buttons{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        ::GetWindowRect(window, &frame);
        client = {0, 0};
        ::ClientToScreen(window, &client);
        buttons = {frame.right - 4 * ::GetSystemMetrics(SM_CXSIZE), frame.top, frame.right,
                   client.y};
        // A button is about SM_CXSIZE by SM_CYSIZE; its symbol is smaller.
        ink = WithoutLines(ReadInk(buttons), ::GetSystemMetrics(SM_CXSIZE) * 2 / 3,
                           ::GetSystemMetrics(SM_CYSIZE) * 2 / 3);
        glyphs = Glyphs(ink);
        if (glyphs.size() >= 3) break;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    } while (std::chrono::steady_clock::now() < deadline);

    const std::wstring shots = win32test::ExecutableFolder() + L"..\\screenshots";
    ::CreateDirectoryW(shots.c_str(), nullptr);
    ::CreateDirectoryW((shots + L"\\en-US").c_str(), nullptr);
    const RECT caption{frame.left, frame.top, frame.right, client.y};
    EXPECT_TRUE(e2e::SaveScreenRect(caption, shots + L"\\en-US\\test-prefix-caption-buttons.png"));
    ::DestroyWindow(window);

    ASSERT_GE(glyphs.size(), 3u) << "the caption shows three buttons:\n" << Picture(ink);
    const Glyph& minimise = glyphs[glyphs.size() - 3];
    const Glyph& maximise = glyphs[glyphs.size() - 2];
    const Glyph& close = glyphs[glyphs.size() - 1];

    // A flat bar low in its button, where "0" is a tall ring.
    EXPECT_LE(minimise.height(), 3) << "the minimise button shows a bar";
    EXPECT_GE(minimise.width(), 4) << "the minimise button shows a bar";

    // A box with a thick top edge, where "1" is a stroke.
    EXPECT_GE(maximise.width(), 6) << "the maximise button shows a box";
    EXPECT_TRUE(RowFull(ink, maximise, maximise.top) && RowFull(ink, maximise, maximise.bottom) &&
                ColumnFull(ink, maximise, maximise.left) &&
                ColumnFull(ink, maximise, maximise.right))
        << "the maximise button shows a box";
    EXPECT_FALSE(ink.At((maximise.left + maximise.right) / 2, (maximise.top + maximise.bottom) / 2))
        << "the maximise box is hollow";

    // A cross, the same mirrored either way, where "r" is lopsided.
    EXPECT_GE(close.width(), 5) << "the close button shows a cross";
    EXPECT_GE(MirroredShare(ink, close, true), 0.9) << "the close cross is the same mirrored";
    EXPECT_GE(MirroredShare(ink, close, false), 0.9) << "the close cross is the same upside down";
    EXPECT_TRUE(ink.At(close.left, close.top) && ink.At(close.right, close.top) &&
                ink.At(close.left, close.bottom) && ink.At(close.right, close.bottom))
        << "the close cross reaches its four corners";
}

}  // namespace
