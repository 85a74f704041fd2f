// The module-state scopes restore the caller's state on every exit, and fonts
// are copied with new weight and height.
#include <windows.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <stdexcept>

#include "ui/fonts.h"
#include "ui/module_state.h"

namespace {

TEST(ModuleStateTest, ResourceHandleIsRestoredAlsoWhenAnExceptionPasses) {
    HINSTANCE outer = reinterpret_cast<HINSTANCE>(0x1000);
    HINSTANCE inner = reinterpret_cast<HINSTANCE>(0x2000);
    CResourceHandleScope caller(outer);
    try {
        CResourceHandleScope module(inner);
        EXPECT_EQ(CurrentResourceHandle(), inner);
        throw std::runtime_error("passes through");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(CurrentResourceHandle(), outer);
}

TEST(ModuleStateTest, OleIsBalancedOnTheCallingThread) {
    {
        COleScope scope;
        EXPECT_TRUE(scope.Available());
    }
    // Balanced: the thread is uninitialised again, so a fresh initialisation
    // reports S_OK rather than S_FALSE.
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    EXPECT_EQ(hr, S_OK);
    if (SUCCEEDED(hr)) ::CoUninitialize();
}

TEST(FontsTest, MakeFontReplacesWeightAndHeightOnly) {
    HFONT base = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW before{};
    ASSERT_NE(::GetObjectW(base, sizeof(before), &before), 0);
    UniqueFont made = MakeFont(base, 700, 20);
    ASSERT_TRUE(made);
    LOGFONTW after{};
    ASSERT_NE(::GetObjectW(made.get(), sizeof(after), &after), 0);
    EXPECT_EQ(after.lfWeight, 700);
    EXPECT_EQ(after.lfHeight, 20);
    EXPECT_STREQ(after.lfFaceName, before.lfFaceName);
    EXPECT_EQ(after.lfItalic, before.lfItalic);
    EXPECT_FALSE(MakeFont(nullptr, 400, 14));
}

}  // namespace
