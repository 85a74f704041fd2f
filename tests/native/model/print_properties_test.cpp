/*
 * Pins down the rules of the print records: defaults, ownership of the string slots, copying,
 * moving, comparing, and what is left when memory runs out. CopyFrom handles the common settings,
 * while CopyAllFrom and the copy constructor add the entry fields. IsEqualTo compares common
 * settings, IsSameSettings does so for an entry, and IsSameEntry adds the document fields. Many
 * tests check a copy through these comparisons, so the comparison tables further down carry much
 * of the weight. Tests that limit allocation must put the shared allocator back before they build
 * more strings.
 */
#include "model/print_properties.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "model/record_errors.h"
#include "native/model/rationed_string_blocks.h"

namespace {

TEST(PrintPropertiesTest, DefaultsMatchTheRecordContract) {
    CBatchPrintProp e;
    const CommonPrintProperties& c = e.common;
    EXPECT_EQ(c.reserved, nullptr);
    EXPECT_EQ(c.printerName, nullptr);
    EXPECT_FALSE(c.usePrinterName);
    EXPECT_FALSE(c.useHPIP);
    EXPECT_FALSE(c.hostFlag);
    EXPECT_EQ(c.prnFileName, nullptr);
    EXPECT_EQ(c.hpipMediaId, -1);
    EXPECT_TRUE(c.hpipExcludeEModel);
    EXPECT_EQ(c.hostValue, 0);
    EXPECT_EQ(c.hpipPaperName, nullptr);
    EXPECT_EQ(c.orientation, 2);
    EXPECT_EQ(c.printColor, 0);
    EXPECT_EQ(c.markupColor, 0);
    EXPECT_EQ(c.paperSize, -1);
    EXPECT_EQ(c.paperName, nullptr);
    EXPECT_EQ(c.paperLength, 2794);
    EXPECT_EQ(c.paperWidth, 2159);
    EXPECT_EQ(c.paperSizeWidth, -1);
    EXPECT_EQ(c.paperSizeHeight, -1);
    EXPECT_EQ(c.pageRange, 1);
    EXPECT_EQ(c.printWhat, 0);
    EXPECT_EQ(c.printRangeStr, nullptr);
    EXPECT_EQ(c.copies, 1);
    EXPECT_FALSE(c.collate);
    EXPECT_FALSE(c.reverseOrder);
    EXPECT_FALSE(c.useSheafPaperSize);
    EXPECT_TRUE(c.fitToPaper);
    EXPECT_EQ(c.printToScale, 100);
    EXPECT_EQ(c.printStyle, 0);
    EXPECT_EQ(c.printAlignment, 0);
    EXPECT_EQ(c.hostOption, 0);
    EXPECT_EQ(c.resolutionX, 300);
    EXPECT_EQ(c.resolutionY, 300);
    EXPECT_TRUE(c.useDefaultResolution);
    EXPECT_FALSE(c.printAsImage);
    EXPECT_EQ(e.fileName, nullptr);
    EXPECT_EQ(e.folder, nullptr);
    EXPECT_EQ(e.pageSize, nullptr);
    EXPECT_EQ(e.sectionCount, 0);
    EXPECT_FALSE(e.settingsLoaded);
    EXPECT_EQ(e.progressCount, 0);
    EXPECT_FALSE(e.printDone);
    EXPECT_EQ(e.printFailed, 0);

    // The common record alone has the same defaults, and every padding byte
    // of both is zero.
    CommonPrintProperties alone;
    EXPECT_TRUE(IsEqualTo(alone, c));
    EXPECT_EQ(alone.resolutionX, 300);
    EXPECT_EQ(alone.resolutionY, 300);
    EXPECT_EQ(alone.printToScale, 100);
    EXPECT_EQ(alone.reserved, nullptr);
    // Padding is declared as named members, so it can be read here like any other field.
    const unsigned char paddingBytes[] = {
        c.padding11,     c.padding21[0],  c.padding21[1],  c.padding21[2],
        c.padding46[0],  c.padding46[1],  c.padding82[0],  c.padding82[1],
        c.padding110[0], c.padding110[1], e.padding129[0], e.padding129[1],
        e.padding129[2], e.padding137[0], e.padding137[1], e.padding137[2]};
    for (unsigned char byte : paddingBytes) EXPECT_EQ(byte, 0);
}

TEST(PrintPropertiesTest, SetStringStoresFreshCopiesAndEmptyAsNull) {
    wchar_t* slot = nullptr;
    wchar_t source[] = L"A3";
    // The result is the number of characters stored, here 2 for "A3", not counting the terminator.
    EXPECT_EQ(SetString(slot, source), 2);
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot, source);
    EXPECT_STREQ(slot, L"A3");

