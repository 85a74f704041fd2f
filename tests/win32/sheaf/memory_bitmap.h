// A top-down 32-bit bitmap in a memory device context, for tests that check
// the pixels the renderer draws.
#pragma once

#include <windows.h>

#include <cstdint>

#include "sheaf/sheaf_document.h"

namespace sheaftest {

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// A top-down 32-bit bitmap selected into a memory device context.
class MemoryBitmap {
  public:
    MemoryBitmap() : dc_(::CreateCompatibleDC(nullptr)) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = ::CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        old_ = ::SelectObject(dc_, bitmap_);
        // Grey background, so the paper's white is visible as drawn.
        for (int i = 0; i < kWidth * kHeight; ++i) bits_[i] = 0x00808080;
    }
    ~MemoryBitmap() {
        ::SelectObject(dc_, old_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    MemoryBitmap(const MemoryBitmap&) = delete;
    MemoryBitmap& operator=(const MemoryBitmap&) = delete;

    HDC Dc() const { return dc_; }
    SheafColor Pixel(int x, int y) {
        ::GdiFlush();
        const std::uint32_t v = bits_[y * kWidth + x];
        return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v)};
    }

  private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

}  // namespace sheaftest
