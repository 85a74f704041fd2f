/*
 * Reads the interface language from a fake registry and then finds, builds and loads the resource
 * DLL that belongs to it. The first tests store values and compare the name GetLocaleName gives,
 * with en-US as the answer when no usable name is found. The fixture tests give a fake module
 * table a path for the program's own module, from which the resource path is built and loaded,
 * with the English module as second choice. The fakes keep the load attempts and message boxes, so
 * the tests can also check what was not done.
 */
#include "settings/locale_resources.h"

#include <gtest/gtest.h>

#include "native/platform/narrow.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_module_info.h"
#include "platform/fake/fake_registry.h"

namespace {

// Both paths end in the bare product name. A lookup with the maker's name in front of it has to
// land on the same keys.
constexpr wchar_t kMachineKey[] = L"HKLM\\SOFTWARE\\Vantrel\\Plansight\\Settings";
constexpr wchar_t kUserKey[] = L"HKCU\\SOFTWARE\\Vantrel\\Plansight\\Settings";
constexpr ModuleHandle kOwnModule = 0x10000000;

// The zero becomes part of the stored data, so L"de-DE" is kept as six units. Without this call a
// case stores the bare five.
std::wstring Terminated(const std::wstring& text) { return text + L'\0'; }

TEST(LocaleNameTest, MachineKeyWinsAndIsTheOnlyOneRead) {
    FakeRegistry registry;
    EXPECT_EQ(GetLocaleName(registry, L"Plansight"), L"en-US") << "no key at all";

    registry.SetValue(kUserKey, L"Locale", registry::kTypeString, Terminated(L"fr-FR"));
    EXPECT_EQ(GetLocaleName(registry, L"Plansight"), L"fr-FR") << "user key when no machine key";

    // From here an existing machine key decides alone. It holds no value yet, so the answer falls
    // to en-US although fr-FR still stands under the user key.
    registry.AddKey(kMachineKey);
    EXPECT_EQ(GetLocaleName(registry, L"Plansight"), L"en-US")
        << "a machine key without the value hides the user value";

    registry.SetValue(kMachineKey, L"Locale", registry::kTypeString, Terminated(L"de-DE"));
    EXPECT_EQ(GetLocaleName(registry, L"Plansight"), L"de-DE");
    EXPECT_EQ(GetLocaleName(registry, L"Vantrel Plansight"), L"de-DE");
    // Counts the handles of all the lookups above, those that found no value included.
    EXPECT_EQ(registry.OpenHandleCount(), 0);
}

TEST(LocaleNameTest, OnlyPlainShortNamesAreUsed) {
    struct Case {
        std::uint32_t type;
        // The raw units of the value; they end in a zero only where the case adds one.
        std::wstring stored;
        const wchar_t* expected;
    };
    // A name may have 15 characters: "abcdefghijklmno" is used with or without a stored
    // terminator, while the 16 of "abcdefghijklmnop" give en-US either way. Backslash, slash,
    // colon and space rule a name out. It becomes a folder in the resource path, so "..\\..\\evil"
    // would lead away from the module's own directory.
    const Case cases[] = {
        {registry::kTypeString, Terminated(L"de-DE"), L"de-DE"},
        {registry::kTypeExpandString, Terminated(L"de-DE"), L"de-DE"},
        {registry::kTypeString, L"de-DE", L"de-DE"},  // stored without terminator
        {registry::kTypeString, Terminated(L""), L"en-US"},
        {registry::kTypeString, Terminated(L"abcdefghijklmno"), L"abcdefghijklmno"},
        {registry::kTypeString, Terminated(L"abcdefghijklmnop"), L"en-US"},  // 16 do not fit
        {registry::kTypeString, L"abcdefghijklmno", L"abcdefghijklmno"},     // 15, no terminator
        {registry::kTypeString, L"abcdefghijklmnop", L"en-US"},  // 16 without terminator
        {registry::kTypeString, L"abcdefghijklmnopq", L"en-US"},
        {registry::kTypeString, Terminated(L"de-DE-abcdefghijklmnopqrstuvwxyz"), L"en-US"},
        {registry::kTypeExpandString, L"abcdefghijklmnop", L"en-US"},
        {registry::kTypeString, Terminated(L"..\\..\\evil"), L"en-US"},
        {registry::kTypeString, Terminated(L"C:"), L"en-US"},
        {registry::kTypeString, Terminated(L"de DE"), L"en-US"},
        {registry::kTypeString, Terminated(L"de/DE"), L"en-US"},
    };
    for (const Case& c : cases) {
        for (bool filled : {false, true}) {
            // Whether or not a read that reports more data fills the buffer.
            FakeRegistry registry;
            // Both settings must give the same answer, so a name that is too long may not be
            // pieced together from what the read left in the buffer.
            registry.fillOnMoreData = filled;
            registry.SetValue(kMachineKey, L"Locale", c.type, c.stored);
            EXPECT_EQ(GetLocaleName(registry, L"Plansight"), c.expected)
                << nativetest::Narrow(c.stored) << (filled ? " (filled)" : "");
        }
    }
}

class ResourceModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file name at the end matters: GetModuleDirectory cuts it off and keeps the last
        // backslash.
        modules.moduleFiles[kOwnModule] = L"C:\\Program Files\\Plansight\\SheafBatchPrint.dll";
    }
    FakeModuleInfo modules;
    FakeMessageBoxes boxes;
};