    const wchar_t* block = slot;
    // A result of 0 does not mean the slot is empty. It is also returned when the value was equal
    // and nothing had to be stored.
    EXPECT_EQ(SetString(slot, L"A3"), 0);
    EXPECT_EQ(slot, block) << "an equal value keeps the same block";

    // An empty string and a null pointer both end as a null slot, so readers meet one form of "no
    // value".
    EXPECT_EQ(SetString(slot, L""), 0);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(SetString(slot, L"Letter"), 6);
    EXPECT_EQ(SetString(slot, nullptr), 0);
    EXPECT_EQ(slot, nullptr);
}

wchar_t* FailingAllocator(std::size_t) { return nullptr; }

// A single setter gives up the old value before it has the new one, so a failure loses "A4".
// CopyAllFrom and CopyFrom are stricter and leave the target as it was, as a later test shows.
TEST(PrintPropertiesTest, SetStringOutOfMemoryLeavesSlotNullAndRaises) {
    CommonPrintProperties r;
    SetPaperName(r, L"A4");
    SetStringBlockAllocatorForTesting(&FailingAllocator);
    bool raised = false;
    try {
        SetPaperName(r, L"A3");
    } catch (const std::bad_alloc& e) {
        raised = dynamic_cast<const COutOfMemoryError*>(&e) != nullptr;
        // The text must carry the code of E_OUTOFMEMORY.
        EXPECT_NE(std::string(e.what()).find("0x8007000E"), std::string::npos) << e.what();
    }
    SetStringBlockAllocatorForTesting(nullptr);
    EXPECT_TRUE(raised) << "the framework's out-of-memory error is raised";
    EXPECT_EQ(r.paperName, nullptr) << "the old block is freed, none is kept";
    // The slot is usable again after the failure, and the full length of 2 is reported because the
    // slot was null.
    EXPECT_EQ(SetPaperName(r, L"A3"), 2);
}

using modeltest::RationedBlocks;

// An entry with every string slot set and every other field off its default.
void FillEntry(CBatchPrintProp& e, const wchar_t* tag) {
    // The tag goes in front of each string, so entries filled with "old " and "new " differ in all
    // eight slots. An empty tag leaves the plain values.
    const std::wstring t = tag;
    CommonPrintProperties& c = e.common;
    SetString(c.printerName, (t + L"printer").c_str());
    SetString(c.prnFileName, (t + L"out.prn").c_str());
    SetString(c.hpipPaperName, (t + L"bond").c_str());
    SetString(c.paperName, (t + L"A3").c_str());
    SetString(c.printRangeStr, (t + L"1-2").c_str());
    SetString(e.fileName, (t + L"a.sheaf").c_str());
    SetString(e.folder, (t + L"C:\\Plans").c_str());
    SetString(e.pageSize, (t + L"A1").c_str());
    c.usePrinterName = c.useHPIP = c.hostFlag = true;
    c.hpipMediaId = 7;
    c.hpipExcludeEModel = false;
    c.orientation = 1;
    c.copies = 3;
    c.fitToPaper = false;
    c.printToScale = 50;
    // With this flag set, the two resolutions below would be neither copied nor compared.
    c.useDefaultResolution = false;
    c.resolutionX = 600;
    c.resolutionY = 1200;
    e.sectionCount = 4;
    e.settingsLoaded = true;
    e.progressCount = 2;
}

