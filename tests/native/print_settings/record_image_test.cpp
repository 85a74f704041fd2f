// The shared record read from its bytes: what a writer wrote, the reader
// reads, and bytes that no C++ record could hold are read without harm.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>

#include "print_settings/record_image.h"

namespace {

using Image = std::array<std::uint8_t, kRecordImageSize>;

// A raw copy of the record's bytes. Its text fields go along as bare addresses, so an image is of
// use only as long as the record it was taken from still holds its texts.
Image ImageOf(const CBatchPrintProp& record) {
    Image image{};
    std::memcpy(image.data(), &record, kRecordImageSize);
    return image;
}

// Reads the test's own texts, as the dialog reads the module's.
std::optional<std::wstring> ReadOwnText(std::uintptr_t address) {
    // The cast works because the texts lie in this same process. A null address would be invalid
    // here, and the reader does not pass one on.
    return std::wstring(reinterpret_cast<const wchar_t*>(address));
}

TEST(RecordImageTest, EveryFieldTheWriterWroteIsRead) {
    CBatchPrintProp written;
    CommonPrintProperties& c = written.common;
    SetPrinterName(c, L"SheafPlotter");
    c.usePrinterName = true;
    c.useHPIP = true;
    c.hostFlag = true;
    SetString(c.prnFileName, L"out.prn");
    c.hpipMediaId = 17;
    c.hpipExcludeEModel = false;
    c.hostValue = -5;
    SetHpipPaperName(c, L"Roll 36in");
    c.orientation = 2;
    c.printColor = 2;
    c.markupColor = 1;
    c.paperSize = 8;
    SetPaperName(c, L"A3");
    c.paperLength = 4200;
    c.paperWidth = 2970;
    c.paperSizeWidth = 2970;
    c.paperSizeHeight = 4200;
    c.pageRange = 2;
    c.printWhat = 3;
    SetPrintRangeStr(c, L"1-3, 5");
    c.copies = 12;
    c.collate = true;
    c.reverseOrder = true;
    c.useSheafPaperSize = true;
    c.fitToPaper = false;
    c.printToScale = 75;
    c.printStyle = 4;
    c.printAlignment = 5;
    c.hostOption = 9;
    // The two resolutions differ, so a reader that exchanged them or read one twice would be
    // caught.
    c.resolutionX = 600;
    c.resolutionY = 1200;
    c.useDefaultResolution = false;
    c.printAsImage = true;
    SetString(written.fileName, L"plan.sheaf");
    SetString(written.folder, L"C:\\Plans");
    SetString(written.pageSize, L"420.0 x 297.0 mm");
    written.sectionCount = 4;
    written.settingsLoaded = true;
    written.progressCount = 6;
    written.printDone = true;
    written.printFailed = 1;

    CBatchPrintProp read;
    // The reader gets nothing but the bytes and a function that turns an address into text. The
    // written record stays alive through the call, as its addresses are followed there.
    ReadRecordImage(ImageOf(written), &ReadOwnText, read);
    EXPECT_TRUE(IsSameEntry(read, written));
    EXPECT_TRUE(IsEqualTo(read.common, written.common));
    // These fields are also checked one by one, so the test does not depend on which fields the
    // two comparisons above look at.
    EXPECT_EQ(read.common.resolutionY, 1200);
    EXPECT_EQ(read.sectionCount, 4);
    EXPECT_TRUE(read.settingsLoaded);
    EXPECT_EQ(read.progressCount, 6);
    EXPECT_TRUE(read.printDone);
    EXPECT_EQ(read.printFailed, 1);
    // Copies of its own, never the writer's blocks.
    EXPECT_NE(read.common.printerName, written.common.printerName);
    // Equal texts at different addresses: each record has its own block, so changing or releasing
    // one leaves the other intact.
    EXPECT_NE(read.fileName, written.fileName);
}

// A C++ bool holding a byte other than 0 or 1 gives undefined behavior when it is read. The odd
// values are therefore put into the byte image and never into a record.
TEST(RecordImageTest, FlagBytesOtherThanZeroOrOneAndUnreadableTextsDoNoHarm) {
    CBatchPrintProp defaults;
    Image image = ImageOf(defaults);
    const std::size_t flags[] = {
        offsetof(CommonPrintProperties, usePrinterName), offsetof(CommonPrintProperties, collate),
        offsetof(CommonPrintProperties, fitToPaper), offsetof(CommonPrintProperties, printAsImage),
        offsetof(CBatchPrintProp, printDone)};
    // The value 0x7F is neither 0 nor 1, and the reader must turn it into a proper true.
    for (std::size_t offset : flags) image[offset] = 0x7F;
    // Addresses that the reader refuses (as the dialog's reader refuses
    // memory that is not readable) and one it knows.
    const std::uintptr_t refused = 0x1234, known = 0x5678;
    // Copied byte by byte, because the image is an array of bytes and writing a pointer-sized
    // value through a cast would break the aliasing rules.
    std::memcpy(image.data() + offsetof(CommonPrintProperties, printerName), &refused,
                sizeof(refused));
    std::memcpy(image.data() + offsetof(CommonPrintProperties, paperName), &known, sizeof(known));
    std::map<std::uintptr_t, int> asked;
    auto reader = [&](std::uintptr_t address) -> std::optional<std::wstring> {
        // Counting the calls shows later that no address was asked for twice.
        ++asked[address];
        if (address == known) return std::wstring(L"A4");
        return std::nullopt;
    };

    CBatchPrintProp read;
    ReadRecordImage(image, reader, read);
    EXPECT_TRUE(read.common.usePrinterName);
    EXPECT_TRUE(read.common.collate);
    EXPECT_TRUE(read.common.fitToPaper);
    EXPECT_TRUE(read.common.printAsImage);
    EXPECT_TRUE(read.printDone);
    EXPECT_EQ(read.common.printerName, nullptr) << "an unreadable text is none";
    ASSERT_NE(read.common.paperName, nullptr);
    EXPECT_STREQ(read.common.paperName, L"A4");
    // Only non-null addresses are asked for, each once.
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[refused], 1);
    EXPECT_EQ(asked[known], 1);
}

}  // namespace
