// A non-owning handle to a window: what every control wrapper shares. It
// never destroys the window it refers to, so it can wrap a window of someone
// else (the host's) for a while and let it go untouched.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CWindowRef {
  public:
    CWindowRef() = default;
    explicit CWindowRef(HWND window) : window_(window) {}

    HWND get() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }
    // Lets the window go without touching it.
    HWND Detach() {
        HWND window = window_;
        window_ = nullptr;
        return window;
    }

    bool IsVisible() const { return window_ && ::IsWindowVisible(window_) != FALSE; }
    bool IsEnabled() const { return window_ && ::IsWindowEnabled(window_) != FALSE; }
    void Show(bool shown) const {
        if (window_) ::ShowWindow(window_, shown ? SW_SHOW : SW_HIDE);
    }
    void Enable(bool enabled) const {
        if (window_) ::EnableWindow(window_, enabled ? TRUE : FALSE);
    }
    void SetText(const std::wstring& text) const {
        if (window_) ::SetWindowTextW(window_, text.c_str());
    }
    std::wstring Text() const {
        if (!window_) return {};
        const int length = ::GetWindowTextLengthW(window_);
        if (length <= 0) return {};
        std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
        const int got = ::GetWindowTextW(window_, buffer.data(), length + 1);
        return std::wstring(buffer.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    void SetFont(HFONT font, bool redraw) const {
        if (window_) ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    }
    HFONT Font() const {
        return window_ ? reinterpret_cast<HFONT>(::SendMessageW(window_, WM_GETFONT, 0, 0))
                       : nullptr;
    }
    // Pauses (false) and resumes drawing; resuming repaints the whole window.
    void SetRedraw(bool redraw) const {
        if (!window_) return;
        ::SendMessageW(window_, WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
        if (redraw) ::InvalidateRect(window_, nullptr, TRUE);
    }
    void Focus() const {
        if (window_) ::SetFocus(window_);
    }
    // The window's rectangle in the client coordinates of parent.
    RECT RectIn(HWND parent) const {
        RECT rect{};
        if (!window_) return rect;
        ::GetWindowRect(window_, &rect);
        ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // Moves and sizes the window; the z-order stays.
    void Move(const RECT& rect) const {
        if (window_)
            ::SetWindowPos(window_, nullptr, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

  protected:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return window_ ? ::SendMessageW(window_, message, wParam, lParam) : 0;
    }

  private:
    HWND window_ = nullptr;
};
