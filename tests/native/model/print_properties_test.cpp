#include "model/print_properties.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/record_errors.h"

namespace {

TEST(PrintPropertiesTest, DefaultsMatchTheRecordContract) {
    CBatchPrintProp e;
    const CommonPrintProperties& c = e.common;
    EXPECT_EQ(c.reserved, nullptr);
    EXPECT_EQ(c.printerName, nullptr);
    EXPECT_FALSE(c.usePrinterName);
    EXPECT_EQ(c.hpipMediaId, -1);
    EXPECT_TRUE(c.hpipExcludeEModel);
    EXPECT_EQ(c.orientation, 2);
    EXPECT_EQ(c.paperSize, -1);
    EXPECT_EQ(c.paperLength, 2794);
    EXPECT_EQ(c.paperWidth, 2159);
    EXPECT_EQ(c.paperSizeWidth, -1);
    EXPECT_EQ(c.paperSizeHeight, -1);
    EXPECT_EQ(c.pageRange, 1);
    EXPECT_EQ(c.copies, 1);
    EXPECT_TRUE(c.fitToPaper);
    EXPECT_EQ(c.printToScale, 100);
    EXPECT_EQ(c.resolutionX, 300);
    EXPECT_EQ(c.resolutionY, 300);
    EXPECT_TRUE(c.useDefaultResolution);
    EXPECT_FALSE(c.printAsImage);
    EXPECT_EQ(e.fileName, nullptr);
    EXPECT_EQ(e.sectionCount, 0);
    EXPECT_FALSE(e.settingsLoaded);
    EXPECT_EQ(e.progressCount, 0);
    EXPECT_FALSE(e.printDone);
    EXPECT_EQ(e.printFailed, 0);
}

TEST(PrintPropertiesTest, SetStringStoresFreshCopiesAndEmptyAsNull) {
    wchar_t* slot = nullptr;
    wchar_t source[] = L"A3";
    EXPECT_EQ(SetString(slot, source), 2);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot, source);
    EXPECT_STREQ(slot, L"A3");

    const wchar_t* block = slot;
    EXPECT_EQ(SetString(slot, L"A3"), 0);
    EXPECT_EQ(slot, block) << "an equal value keeps the same block";

    EXPECT_EQ(SetString(slot, L""), 0);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(SetString(slot, L"Letter"), 6);
    EXPECT_EQ(SetString(slot, nullptr), 0);
    EXPECT_EQ(slot, nullptr);
}

wchar_t* FailingAllocator(std::size_t) { return nullptr; }

TEST(PrintPropertiesTest, SetStringOutOfMemoryLeavesSlotNullAndRaises) {
    CommonPrintProperties r;
    SetPaperName(r, L"A4");
    SetStringBlockAllocatorForTesting(&FailingAllocator);
    try {
        SetPaperName(r, L"A3");
        ADD_FAILURE() << "no exception";
    } catch (const COutOfMemoryError& e) {
        EXPECT_EQ(COutOfMemoryError::kHResult, 0x8007000Eu);
    }
    SetStringBlockAllocatorForTesting(nullptr);
    EXPECT_EQ(r.paperName, nullptr);
    EXPECT_EQ(SetPaperName(r, L"A3"), 2);
}

TEST(PrintPropertiesTest, ConstructedAndCopiedRecordsCompareEqual) {
    CommonPrintProperties a, b;
    CopyFrom(b, a);
    EXPECT_TRUE(IsEqualTo(a, b));
}

TEST(PrintPropertiesTest, PrnRuleRenamesNewValuesOnly) {
    CommonPrintProperties source, target;
    SetString(source.prnFileName, L"out.plt");
    CopyFrom(target, source);
    EXPECT_STREQ(target.prnFileName, L"out.prn");
    EXPECT_STREQ(source.prnFileName, L"out.plt") << "the source is not touched";

    CommonPrintProperties already;
    SetString(already.prnFileName, L"out.prn");
    const wchar_t* block = target.prnFileName;
    CopyFrom(target, already);
    EXPECT_EQ(target.prnFileName, block);
    EXPECT_STREQ(target.prnFileName, L"out.prn");
}

