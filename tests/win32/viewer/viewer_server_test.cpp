// The viewer control's in-process server under Wine: DllCanUnloadNow while
// objects live whatever a caller's locks do, and a registration that fails
// halfway in the real registry.
#include <windows.h>
// After windows.h, which it needs.
#include <objbase.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "SheafViewerControl.h"
#include "platform/win32/com_types.h"
#include "viewer_control/registration.h"
#include "win32/registry_values.h"
#include "win32_test_support.h"

namespace {

using win32test::StringValue;

// Loads the viewer control's DLL into the test process and drives its exports by hand, then runs
// RegisterViewerClass against a scratch registry root. The server test follows DllCanUnloadNow
// from an idle server through live objects and locks back to idle. The registration tests put a
// volatile key at the program id's path so that registration fails, then read back what is left
// through StringValue and KeyExists. Each of them has its own ScratchRoot, which must hold an open
// key before anything is registered under it.
std::wstring ControlPath() { return win32test::ExecutableFolder() + L"SheafMeridanViewer.dll"; }

TEST(ViewerServerTest, AnUnlockWithoutALockDoesNotLetTheServerGoWithObjectsAlive) {
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    HMODULE server = ::LoadLibraryW(ControlPath().c_str());
    ASSERT_NE(server, nullptr);
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    using CanUnloadNow = HRESULT(WINAPI*)();
    auto getClassObject = win32test::ProcAddress<GetClassObject>(server, "DllGetClassObject");
    auto canUnloadNow = win32test::ProcAddress<CanUnloadNow>(server, "DllCanUnloadNow");
    ASSERT_TRUE(getClassObject && canUnloadNow);
    ASSERT_EQ(canUnloadNow(), S_OK) << "nothing of the server is in use yet";

    {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(CLSID_MeridanViewer, IID_IClassFactory, factory.put_void()), S_OK);
        ComPtr<IUnknown> control;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, control.put_void()), S_OK);
        // A server that let these calls lower a count shared with its objects could reach zero or
        // less while the control still lives. The S_FALSE check below rules that out.
        EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED) << "an unlock without a lock";
        EXPECT_EQ(factory->LockServer(FALSE), E_UNEXPECTED);
        // The factory goes first, so that the S_FALSE that follows is owed to the control alone.
        factory.reset();
        EXPECT_EQ(canUnloadNow(), S_FALSE) << "the control lives";
        control.reset();
    }
    EXPECT_EQ(canUnloadNow(), S_OK);

    // A lock taken through one factory holds the server until it is given
    // back, also through another factory.
    {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(CLSID_MeridanViewer, IID_IClassFactory, factory.put_void()), S_OK);
        // The factory is gone when this block ends, so only the lock can account for the S_FALSE
        // after it.
        EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    }
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "locked";
    {
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(CLSID_MeridanViewer, IID_IClassFactory, factory.put_void()), S_OK);
        EXPECT_EQ(factory->LockServer(FALSE), S_OK);
    }
    EXPECT_EQ(canUnloadNow(), S_OK);
    ::FreeLibrary(server);
    ::CoUninitialize();
}

std::wstring ClassIdText() {
    // A GUID in braces takes 38 characters and a terminator, 39 in all, so 40 is enough.
    wchar_t text[40] = {};
    ::StringFromGUID2(CLSID_MeridanViewer, text, 40);
    return text;
}

// Both paths are relative to the root handed to RegisterViewerClass, so they hold under the
// scratch root too.
const std::wstring kClassKey = L"Software\\Classes\\CLSID\\" + ClassIdText();
const std::wstring kProgIdKey = std::wstring(L"Software\\Classes\\") + kMeridanViewerProgId;

