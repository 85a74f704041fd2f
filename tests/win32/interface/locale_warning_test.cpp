// A module installed without any resource module warns once, with the fixed
// English texts, and still answers its exports.
#include <windows.h>

#include <gtest/gtest.h>

#include "win32_test_support.h"

namespace {

TEST(LocaleWarningTest, AModuleWithoutResourceModulesWarnsOnceNamingTheEnglishPath) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"sbp-no-resources";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring copy = folder + L"\\SheafBatchPrint.dll";
    ASSERT_TRUE(::CopyFileW((win32test::ExecutableFolder() + L"SheafBatchPrint.dll").c_str(),
                            copy.c_str(), FALSE));

    HMODULE module = ::LoadLibraryW(copy.c_str());
    ASSERT_NE(module, nullptr);
    auto cancel = win32test::ProcAddress<void(__cdecl*)()>(module, "CancelBatchPrint");
    ASSERT_NE(cancel, nullptr);
    {
        win32test::MessageBoxAnswerer answer(L"Locale Resource Error", IDOK);
        cancel();  // the first export call starts the module
        answer.Join();
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.text(), L"Unable to load the following locale resource:\n" + folder +
                                     L"\\en-US\\SheafBatchPrintRes.dll");
    }
    win32test::MessageBoxAnswerer second(L"Locale Resource Error", IDOK,
                                         std::chrono::milliseconds(500));
    cancel();  // started once: no second warning
    second.Join();
    EXPECT_FALSE(second.answered());

    ::FreeLibrary(module);
    ::DeleteFileW(copy.c_str());
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