TEST(PrintPropertiesTest, PrnRuleOnShortNamesWritesNothingOutsideTheString) {
    for (const wchar_t* name : {L"a", L"ab", L"abc"}) {
        CommonPrintProperties source, target;
        SetString(source.prnFileName, name);
        CopyFrom(target, source);
        const std::size_t length = std::wcslen(name);
        ASSERT_EQ(std::wcslen(target.prnFileName), length) << "terminator kept for " << length;
        if (length == 3)
            EXPECT_STREQ(target.prnFileName, L"prn");
        else
            EXPECT_STREQ(target.prnFileName, name);
    }
}

TEST(PrintPropertiesTest, CopyFromKeepsResolutionWhenSourceUsesDefault) {
    CommonPrintProperties source, target;
    target.resolutionX = 600;
    target.resolutionY = 1200;
    target.useDefaultResolution = false;
    source.resolutionX = 72;
    source.resolutionY = 72;
    source.useDefaultResolution = true;
    CopyFrom(target, source);
    EXPECT_TRUE(target.useDefaultResolution);
    EXPECT_EQ(target.resolutionX, 600);
    EXPECT_EQ(target.resolutionY, 1200);

    source.useDefaultResolution = false;
    CopyFrom(target, source);
    EXPECT_EQ(target.resolutionX, 72);
    EXPECT_EQ(target.resolutionY, 72);
}

TEST(PrintPropertiesTest, CopyFromCopiesEveryCommonSettingAndNoEntryField) {
    CBatchPrintProp source, target;
    CommonPrintProperties& s = source.common;
    SetString(s.printerName, L"PDF");
    s.usePrinterName = true;
    s.useHPIP = true;
    s.hostFlag = true;
    s.hpipMediaId = 7;
    s.hpipExcludeEModel = false;
    s.hostValue = 9;
    SetString(s.hpipPaperName, L"Bond");
    s.orientation = 1;
    s.printColor = 2;
    s.markupColor = 1;
    s.paperSize = 9;
    SetString(s.paperName, L"A4");
    s.paperLength = 2970;
    s.paperWidth = 2100;
    s.paperSizeWidth = 2100;
    s.paperSizeHeight = 2970;
    s.pageRange = 3;
    s.printWhat = 4;
    SetString(s.printRangeStr, L"1-3");
    s.copies = 5;
    s.collate = true;
    s.reverseOrder = true;
    s.useSheafPaperSize = true;
    s.fitToPaper = false;
    s.printToScale = 50;
    s.printStyle = 6;
    s.printAlignment = 5;
    s.hostOption = 11;
    s.printAsImage = true;
    SetString(source.fileName, L"a.sheaf");
    source.sectionCount = 4;

    CopyFrom(target.common, source.common);
    EXPECT_TRUE(IsEqualTo(target.common, source.common));
    EXPECT_NE(target.common.printerName, source.common.printerName) << "a fresh copy";
    EXPECT_EQ(target.fileName, nullptr);
    EXPECT_EQ(target.sectionCount, 0);
}

// Each row changes one field of the second record; the comparison must see it
// unless the rules say the field does not matter.
struct ComparisonCase {
    const char* name;
    void (*change)(CommonPrintProperties&);
    bool equal;
};

const ComparisonCase kComparisonCases[] = {
    {"printer", [](CommonPrintProperties& r) { SetString(r.printerName, L"X"); }, false},
    {"printer case", [](CommonPrintProperties& r) { SetString(r.printerName, L"pdf"); }, false},
    {"hostFlag", [](CommonPrintProperties& r) { r.hostFlag = true; }, false},
    {"prnFileName", [](CommonPrintProperties& r) { SetString(r.prnFileName, L"x"); }, false},
    {"hostValue", [](CommonPrintProperties& r) { r.hostValue = 1; }, false},
    {"paperSize", [](CommonPrintProperties& r) { r.paperSize = 1; }, false},
    {"paperName", [](CommonPrintProperties& r) { SetString(r.paperName, L"A3"); }, false},
    {"paperLength", [](CommonPrintProperties& r) { r.paperLength = 1; }, false},
    {"printRangeStr", [](CommonPrintProperties& r) { SetString(r.printRangeStr, L"2"); }, false},
    {"copies", [](CommonPrintProperties& r) { r.copies = 2; }, false},
    {"hostOption", [](CommonPrintProperties& r) { r.hostOption = 1; }, false},
    {"printAsImage", [](CommonPrintProperties& r) { r.printAsImage = true; }, false},
    {"scale while fitting", [](CommonPrintProperties& r) { r.printToScale = 1; }, true},
    {"scale without fitting",
     [](CommonPrintProperties& r) {
         r.fitToPaper = false;
         r.printToScale = 1;
     },
     false},
    {"resolution while default",
     [](CommonPrintProperties& r) {
         r.resolutionX = 1;
         r.resolutionY = 2;
     },
     true},
    {"useDefaultResolution", [](CommonPrintProperties& r) { r.useDefaultResolution = false; },
     false},
    {"padding bytes", [](CommonPrintProperties& r) { r.padding82[0] = 1; }, true},
};