// Tells only whether the key opens for reading: a key that exists but denies access counts as
// absent.
bool KeyExists(HKEY root, const std::wstring& key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

// A registry root of the test's own under HKCU, removed again at the end.
class ScratchRoot {
  public:
    // The process id keeps test runs side by side apart. Ids are reused, so a leftover tree is
    // deleted before the key is created. A failed creation leaves key_ null, which the tests check
    // through get().
    ScratchRoot()
        : path_(L"Software\\SheafBatchPrintTests\\viewer-registration-" +
                std::to_wstring(::GetCurrentProcessId())) {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    }
    ~ScratchRoot() {
        if (key_ != nullptr) ::RegCloseKey(key_);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, path_.c_str());
    }
    ScratchRoot(const ScratchRoot&) = delete;
    ScratchRoot& operator=(const ScratchRoot&) = delete;
    HKEY get() const { return key_; }

    // A key that refuses every new child key: the registry allows only
    // volatile children under a volatile key, and registration writes
    // lasting ones.
    void MakeKeyRefuseChildren(const std::wstring& key, const wchar_t* defaultValue) {
        ::RegDeleteTreeW(key_, key.c_str());
        ::RegDeleteKeyW(key_, key.c_str());
        HKEY created = nullptr;
        // The old key has to be gone by now: RegCreateKeyExW opens an existing key as it is and
        // ignores the volatile option.
        ASSERT_EQ(::RegCreateKeyExW(key_, key.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                                    KEY_ALL_ACCESS, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        // Null leaves the key without a default value. The size is in bytes and includes the
        // terminator: "Earlier name" has 12 characters, so 13 * 2 = 26 bytes.
        if (defaultValue != nullptr)
            ::RegSetValueExW(created, nullptr, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(defaultValue),
                             static_cast<DWORD>((wcslen(defaultValue) + 1) * sizeof(wchar_t)));
        HKEY child = nullptr;
        // Tries the refusal out at once, so that a registry without this rule shows up here and
        // not as a puzzling registration result.
        const LSTATUS refused =
            ::RegCreateKeyExW(created, L"child", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &child, nullptr);
        // Both handles are closed before the assertion, which returns from this function when it
        // fails.
        if (child != nullptr) ::RegCloseKey(child);
        ::RegCloseKey(created);
        ASSERT_NE(refused, ERROR_SUCCESS) << "the registry refuses a lasting child";
    }

  private:
    std::wstring path_;
    HKEY key_ = nullptr;
};

TEST(ViewerRegistrationTest, ARegistrationThatFailsHalfwayLeavesTheOneBeforeItAsItWas) {
    ScratchRoot root;
    ASSERT_NE(root.get(), nullptr);
    const std::wstring before = L"C:\\Before\\SheafMeridanViewer.dll";
    ASSERT_EQ(RegisterViewerClass(root.get(), before), S_OK);
    // The program id's key, written last, now refuses its CLSID subkey.
    root.MakeKeyRefuseChildren(kProgIdKey, L"Earlier name");

    // The path differs from the first one, so a server path left over from the failed attempt
    // would show in the next check.
    EXPECT_TRUE(FAILED(RegisterViewerClass(root.get(), L"C:\\After\\SheafMeridanViewer.dll")));
    EXPECT_EQ(StringValue(root.get(), kClassKey + L"\\InprocServer32", nullptr), before)
        << "the registration that worked stays";
    EXPECT_EQ(StringValue(root.get(), kClassKey + L"\\InprocServer32", L"ThreadingModel"),
              L"Apartment");
    EXPECT_EQ(StringValue(root.get(), kClassKey + L"\\ProgID", nullptr), kMeridanViewerProgId);
    EXPECT_TRUE(StringValue(root.get(), kClassKey + L"\\Control", nullptr));
    EXPECT_EQ(StringValue(root.get(), kProgIdKey, nullptr), L"Earlier name")
        << "a value written before the failure is put back";
}

TEST(ViewerRegistrationTest, AFirstRegistrationThatFailsHalfwayLeavesNothingOfItself) {
    ScratchRoot root;
    ASSERT_NE(root.get(), nullptr);
    // No default value is set, so one found there afterwards could come only from the
    // registration.
    root.MakeKeyRefuseChildren(kProgIdKey, nullptr);

    EXPECT_TRUE(FAILED(RegisterViewerClass(root.get(), ControlPath())));
    // Asks for the key itself, since a key left behind empty would go unnoticed if only its values
    // were read.
    EXPECT_FALSE(KeyExists(root.get(), kClassKey)) << "the keys it created go again";
    EXPECT_TRUE(KeyExists(root.get(), kProgIdKey)) << "a key that was there stays";
    // Counts only together with the check before it: the key is still there, so the value is not
    // missing merely because its key was deleted.
    EXPECT_FALSE(StringValue(root.get(), kProgIdKey, nullptr)) << "without the value written";
}

}  // namespace