// Gives the addresses in the eight string slots. Comparing two such vectors compares pointers and
// not text, so equality proves that the same blocks are held. The pointers own nothing and are
// valid only as long as the record keeps its strings.
std::vector<const wchar_t*> Blocks(const CBatchPrintProp& e) {
    const CommonPrintProperties& c = e.common;
    return {c.printerName,   c.prnFileName, c.hpipPaperName, c.paperName,
            c.printRangeStr, e.fileName,    e.folder,        e.pageSize};
}

// A full copy of the filled entry needs eight blocks, one for each string. Rations of 0 to 7
// therefore make it fail at a different string each time, and a ration of 8 lets it finish.
TEST(PrintPropertiesTest, CopiesThatRunOutOfMemoryLeaveTheTargetAsItWas) {
    CBatchPrintProp source;
    FillEntry(source, L"new ");
    for (int blocks = 0; blocks < 8; ++blocks) {
        CBatchPrintProp target;
        FillEntry(target, L"old ");
        // FillEntry gives source and target the same orientation, 1. Setting 2 here makes it
        // visible if plain fields were taken before the strings were secured.
        target.common.orientation = 2;
        // The reference copy and the list of addresses are taken while allocation still works
        // without a limit.
        const CBatchPrintProp before(target);
        const std::vector<const wchar_t*> held = Blocks(target);

        {
            // The ration ends with this block, before the target is examined and the next copies
            // are tried.
            RationedBlocks rationed(blocks);
            EXPECT_THROW(CopyAllFrom(target, source), COutOfMemoryError) << blocks;
        }
        EXPECT_TRUE(IsSameEntry(target, before)) << "after " << blocks << " blocks";
        EXPECT_EQ(target.common.orientation, 2) << "no plain field is taken either";
        EXPECT_EQ(Blocks(target), held) << "the target keeps its own blocks";

        // CopyFrom copies the five strings of the common part. From a ration of 5 on it would
        // succeed, so failure is expected for 0 to 4 only.
        if (blocks < 5) {
            RationedBlocks rationed(blocks);
            EXPECT_THROW(CopyFrom(target.common, source.common), COutOfMemoryError) << blocks;
            EXPECT_TRUE(IsSameEntry(target, before)) << "CopyFrom after " << blocks << " blocks";
        }
        {
            // A copy that fails part way gives back what it had copied (the
            // leak check of the sanitizer sees any block left over).
            RationedBlocks rationed(blocks);
            EXPECT_THROW(CBatchPrintProp copy(source), COutOfMemoryError) << blocks;
        }
    }
    CBatchPrintProp target;
    {
        RationedBlocks rationed(8);
        CopyAllFrom(target, source);
    }
    EXPECT_TRUE(IsSameEntry(target, source)) << "eight blocks are enough";
}

TEST(PrintPropertiesTest, ConstructedAndCopiedRecordsCompareEqual) {
    CBatchPrintProp changed;
    // The empty tag keeps the file name at "a.sheaf", which the last check below relies on.
    FillEntry(changed, L"");
    const CommonPrintProperties constructed;
    ASSERT_FALSE(IsEqualTo(changed.common, constructed));
    // The constructed source has the default resolution flag set. The flag is copied but 600 by
    // 1200 stays in the target, and the records still compare equal because resolutions do not
    // count while both flags are set.
    CopyFrom(changed.common, constructed);
    EXPECT_TRUE(IsEqualTo(changed.common, constructed));
    EXPECT_TRUE(IsEqualTo(constructed, changed.common));
    EXPECT_EQ(changed.common.printerName, nullptr) << "a null source string clears the slot";
    EXPECT_EQ(changed.common.resolutionX, 600) << "the default resolution flag keeps the values";
    EXPECT_STREQ(changed.fileName, L"a.sheaf") << "the entry fields are not touched";
}

