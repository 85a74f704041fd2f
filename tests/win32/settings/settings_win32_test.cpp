// The settings store and the locale choice over the real registry, and the
// resource modules loaded the way the module loads them.
#include <windows.h>

#include <gtest/gtest.h>

#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "settings/locale_resources.h"
#include "settings/printing_key.h"
#include "settings/resource_ids.h"
#include "win32_test_support.h"

namespace {

// Each test writes real values under HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE, runs the production
// code over them, then checks the outcome through the plain Windows API or a separately loaded
// resource module. The registry is the state the tests share, so they delete their keys again: the
// two settings tests inline, the locale tests in the fixture's TearDown. In the locale tests the
// value must be stored before InitInstance or GetLocaleName runs, because that is when it takes
// effect.
constexpr wchar_t kLowPath[] =
    L"Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";
constexpr wchar_t kOldPath[] = L"Software\\Vantrel\\Plansight\\Preferences\\Printing";
constexpr wchar_t kLocaleKey[] = L"SOFTWARE\\Vantrel\\Plansight\\Settings";

bool KeyExists(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

// Any failure gives the marker text, so a missing key, a missing value and one too long for the
// 256-character buffer look the same to the caller.
std::wstring ReadValue(HKEY root, const wchar_t* path, const wchar_t* name) {
    wchar_t buffer[256] = {};
    DWORD size = sizeof(buffer);
    if (::RegGetValueW(root, path, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

// Deleting a tree that does not exist merely returns an error, which is ignored, so this works
// both before the first write and after the last.
void RemoveVendorKeys() {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\AppDataLow\\Software\\Vantrel");
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Vantrel");
}

// Answers yes for major versions up to 5 and no from 6 on, which sends OpenPrintingKey to the path
// outside AppDataLow whatever system runs the test.
class VersionFive : public IOsVersion {
  public:
    std::uint32_t PlatformId() override { return 2; }
    bool MajorVersionAtLeast(std::uint32_t major) override { return major <= 5; }
};

TEST(SettingsWin32Test, ValuesLandUnderTheKeyForTheReportedVersion) {
    RemoveVendorKeys();
    Win32Platform real;
    CSystemVersion version(real.osVersion);
    ASSERT_TRUE(version.IsVistaOrLater()) << "Wine reports version 6 or later";
    {
        // The inner scope destroys the key object before the value is read back independently.
        CSettingsKey key(real.registry);
        ASSERT_EQ(OpenPrintingKey(key, real.registry, version, L"Vantrel Plansight"), 0);
        ASSERT_TRUE(WriteStringValue(key, L"LastBPJFilePath", L"C:\\Jobs"));
    }
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, kLowPath, L"LastBPJFilePath"), L"C:\\Jobs");
    // Must run before the second half, which creates this very tree.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, L"Software\\Vantrel"));

    VersionFive five;
    CSystemVersion older(five);
    {
        CSettingsKey key(real.registry);
        ASSERT_EQ(OpenPrintingKey(key, real.registry, older, L"Vantrel Plansight"), 0);
        ASSERT_TRUE(WriteStringValue(key, L"BatchPrint", L"NAME"));
    }
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, kOldPath, L"BatchPrint"), L"NAME");
    // The first half left the AppDataLow key in place, so the marker here means that the value
    // itself was not written there.
    EXPECT_EQ(ReadValue(HKEY_CURRENT_USER, kLowPath, L"BatchPrint"), L"<missing>");
    RemoveVendorKeys();
}

TEST(SettingsWin32Test, AnExpandableValueIsReportedAsInvalidButFillsTheBuffer) {
    HKEY raw = nullptr;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\SbpTest", 0, nullptr, 0,
                                KEY_ALL_ACCESS, nullptr, &raw, nullptr),
              ERROR_SUCCESS);
    const wchar_t text[] = L"de-DE";
    ::RegSetValueExW(raw, L"Locale", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(text),
                     sizeof(text));
    ::RegCloseKey(raw);

    Win32Registry registry;
    CSettingsKey key(registry);
    ASSERT_EQ(key.Open(registry::kCurrentUser, L"Software\\SbpTest", registry::kKeyRead), 0);
    wchar_t buffer[16] = {};
    // Counts wchar_t elements, matching the buffer; its size in bytes would be 32.
    std::uint32_t count = 16;
    // The error code and the filled buffer come together, so a caller has to test the result and
    // cannot take text in the buffer as success.
    EXPECT_EQ(key.QueryStringValue(L"Locale", buffer, &count), registry::kInvalidData);
    EXPECT_STREQ(buffer, L"de-DE");
    key.Close();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\SbpTest");
}