TEST_F(ResourceModuleTest, PathsAreBuiltBesideTheModule) {
    EXPECT_EQ(GetModuleDirectory(modules, kOwnModule), L"C:\\Program Files\\Plansight\\");
    EXPECT_EQ(BuildResourcePath(modules, kOwnModule, L"de-DE", L"SheafBatchPrintRes.dll"),
              L"C:\\Program Files\\Plansight\\de-DE\\SheafBatchPrintRes.dll");
    // An empty locale still gets its separator, which leaves two backslashes in a row.
    EXPECT_EQ(BuildResourcePath(modules, kOwnModule, L"", L"x.dll"),
              L"C:\\Program Files\\Plansight\\\\x.dll");
    // A path without a backslash has no directory to give, and module 8 has no path at all. Both
    // come back as empty text.
    modules.moduleFiles[7] = L"nofolder.dll";
    EXPECT_EQ(GetModuleDirectory(modules, 7), L"");
    EXPECT_EQ(GetModuleDirectory(modules, 8), L"") << "unavailable path";
}

TEST_F(ResourceModuleTest, LocaleModuleFirstThenEnglishWithoutMessage) {
    // The second argument is the handle a load returns, so 2 or 1 tells below which module was
    // taken.
    modules.AddResourceModule(L"C:\\Program Files\\Plansight\\de-DE\\SheafBatchPrintRes.dll", 2);
    modules.AddResourceModule(L"C:\\Program Files\\Plansight\\en-US\\SheafBatchPrintRes.dll", 1);
    LoadedResourceModule german =
        LoadLocaleResourceModule(modules, boxes, kOwnModule, L"de-DE", kResourceModuleFile);
    EXPECT_EQ(german.handle, 2u);
    EXPECT_EQ(german.path, L"C:\\Program Files\\Plansight\\de-DE\\SheafBatchPrintRes.dll");

    // Nothing is registered for xx-XX, so the en-US path is tried next. The returned path is that
    // of the module really loaded, not of the one asked for.
    LoadedResourceModule fallback =
        LoadLocaleResourceModule(modules, boxes, kOwnModule, L"xx-XX", kResourceModuleFile);
    EXPECT_EQ(fallback.handle, 1u);
    EXPECT_EQ(fallback.path, L"C:\\Program Files\\Plansight\\en-US\\SheafBatchPrintRes.dll");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ResourceModuleTest, NeitherModuleGivesOneWarningNamingTheEnglishPath) {
    LoadedResourceModule none =
        LoadLocaleResourceModule(modules, boxes, kOwnModule, L"de-DE", kResourceModuleFile);
    EXPECT_EQ(none.handle, 0u);
    // Two paths can fail here, but one box is shown, and it names the English one.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              L"Unable to load the following locale resource:\n"
              L"C:\\Program Files\\Plansight\\en-US\\SheafBatchPrintRes.dll");
    EXPECT_EQ(boxes.shown[0].caption, L"Locale Resource Error");
    EXPECT_EQ(boxes.shown[0].flags, mb::kOk | mb::kIconExclamation);
    EXPECT_EQ(boxes.shown[0].owner, 0u);
}

TEST_F(ResourceModuleTest, NothingIsLoadedFromARelativePath) {
    // Without the module's own path the resource path would be relative and
    // be looked up along the search path.
    LoadedResourceModule none =
        LoadLocaleResourceModule(modules, boxes, 99, L"en-US", kResourceModuleFile);
    // Module 99 has no entry in the fake, so its directory is empty.
    EXPECT_EQ(none.handle, 0u);
    // The English second choice would be relative as well, so it may not be tried either. The
    // warning still appears.
    EXPECT_TRUE(modules.loadAttempts.empty());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
