/*
 * Checks which registry branch the printing preferences go to and how the chain of keys leading
 * there is opened. The system version picks the branch. WriteValue opens the chain and stores one
 * value, and the tests then look in the fake registry for where it landed and which branches were
 * touched. Other tests deny or fail single keys of the chain and check the code the caller gets.
 * CSystemVersion keeps its first answer, so the fake's version has to be set before the object is
 * first asked.
 */
#include "settings/printing_key.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_os_version.h"
#include "platform/fake/fake_registry.h"

namespace {

constexpr wchar_t kVistaPath[] =
    L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";
constexpr wchar_t kOldPath[] = L"HKCU\\Software\\Vantrel\\Plansight\\Preferences\\Printing";

// Returns the code of the open alone; whether the value arrived is for the caller to check in the
// registry. The key is local, so its handles are gone by the time the caller counts them.
long WriteValue(FakeRegistry& registry, CSystemVersion& version, const std::wstring& product) {
    CSettingsKey key(registry);
    long r = OpenPrintingKey(key, registry, version, product);
    if (r == 0) WriteStringValue(key, L"BatchPrint", L"NAME");
    return r;
}

TEST(PrintingKeyTest, ProductKeyDropsOnlyALeadingMakerName) {
    EXPECT_EQ(ProductKeyName(L"Vantrel Plansight"), L"Plansight");
    EXPECT_EQ(ProductKeyName(L"Plansight Vantrel Tools"), L"Plansight Vantrel Tools");
    EXPECT_EQ(ProductKeyName(L"Plansight"), L"Plansight");
    // No space follows the maker's name here, so it is part of one word and stays.
    EXPECT_EQ(ProductKeyName(L"VantrelPlansight"), L"VantrelPlansight");
}

TEST(PrintingKeyTest, VersionSixAndLaterUseTheLowIntegrityBranchOnly) {
    FakeRegistry registry;
    FakeOsVersion os;
    os.majorVersion = 6;
    CSystemVersion version(os);
    ASSERT_EQ(WriteValue(registry, version, L"Vantrel Plansight"), 0);
    EXPECT_TRUE(registry.GetValue(kVistaPath, L"BatchPrint"));
    EXPECT_FALSE(registry.EverTouched(L"HKCU\\Software\\Vantrel"));
    EXPECT_EQ(registry.OpenHandleCount(), 0) << "every key of the chain is closed";
}

TEST(PrintingKeyTest, EarlierVersionsNeverTouchTheLowIntegrityBranch) {
    FakeRegistry registry;
    FakeOsVersion os;
    os.majorVersion = 5;
    CSystemVersion version(os);
    ASSERT_EQ(WriteValue(registry, version, L"Vantrel Plansight"), 0);
    EXPECT_TRUE(registry.GetValue(kOldPath, L"BatchPrint"));
    EXPECT_FALSE(registry.EverTouched(L"HKCU\\Software\\AppDataLow"));
}

TEST(PrintingKeyTest, TheVersionIsAskedOnceAndKept) {
    FakeOsVersion os;
    os.majorVersion = 5;
    CSystemVersion version(os);
    EXPECT_FALSE(version.IsVistaOrLater());
    // The count after the first question is the reference, so the test does not depend on how many
    // queries that question takes.
    const int asked = os.queries;
    // If the version were asked again, 10 would turn the answer to true.
    os.majorVersion = 10;
    EXPECT_FALSE(version.IsVistaOrLater());
    EXPECT_EQ(os.queries, asked);
}

TEST(PrintingKeyTest, UpperKeysFallBackToReadOnlyButTheLowerOnesDoNot) {
    struct Case {
        const wchar_t* denied;
        long expected;
    };
    // The first three keys are only passed through on the way down, so read access is enough for
    // them. Preferences and Printing need write access, and a denial there reaches the caller.
    const Case cases[] = {
        {L"HKCU\\Software\\AppDataLow\\Software", 0},
        {L"HKCU\\Software\\AppDataLow\\Software\\Vantrel", 0},
        {L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight", 0},
        {L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences",
         registry::kAccessDenied},
        {kVistaPath, registry::kAccessDenied},
    };
    for (const Case& c : cases) {
        FakeRegistry registry;
        registry.AddKey(kVistaPath);  // every level exists, so read-only opens succeed
        registry.DenyWriteAccess(c.denied);
        // The version is left at the fake's default, which has to be 6 or later, since the denied
        // keys lie in the low integrity branch.
        FakeOsVersion os;
        CSystemVersion version(os);
        CSettingsKey key(registry);
        EXPECT_EQ(OpenPrintingKey(key, registry, version, L"Vantrel Plansight"), c.expected)
            << std::string(c.denied, c.denied + wcslen(c.denied));
        // After a failure no key of the chain may be left in the object, not even one that did
        // open.
        EXPECT_EQ(key.HasKey(), c.expected == 0);
    }
}

TEST(PrintingKeyTest, FailuresReturnTheRegistryCodeOrBadKey) {
    FakeOsVersion os;
    {
        FakeRegistry registry;
        // A failure this high up comes back as kBadKey, not as the code set here.
        registry.FailKey(L"HKCU\\Software\\AppDataLow", registry::kAccessDenied);
        CSystemVersion version(os);
        CSettingsKey key(registry);
        EXPECT_EQ(OpenPrintingKey(key, registry, version, L"Vantrel Plansight"), registry::kBadKey);
    }
    {
        FakeRegistry registry;
        // With only write access denied this same key opens, as the test above shows. Here it
        // fails altogether, its code comes back unchanged, and the keys opened before it are
        // closed.
        registry.FailKey(L"HKCU\\Software\\AppDataLow\\Software\\Vantrel", 1450);
        CSystemVersion version(os);
        CSettingsKey key(registry);
        EXPECT_EQ(OpenPrintingKey(key, registry, version, L"Vantrel Plansight"), 1450);
        EXPECT_EQ(registry.OpenHandleCount(), 0);
    }
}

}  // namespace
