/*
 * Tests the object that holds one open registry key, and the reading and writing of string values
 * through it. A key has to be opened or created before values can be used; a failed open leaves
 * the former key in place, and a successful one closes it. Most of the checks are about the
 * caller's buffer: the count goes in as its capacity and comes back as the length read, and the
 * text has to end inside it. The last test covers two helpers that answer true or false instead of
 * a registry code.
 */
#include "settings/settings_key.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_registry.h"

namespace {

class SettingsKeyTest : public ::testing::Test {
  protected:
    // The key has to be there beforehand, as Open does not make a missing one: it answers
    // kFileNotFound.
    void SetUp() override { registry.AddKey(L"HKCU\\Software\\Test"); }
    FakeRegistry registry;
};

TEST_F(SettingsKeyTest, OpenRequiresAParentAndKeepsTheOldKeyOnFailure) {
    CSettingsKey key(registry);
    EXPECT_EQ(key.Open(0, L"Software", registry::kKeyRead), registry::kBadKey);
    ASSERT_EQ(key.Open(registry::kCurrentUser, L"Software\\Test", registry::kKeyRead), 0);
    const RegistryKey held = key.key();
    EXPECT_EQ(key.Open(registry::kCurrentUser, L"Software\\Missing", registry::kKeyRead),
              registry::kFileNotFound);
    EXPECT_EQ(key.key(), held);
    ASSERT_EQ(key.Create(registry::kCurrentUser, L"Software\\New", registry::kKeyWrite), 0);
    EXPECT_NE(key.key(), held);
    EXPECT_EQ(registry.OpenHandleCount(), 1) << "the replaced key was closed";
    key.Close();
    EXPECT_EQ(registry.OpenHandleCount(), 0);
}

TEST_F(SettingsKeyTest, StringValuesRoundTripWithTheirTerminator) {
    CSettingsKey key(registry);
    EXPECT_EQ(key.SetStringValue(L"V", L"x"), registry::kBadKey) << "no key open";
    ASSERT_EQ(key.Open(registry::kCurrentUser, L"Software\\Test", registry::kKeyWrite), 0);
    // A null text is refused even though a key is open for writing.
    EXPECT_EQ(key.SetStringValue(L"V", nullptr), registry::kBadKey);
    ASSERT_EQ(key.SetStringValue(L"V", L"C:\\Jobs"), 0);
    // "C:\Jobs" has seven characters. The length 8 takes in the literal's terminator, which a
    // comparison with the plain literal would leave out.
    EXPECT_EQ(registry.GetValue(L"HKCU\\Software\\Test", L"V")->data, std::wstring(L"C:\\Jobs", 8));

    wchar_t buffer[32] = {};
    std::uint32_t count = 32;
    EXPECT_EQ(key.QueryStringValue(L"V", buffer, &count), 0);
    EXPECT_STREQ(buffer, L"C:\\Jobs");
    // The capacity of 32 is replaced by the units read: seven characters and the terminator.
    EXPECT_EQ(count, 8u);
    // Without a count the capacity is unknown, so nothing can be read.
    EXPECT_EQ(key.QueryStringValue(L"V", buffer, nullptr), registry::kInvalidData);
}

// Whatever the registry hands back, the buffer ends up holding a terminated
// text that lies inside it.
struct QueryCase {
    const char* name;
    std::uint32_t type;
    std::wstring stored;
    // In characters, as handed over in the count; the guard unit comes on top of it.
    std::uint32_t capacity;
    long result;
    // What the buffer has to hold afterwards, also where result is an error.
    std::wstring text;
};

TEST_F(SettingsKeyTest, QueryStringValueAlwaysLeavesATerminatedText) {
    // Eight characters in a buffer of eight lose their last one to the terminator, and the result
    // is still 0. Seventeen in sixteen give kMoreData and an empty text. A value of the wrong type
    // gives kInvalidData but leaves its text behind, so a caller has to go by the result and not
    // by the buffer.
    const QueryCase cases[] = {
        {"terminated", registry::kTypeString, std::wstring(L"de-DE", 6), 16, 0, L"de-DE"},
        {"not terminated", registry::kTypeString, L"de-DE", 16, 0, L"de-DE"},
        {"fills the buffer", registry::kTypeString, L"abcdefgh", 8, 0, L"abcdefg"},
        {"empty", registry::kTypeString, L"", 16, 0, L""},
        {"too long", registry::kTypeString, L"abcdefghijklmnopq", 16, registry::kMoreData, L""},
        {"expandable", registry::kTypeExpandString, std::wstring(L"de-DE", 6), 16,
         registry::kInvalidData, L"de-DE"},
        {"number", registry::kTypeDword, std::wstring(L"\x0001\x0000", 2), 16,
         registry::kInvalidData, L"\x0001"},
    };
    for (const QueryCase& c : cases) {
        registry.SetValue(L"HKCU\\Software\\Test", L"V", c.type, c.stored);
        CSettingsKey key(registry);
        ASSERT_EQ(key.Open(registry::kCurrentUser, L"Software\\Test", registry::kKeyRead), 0);
        std::wstring buffer(c.capacity + 1, L'#');  // one guard unit past the end
        std::uint32_t count = c.capacity;
        // The zeros stop at the capacity. A text that used all of it without a terminator would
        // run on into the # and fail the comparison below.
        std::fill(buffer.begin(), buffer.begin() + c.capacity, L'\0');
        EXPECT_EQ(key.QueryStringValue(L"V", buffer.data(), &count), c.result) << c.name;
        EXPECT_EQ(std::wstring(buffer.c_str()), c.text) << c.name;
        EXPECT_EQ(buffer[c.capacity], L'#') << c.name << ": nothing written past the buffer";
    }
}

TEST_F(SettingsKeyTest, ReadStringValueClearsTheCountOnFailure) {
    CSettingsKey key(registry);
    wchar_t buffer[8] = {};
    std::uint32_t count = 8;
    // No key is open yet. The count drops from 8 to 0, so a caller who looks only at the count
    // finds no characters.
    EXPECT_FALSE(ReadStringValue(key, L"V", buffer, &count));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(WriteStringValue(key, L"V", L"x"));
    ASSERT_EQ(key.Open(registry::kCurrentUser, L"Software\\Test", registry::kKeyWrite), 0);
    EXPECT_TRUE(WriteStringValue(key, L"V", L"x"));
    // The count is input as well, and the failed read above left it at 0, so the capacity has to
    // be set again.
    count = 8;
    EXPECT_TRUE(ReadStringValue(key, L"V", buffer, &count));
    EXPECT_STREQ(buffer, L"x");
}

}  // namespace