TEST(PrintPropertiesTest, IsEqualToFollowsTheComparisonRules) {
    for (const ComparisonCase& c : kComparisonCases) {
        CommonPrintProperties a, b;
        SetString(a.printerName, L"PDF");
        SetString(b.printerName, L"PDF");
        c.change(b);
        EXPECT_EQ(IsEqualTo(a, b), c.equal) << c.name;
        EXPECT_EQ(IsEqualTo(b, a), c.equal) << c.name << " (reversed)";
    }
}

TEST(PrintPropertiesTest, ResolutionYMattersOnlyForPositiveResolutionX) {
    CommonPrintProperties a, b;
    a.useDefaultResolution = b.useDefaultResolution = false;
    a.resolutionX = b.resolutionX = -1;
    b.resolutionY = 17;
    EXPECT_TRUE(IsEqualTo(a, b));
    a.resolutionX = b.resolutionX = 600;
    EXPECT_FALSE(IsEqualTo(a, b));
}

TEST(PrintPropertiesTest, CopyAllFromCopiesEntryAndProgressButNotFailure) {
    CBatchPrintProp source;
    SetString(source.fileName, L"Tower.sheaf");
    SetString(source.folder, L"C:\\Plans");
    SetString(source.pageSize, L"A1");
    source.sectionCount = 3;
    source.settingsLoaded = true;
    source.progressCount = 5;
    source.printDone = true;
    source.printFailed = 1;

    CBatchPrintProp copy(source);
    EXPECT_STREQ(copy.fileName, L"Tower.sheaf");
    EXPECT_STREQ(copy.folder, L"C:\\Plans");
    EXPECT_STREQ(copy.pageSize, L"A1");
    EXPECT_EQ(copy.sectionCount, 3);
    EXPECT_TRUE(copy.settingsLoaded);
    EXPECT_EQ(copy.progressCount, 5);
    EXPECT_TRUE(copy.printDone);
    EXPECT_EQ(copy.printFailed, 0);
    EXPECT_TRUE(IsSameEntry(copy, source));

    CBatchPrintProp target;
    target.printFailed = 1;
    CopyAllFrom(target, source);
    EXPECT_EQ(target.printFailed, 1) << "printFailed keeps its value";
}

TEST(PrintPropertiesTest, SameSettingsInAnotherFolderIsAnotherEntry) {
    CBatchPrintProp a, b;
    SetString(a.fileName, L"x.sheaf");
    SetString(b.fileName, L"x.sheaf");
    SetString(a.folder, L"C:\\One");
    SetString(b.folder, L"C:\\Two");
    EXPECT_TRUE(IsSameSettings(a, b.common));
    EXPECT_FALSE(IsSameEntry(a, b));
    b.sectionCount = 9;
    SetString(b.folder, L"C:\\One");
    EXPECT_TRUE(IsSameEntry(a, b)) << "section count is not compared";
}

TEST(PrintPropertiesTest, CopyToItselfKeepsEverything) {
    CBatchPrintProp e;
    SetString(e.common.prnFileName, L"plot.plt");
    SetString(e.fileName, L"a.sheaf");
    CopyAllFrom(e, e);
    EXPECT_STREQ(e.common.prnFileName, L"plot.plt");
    EXPECT_STREQ(e.fileName, L"a.sheaf");
}

}  // namespace