TEST(PrintPropertiesTest, RecordsAreNotAssignableOnlyMovable) {
    // Without copy assignment, copying onto an existing record has to go through CopyFrom or
    // CopyAllFrom, whose rules for resolution, print file name and failure state differ from a
    // plain member copy.
    static_assert(!std::is_copy_assignable_v<CBatchPrintProp>);
    static_assert(!std::is_copy_assignable_v<CommonPrintProperties>);
    // A move that cannot throw lets std::vector move entries when it reallocates. Otherwise it
    // would use the copy constructor, which allocates strings and resets printFailed.
    static_assert(std::is_nothrow_move_constructible_v<CBatchPrintProp>);
    static_assert(std::is_nothrow_move_assignable_v<CBatchPrintProp>);

    CBatchPrintProp source;
    FillEntry(source, L"m ");
    // This field tells a move from a copy: the reference copied below starts with 0, while the
    // moved record must still hold 1. IsSameEntry does not look at it, so it is checked
    // separately.
    source.printFailed = 1;
    source.printDone = true;
    const CBatchPrintProp reference(source);
    const std::vector<const wchar_t*> blocks = Blocks(source);

    CBatchPrintProp moved(std::move(source));
    EXPECT_EQ(Blocks(moved), blocks) << "the blocks are handed over, not copied";
    EXPECT_TRUE(IsSameEntry(moved, reference));
    EXPECT_EQ(moved.sectionCount, 4);
    EXPECT_TRUE(moved.settingsLoaded);
    EXPECT_EQ(moved.progressCount, 2);
    EXPECT_TRUE(moved.printDone);
    EXPECT_EQ(moved.printFailed, 1) << "a move is no copy: everything goes along";
    // The source is read after the move on purpose. Its slots must be null, or two destructors
    // would free the same blocks.
    for (const wchar_t* left : Blocks(source)) EXPECT_EQ(left, nullptr);

    CBatchPrintProp other;
    FillEntry(other, L"x ");
    // The target already owns eight blocks of its own here, so this covers replacing them as well
    // as taking over new ones.
    other = std::move(moved);
    EXPECT_EQ(Blocks(other), blocks);
    EXPECT_TRUE(IsSameEntry(other, reference));
}

// The flags of records a host or another process wrote, one row per flag.
struct FlagCase {
    const char* name;
    // Position of the flag's byte, counted from the start of the record.
    std::size_t offset;
};

// Offsets from CommonPrintProperties are used unchanged on a whole CBatchPrintProp. This relies on
// the common part lying at the very start of the entry.
const FlagCase kFlagCases[] = {
    {"usePrinterName", offsetof(CommonPrintProperties, usePrinterName)},
    {"useHPIP", offsetof(CommonPrintProperties, useHPIP)},
    {"hostFlag", offsetof(CommonPrintProperties, hostFlag)},
    {"hpipExcludeEModel", offsetof(CommonPrintProperties, hpipExcludeEModel)},
    {"collate", offsetof(CommonPrintProperties, collate)},
    {"reverseOrder", offsetof(CommonPrintProperties, reverseOrder)},
    {"useSheafPaperSize", offsetof(CommonPrintProperties, useSheafPaperSize)},
    {"fitToPaper", offsetof(CommonPrintProperties, fitToPaper)},
    {"useDefaultResolution", offsetof(CommonPrintProperties, useDefaultResolution)},
    {"printAsImage", offsetof(CommonPrintProperties, printAsImage)},
    {"settingsLoaded", offsetof(CBatchPrintProp, settingsLoaded)},
    {"printDone", offsetof(CBatchPrintProp, printDone)},
};

// Writes a flag as a raw byte. Assigning through the bool member would turn 2 into 1, so the
// values tested here could not be planted that way.
unsigned char& ByteAt(CBatchPrintProp& e, std::size_t offset) {
    return reinterpret_cast<unsigned char*>(&e)[offset];
}

