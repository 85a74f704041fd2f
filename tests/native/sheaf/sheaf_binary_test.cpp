// The binary form: round trips, the header's checks, and hostile payloads.
#include <gtest/gtest.h>

#include "native/sheaf/sheaf_test_documents.h"
#include "sheaf/sheaf_binary_layout.h"
#include "sheaf/sheaf_crc32.h"
#include "sheaf/sheaf_io.h"

namespace {

// EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
// void. After a failed write the test goes on with whatever bytes there are.
std::vector<std::uint8_t> Encode(const SheafDocument& doc) {
    SheafWriteResult w = WriteSheafBinary(doc);
    EXPECT_TRUE(w.ok) << w.error;
    return w.bytes;
}

TEST(SheafCrc32, MatchesTheStandardCheckValue) {
    const std::string check = "123456789";
    EXPECT_EQ(SheafCrc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}),
              0xCBF43926u);
    EXPECT_EQ(SheafCrc32({}), 0u);
}

TEST(SheafBinary, RoundTripKeepsEveryValue) {
    const SheafDocument doc = EveryShapeDocument();
    const auto bytes = Encode(doc);
    const SheafReadResult r = ReadSheafBinary(bytes);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.document, doc);
    // Writing the result again also catches a difference that the comparison of the documents
    // might not see.
    EXPECT_EQ(Encode(r.document), bytes);
}

TEST(SheafBinary, HeaderStartsWithMagicAndVersion) {
    const auto bytes = Encode(EveryShapeDocument());
    ASSERT_GE(bytes.size(), kSheafBinaryHeaderSize);
    EXPECT_TRUE(std::equal(kSheafBinaryMagic.begin(), kSheafBinaryMagic.end(), bytes.begin()));
    // The version follows the eight bytes of the magic as two bytes, low byte first: 1, 0 is
    // version 1.
    EXPECT_EQ(bytes[8], 1);
    EXPECT_EQ(bytes[9], 0);
    EXPECT_EQ(SheafDetectForm(bytes), SheafForm::kBinary);
}

}  // namespace
