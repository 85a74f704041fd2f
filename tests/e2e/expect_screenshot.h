// A screenshot a test expects to take: of windows that have painted, saved
// as screenshots\<locale>\<name>.png.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "screenshot.h"
#include "win32/win32_test_support.h"

namespace e2e {

inline void ExpectScreenshot(std::initializer_list<HWND> windows, const std::wstring& locale,
                             const std::wstring& name) {
    const Shot shot = ShootWindows(windows, ScreenshotFolder(locale) + L"\\" + name + L".png");
    EXPECT_TRUE(shot.painted) << "screenshot " << win32test::Narrow(name) << ": painted";
    EXPECT_TRUE(shot.saved) << "screenshot " << win32test::Narrow(name) << ": saved";
}

}  // namespace e2e