TEST(PrintPropertiesTest, FlagsWrittenByOtherProgramsAreTrueForAnyNonZeroByte) {
    for (const FlagCase& flag : kFlagCases) {
        // Neither value is the 1 that C++ stores for true, so comparing or copying the bytes as
        // they are would fail these checks.
        for (unsigned char byte : {0x02, 0xFF}) {
            CBatchPrintProp host;
            SetString(host.common.printerName, L"PDF");
            ByteAt(host, flag.offset) = byte;
            CBatchPrintProp reference;
            SetString(reference.common.printerName, L"PDF");
            ByteAt(reference, flag.offset) = 1;
            CBatchPrintProp own;
            // Some flags are true by default, such as fitToPaper. Clearing the byte first makes
            // sure that the 1 found below came from the copy.
            ByteAt(own, flag.offset) = 0;

            CopyAllFrom(own, host);
            // The copy stores 1 and not the byte it read: 0x02 and 0xFF both arrive as 1.
            EXPECT_EQ(ByteAt(own, flag.offset), 1) << flag.name << " " << int(byte);
            // For settingsLoaded and printDone these two checks hold whatever the byte is, as
            // IsSameEntry does not compare them. The copy check above is the one that covers those
            // rows.
            EXPECT_TRUE(IsSameEntry(host, reference)) << flag.name << " " << int(byte);
            EXPECT_TRUE(IsSameEntry(reference, host)) << flag.name << " " << int(byte);
            // Offsets below this size belong to the common part, so CopyFrom has to normalise
            // those flags too.
            if (flag.offset < sizeof(CommonPrintProperties)) {
                CommonPrintProperties common;
                CopyFrom(common, host.common);
                EXPECT_EQ(reinterpret_cast<unsigned char*>(&common)[flag.offset], 1) << flag.name;
            }
        }
    }
}

// A print file name that is new to the target gets its last three characters replaced by "prn", so
// "out.plt" arrives as "out.prn".
TEST(PrintPropertiesTest, PrnRuleRenamesNewValuesOnly) {
    CommonPrintProperties source, target;
    SetString(source.prnFileName, L"out.plt");
    CopyFrom(target, source);
    EXPECT_STREQ(target.prnFileName, L"out.prn");
    EXPECT_STREQ(source.prnFileName, L"out.plt") << "the source is not touched";

    CommonPrintProperties already;
    SetString(already.prnFileName, L"out.prn");
    // The target already holds "out.prn", so the next copy brings an equal value and must leave
    // the block alone.
    const wchar_t* block = target.prnFileName;
    CopyFrom(target, already);
    EXPECT_EQ(target.prnFileName, block);
    EXPECT_STREQ(target.prnFileName, L"out.prn");
}

TEST(PrintPropertiesTest, PrnRuleOnShortNamesWritesNothingOutsideTheString) {
    // Names of one and two characters have no three characters to replace and stay as they are.
    // With exactly three, the whole name is replaced: "abc" becomes "prn". An unchecked write at
    // length minus three would start before the string for the shorter ones.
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
    // The source values differ from the target's, so taking them over despite the flag would show.
    source.resolutionX = 72;
    source.resolutionY = 72;
    source.useDefaultResolution = true;
    CopyFrom(target, source);
    // The flag itself is copied even though the values behind it are not.
    EXPECT_TRUE(target.useDefaultResolution);
    EXPECT_EQ(target.resolutionX, 600);
    EXPECT_EQ(target.resolutionY, 1200);

    // With the flag off in the source, the same call does take over 72 by 72.
    source.useDefaultResolution = false;
    CopyFrom(target, source);
    EXPECT_EQ(target.resolutionX, 72);
    EXPECT_EQ(target.resolutionY, 72);
}

TEST(PrintPropertiesTest, CopyFromCopiesEveryCommonSettingAndNoEntryField) {
    CBatchPrintProp source, target;
    // The fields below get values off their defaults, so one that CopyFrom missed would make the
    // records unequal. The print file name and the resolution have copy rules of their own and are
    // covered by separate tests.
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
    // Fitting has to be off here, because the comparison ignores the scale while it is on.
    s.fitToPaper = false;
    s.printToScale = 50;
    s.printStyle = 6;
    s.printAlignment = 5;
    s.hostOption = 11;
    s.printAsImage = true;
    // These two entry fields are set to show that CopyFrom leaves their counterparts in the target
    // at null and 0.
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
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    void (*change)(CommonPrintProperties&);
    bool equal;
};