class LocaleWin32Test : public ::testing::Test {
  protected:
    // An ASSERT in a helper returns only from the helper, so a test carries on after a failed key
    // creation. The stored size includes the terminator: de-DE takes (5 + 1) * 2 = 12 bytes.
    void SetLocale(HKEY root, const wchar_t* locale) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(root, kLocaleKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                    nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(key, L"Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                         static_cast<DWORD>((wcslen(locale) + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    // Runs even when an assertion ends the test early, so a stored locale does not leak into the
    // next test.
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vantrel");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vantrel\\Plansight\\Settings");
    }
    // Gets the expected text from the DLL itself, so the tests hold no translated captions. The
    // string is a std::wstring and stays valid after the module is freed. The locale is appended
    // directly, so the folder must end in a separator.
    std::wstring StringOf(const wchar_t* locale, unsigned id) {
        Win32ModuleInfo modules;
        const std::wstring path =
            win32test::ExecutableFolder() + locale + L"\\SheafBatchPrintRes.dll";
        ModuleHandle module = modules.LoadResourceModule(path);
        std::wstring text = modules.LoadResourceString(module, id);
        modules.FreeResourceModule(module);
        return text;
    }
    // As a fixture member it outlives the app objects that the test bodies build on its platform.
    Win32Platform real;
};

TEST_F(LocaleWin32Test, TheMachineLocaleChoosesTheResourceModule) {
    SetLocale(HKEY_LOCAL_MACHINE, L"de-DE");
    CSheafBatchPrintApp app(real.platform(),
                            reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
    app.InitInstance();
    ASSERT_NE(app.resourceModule, 0u);
    EXPECT_EQ(app.resourceModulePath,
              win32test::ExecutableFolder() + L"de-DE\\SheafBatchPrintRes.dll");
    EXPECT_EQ(app.caption, StringOf(L"de-DE", IDS_CAPTION));
    // Proves that the two modules differ in this string; without it the check above could pass
    // with English text or with two empty strings.
    EXPECT_NE(app.caption, StringOf(L"en-US", IDS_CAPTION));
    app.ExitInstance();
}

TEST_F(LocaleWin32Test, UnknownOrUnsafeLocalesFallBackToEnglish) {
    for (const wchar_t* locale : {L"xx-XX", L"..\\de-DE"}) {
        // Overwrites the value from the previous pass, as TearDown runs only after the whole loop.
        SetLocale(HKEY_CURRENT_USER, locale);
        CSheafBatchPrintApp app(real.platform(),
                                reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
        app.InitInstance();
        EXPECT_EQ(app.resourceModulePath,
                  win32test::ExecutableFolder() + L"en-US\\SheafBatchPrintRes.dll");
        EXPECT_EQ(app.caption, StringOf(L"en-US", IDS_CAPTION));
        app.ExitInstance();
    }
}

// Values stored with exactly the given code units, terminated or not.
TEST_F(LocaleWin32Test, ALocaleThatDoesNotFitWithItsTerminatorIsMissing) {
    struct Case {
        // A std::wstring keeps its length apart from its content, so an appended null counts in
        // size() and is stored, while a bare literal is stored without one.
        std::wstring units;
        const wchar_t* expected;
    };
    // The limit is 16 units including the terminator. Fifteen characters fit whether or not the
    // null was stored; sixteen unterminated ones fill 32 bytes and leave no room for it. The last
    // case has 32 characters plus a null and yields the default, not a shortened name.
    const Case cases[] = {
        {L"abcdefghijklmno", L"abcdefghijklmno"},  // 15 characters, no terminator
        {std::wstring(L"abcdefghijklmno") + L'\0', L"abcdefghijklmno"},
        {L"abcdefghijklmnop", L"en-US"},  // 16 characters, no terminator
        {std::wstring(L"abcdefghijklmnop") + L'\0', L"en-US"},
        {std::wstring(L"de-DE-abcdefghijklmnopqrstuvwxyz") + L'\0', L"en-US"},  // more data
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLocaleKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(key, L"Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.units.data()),
                         static_cast<DWORD>(c.units.size() * sizeof(wchar_t)));
        ::RegCloseKey(key);
        // Calls the lookup directly, so a made-up name can come back unchanged although no
        // resource module exists for it.
        EXPECT_EQ(GetLocaleName(real.registry, L"Plansight"), c.expected)
            << win32test::Narrow(c.units);
    }
}

}  // namespace