using R = CommonPrintProperties&;
// Each change is applied to one of two records that otherwise hold the defaults and the printer
// name "PDF". The rows expecting true are the exceptions to the comparison: the scale while
// fitting, the resolution while the default is used, padding, and the reserved pointer. Strings
// are compared with regard to case, and a null string differs from "PDF".
const ComparisonCase kComparisonCases[] = {
    {"printerName", [](R r) { SetString(r.printerName, L"X"); }, false},
    {"printerName case", [](R r) { SetString(r.printerName, L"pdf"); }, false},
    {"printerName null", [](R r) { SetString(r.printerName, nullptr); }, false},
    {"usePrinterName", [](R r) { r.usePrinterName = true; }, false},
    {"useHPIP", [](R r) { r.useHPIP = true; }, false},
    {"hostFlag", [](R r) { r.hostFlag = true; }, false},
    {"prnFileName", [](R r) { SetString(r.prnFileName, L"x"); }, false},
    {"hpipMediaId", [](R r) { r.hpipMediaId = 3; }, false},
    {"hpipExcludeEModel", [](R r) { r.hpipExcludeEModel = false; }, false},
    {"hostValue", [](R r) { r.hostValue = 1; }, false},
    {"hpipPaperName", [](R r) { SetString(r.hpipPaperName, L"Bond"); }, false},
    {"orientation", [](R r) { r.orientation = 1; }, false},
    {"printColor", [](R r) { r.printColor = 1; }, false},
    {"markupColor", [](R r) { r.markupColor = 2; }, false},
    {"paperSize", [](R r) { r.paperSize = 1; }, false},
    {"paperName", [](R r) { SetString(r.paperName, L"A3"); }, false},
    {"paperLength", [](R r) { r.paperLength = 1; }, false},
    {"paperWidth", [](R r) { r.paperWidth = 1; }, false},
    {"paperSizeWidth", [](R r) { r.paperSizeWidth = 2100; }, false},
    {"paperSizeHeight", [](R r) { r.paperSizeHeight = 2970; }, false},
    {"pageRange", [](R r) { r.pageRange = 2; }, false},
    {"printWhat", [](R r) { r.printWhat = 1; }, false},
    {"printRangeStr", [](R r) { SetString(r.printRangeStr, L"2"); }, false},
    {"copies", [](R r) { r.copies = 2; }, false},
    {"collate", [](R r) { r.collate = true; }, false},
    {"reverseOrder", [](R r) { r.reverseOrder = true; }, false},
    {"useSheafPaperSize", [](R r) { r.useSheafPaperSize = true; }, false},
    {"fitToPaper", [](R r) { r.fitToPaper = false; }, false},
    {"printToScale while fitting", [](R r) { r.printToScale = 1; }, true},
    {"printToScale without fitting",
     [](R r) {
         r.fitToPaper = false;
         r.printToScale = 1;
     },
     false},
    {"printStyle", [](R r) { r.printStyle = 1; }, false},
    {"printAlignment", [](R r) { r.printAlignment = 3; }, false},
    {"printAsImage", [](R r) { r.printAsImage = true; }, false},
    {"hostOption", [](R r) { r.hostOption = 1; }, false},
    {"useDefaultResolution", [](R r) { r.useDefaultResolution = false; }, false},
    {"resolution while default",
     [](R r) {
         // The default resolution flag stays set in both records, so 1 by 2 against 300 by 300
         // still counts as equal.
         r.resolutionX = 1;
         r.resolutionY = 2;
     },
     true},
    {"resolutionX without default",
     [](R r) {
         r.useDefaultResolution = false;
         r.resolutionX = 600;
     },
     false},
    {"padding bytes", [](R r) { r.padding82[0] = 1; }, true},
    {"reserved header", [](R r) { r.reserved = &r; }, true},
};

TEST(PrintPropertiesTest, IsEqualToFollowsTheComparisonRules) {
    for (const ComparisonCase& c : kComparisonCases) {
        CommonPrintProperties a, b;
        // The two names lie in separate blocks, so equality must come from the text and not from
        // the address.
        SetString(a.printerName, L"PDF");
        SetString(b.printerName, L"PDF");
        c.change(b);
        EXPECT_EQ(IsEqualTo(a, b), c.equal) << c.name;
        // Running each row in both directions shows that the result does not depend on which
        // record comes first.
        EXPECT_EQ(IsEqualTo(b, a), c.equal) << c.name << " (reversed)";
    }
}

// The second record of each pair differs from the first in one entry field.
struct EntryCase {
    const char* name;
    void (*change)(CBatchPrintProp&);
    bool sameEntry;
};

// The file name, folder and page size identify an entry together with its common settings. The
// section count, loaded flag, progress and result fields may change while a job runs without
// making it another entry.
const EntryCase kEntryCases[] = {
    {"fileName", [](CBatchPrintProp& e) { SetString(e.fileName, L"b.sheaf"); }, false},
    {"fileName case", [](CBatchPrintProp& e) { SetString(e.fileName, L"A.SHEAF"); }, false},
    {"fileName null", [](CBatchPrintProp& e) { SetString(e.fileName, nullptr); }, false},
    {"folder", [](CBatchPrintProp& e) { SetString(e.folder, L"C:\\Other"); }, false},
    {"pageSize", [](CBatchPrintProp& e) { SetString(e.pageSize, L"A0"); }, false},
    {"pageSize null", [](CBatchPrintProp& e) { SetString(e.pageSize, nullptr); }, false},
    {"sectionCount", [](CBatchPrintProp& e) { e.sectionCount = 9; }, true},
    {"settingsLoaded", [](CBatchPrintProp& e) { e.settingsLoaded = true; }, true},
    {"progressCount", [](CBatchPrintProp& e) { e.progressCount = 3; }, true},
    {"printDone", [](CBatchPrintProp& e) { e.printDone = true; }, true},
    {"printFailed", [](CBatchPrintProp& e) { e.printFailed = 1; }, true},
    {"common setting", [](CBatchPrintProp& e) { e.common.copies = 4; }, false},
};

TEST(PrintPropertiesTest, IsSameEntryAddsTheDocumentFieldsOnly) {
    for (const EntryCase& c : kEntryCases) {
        CBatchPrintProp a, b;
        for (CBatchPrintProp* e : {&a, &b}) {
            SetString(e->fileName, L"a.sheaf");
            SetString(e->folder, L"C:\\Plans");
            SetString(e->pageSize, L"A1");
        }
        c.change(b);
        EXPECT_EQ(IsSameEntry(a, b), c.sameEntry) << c.name;
        EXPECT_EQ(IsSameEntry(b, a), c.sameEntry) << c.name << " (reversed)";
        // One row touches the common part, so IsSameSettings must be false there and true for the
        // others. The row is recognised by its name, so renaming it in the table means changing
        // this text as well.
        const bool commonDiffers = std::string(c.name) == "common setting";
        EXPECT_EQ(IsSameSettings(a, b.common), !commonDiffers) << c.name;
    }
}

TEST(PrintPropertiesTest, ResolutionYMattersOnlyForPositiveResolutionX) {
    CommonPrintProperties a, b;
    a.useDefaultResolution = b.useDefaultResolution = false;
    // With -1 in resolutionX, the Y values 300 and 17 are not compared and the records are equal.
    // With 600 in both, the same Y values make them differ.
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

    // A new copy takes over the progress fields but starts with printFailed at 0, although the
    // source says 1.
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
    // The folder is no part of the common settings, so these match while the entries differ.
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
    // Each string equals the one already stored, so nothing counts as new and "plot.plt" is not
    // renamed to "plot.prn".
    CopyAllFrom(e, e);
    EXPECT_STREQ(e.common.prnFileName, L"plot.plt");
    EXPECT_STREQ(e.fileName, L"a.sheaf");
}

}  // namespace
