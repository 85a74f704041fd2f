/*
 * Checks how print defaults are drawn from a host record and a printer, and how they reach a job
 * entry. LoadPrinterDefaults first copies the host record into the target, sets printWhat to 0,
 * then picks and opens a printer and overlays its orientation and current paper; ApplyDefaults
 * later passes a chosen set of fields on to an entry. A fake printing layer stands in for the
 * system and records attempts to open, block sizes and ports. Because the host copy comes first, a
 * failure leaves the host's settings in the target. The fixture's target is reused between calls,
 * so tests that need a clean start use a local record.
 */
#include "model/printer_defaults.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/fake/fake_printing.h"

namespace {

constexpr wchar_t kDefault[] = L"Office PDF";
constexpr wchar_t kPlotter[] = L"Plotter A1";

// A host record with its own paper, so what the printer changes shows.
void FillHost(CommonPrintProperties& host) {
    SetPaperName(host, L"Host paper");
    host.paperSize = 70;
    host.paperSizeWidth = 1000;
    host.paperSizeHeight = 1500;
    // Any value but 0 will do, so that the reset to 0 in the target can be seen.
    host.printWhat = 3;
    // Orientation 0 leaves the choice open, so the printer's orientation is used unless a test
    // sets another value.
    host.orientation = 0;
}

class PrinterDefaultsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The default printer keeps the fake's own settings. The tests rely on these: A4 with
        // identifier 9 as third paper, portrait, port "LPT1:" and a settings block of 228 bytes.
        printing.AddPrinter(kDefault);
        FakePrinter& plotter = printing.AddPrinter(kPlotter);
        // The three lists are parallel: one index gives the name, identifier and size of one
        // paper. The current paper is 301 at index 1, so "ISO A0" with 8410 by 11890 is expected
        // from this printer.
        plotter.paperNames = {L"ISO A1", L"ISO A0"};
        plotter.paperIds = {300, 301};
        plotter.paperSizes = {{5940, 8410}, {8410, 11890}};
        plotter.settings = {301, printing::kFieldOrientation, printing::kOrientationLandscape};
        plotter.port = L"CUPS:Plotter A1";
        printing.defaultPrinter = kDefault;
        FillHost(host);
    }
    bool Load() { return LoadPrinterDefaults(printing, host, target); }
    // Looks the printer up by name on each call, so a test can change its settings between two
    // loads.
    FakePrinter& Default() { return printing.Printer(kDefault); }
    // After a failure the target holds the host's settings and printWhat 0.
    void ExpectHostSettingsOnly() {
        EXPECT_EQ(target.printWhat, 0);
        target.printWhat = host.printWhat;
        EXPECT_TRUE(IsEqualTo(target, host));
    }

    FakePrinting printing;
    CommonPrintProperties host;
    CommonPrintProperties target;
};

TEST_F(PrinterDefaultsTest, CompletesTheHostSettingsFromTheDefaultPrinter) {
    host.copies = 3;
    host.printColor = 2;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.printerName, kDefault);
    EXPECT_EQ(target.printWhat, 0);
    EXPECT_EQ(target.orientation, 1);
    EXPECT_STREQ(target.paperName, L"A4");
    EXPECT_EQ(target.paperSize, 9);
    EXPECT_EQ(target.paperSizeWidth, 2100);
    EXPECT_EQ(target.paperSizeHeight, 2970);
    // The number of copies and the colour come from the host; the printer does not change them.
    EXPECT_EQ(target.copies, 3);
    EXPECT_EQ(target.printColor, 2);
    EXPECT_EQ(printing.opens, 1);
    EXPECT_EQ(printing.openPrinters, 0) << "the printer is closed";
    // One settings block is requested, in the size the driver reported.
    EXPECT_EQ(printing.requestedBlockSizes, std::vector<std::int32_t>{228});
    // The port is passed with each of the three list queries: names, identifiers and sizes.
    EXPECT_EQ(printing.queriedPorts, (std::vector<std::wstring>{L"LPT1:", L"LPT1:", L"LPT1:"}));
}

TEST_F(PrinterDefaultsTest, TakesTheHostRecordByItsCopyRules) {
    SetString(host.prnFileName, L"out.plt");
    host.useDefaultResolution = true;
    host.resolutionX = 600;
    // The target's own value has to be set before loading, since the host copy leaves it alone
    // while the default resolution flag is set.
    target.resolutionX = 150;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.prnFileName, L"out.prn");
    EXPECT_EQ(target.resolutionX, 150) << "default resolution: the target keeps its values";
}

TEST_F(PrinterDefaultsTest, UsesTheNamedPrinterOnlyWhenTheHostAsksForIt) {
    SetPrinterName(host, kPlotter);
    host.usePrinterName = true;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.printerName, kPlotter);
    EXPECT_STREQ(target.paperName, L"ISO A0");
    EXPECT_EQ(target.paperSize, 301);
    EXPECT_EQ(target.paperSizeWidth, 8410);
    EXPECT_EQ(target.paperSizeHeight, 11890);
    EXPECT_EQ(target.orientation, 2);
    EXPECT_EQ(printing.queriedPorts.front(), L"CUPS:Plotter A1");

    // The name stays in the host record; clearing the flag is enough to make the default printer
    // the choice.
    host.usePrinterName = false;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.printerName, kDefault) << "a name without usePrinterName is ignored";
    EXPECT_EQ(printing.openedNames.back(), kDefault);
    EXPECT_EQ(printing.openPrinters, 0);
}

TEST_F(PrinterDefaultsTest, APrinterThatNoLongerExistsFallsBackToTheDefault) {
    // A printer marked as gone is known to the fake but cannot be opened.
    printing.AddPrinter(L"Old plotter").gone = true;
    SetPrinterName(host, L"Old plotter");
    host.usePrinterName = true;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.printerName, kDefault);
    // The list of names records attempts, so the failed one comes first and the fallback second.
    EXPECT_EQ(printing.openedNames, (std::vector<std::wstring>{L"Old plotter", kDefault}));

    // A name the fake has never heard of takes the same path as one that is gone.
    SetPrinterName(host, L"Never installed");
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.printerName, kDefault);
    EXPECT_EQ(printing.openPrinters, 0);
}

TEST_F(PrinterDefaultsTest, AHostThatPublishesToPdfKeepsItsDestinationAndPaper) {
    // A queue bearing the name is not opened either.
    printing.AddPrinter(L"Publish to PDF");
    const struct {
        const wchar_t* name;
        // No printer is asked, so an orientation left open at 0 becomes 1, while 1 and 2 stay as
        // the host set them. The second row shows that the name is recognised regardless of case.
        std::int32_t orientation, kept;
        std::optional<std::wstring> defaultName;
    } cases[] = {
        {L"Publish to PDF", 0, 1, kDefault},
        {L"publish to pdf", 2, 2, kDefault},
        {L"Publish to PDF", 1, 1, std::nullopt},  // no printer needed at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.orientation);
        // The list grows with each attempt, so it is emptied to judge each case by itself.
        printing.openedNames.clear();
        printing.defaultPrinter = c.defaultName;
        SetPrinterName(host, c.name);
        host.usePrinterName = true;
        host.orientation = c.orientation;
        CommonPrintProperties fresh;
        ASSERT_TRUE(LoadPrinterDefaults(printing, host, fresh));
        EXPECT_EQ(printing.openedNames, std::vector<std::wstring>{});
        EXPECT_STREQ(fresh.printerName, c.name);
        EXPECT_EQ(fresh.orientation, c.kept);
        // The paper fields come unchanged from FillHost, since no printer was there to replace
        // them.
        EXPECT_STREQ(fresh.paperName, L"Host paper");
        EXPECT_EQ(fresh.paperSize, 70);
        EXPECT_EQ(fresh.paperSizeWidth, 1000);
        EXPECT_EQ(fresh.paperSizeHeight, 1500);
        EXPECT_EQ(fresh.printWhat, 0);
    }
    // Named without asking for it, it is ignored as any printer would be.
    printing.defaultPrinter = kDefault;
    host.usePrinterName = false;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.printerName, kDefault);
}

TEST_F(PrinterDefaultsTest, FailsWithoutAnyPrinterToOpen) {
    struct Case {
        const char* what;
        std::optional<std::wstring> defaultName;
        bool hostNamesGonePrinter;
        // The names expected in the record of attempts, in order. With both the named and the
        // default printer gone, "Gone" is tried twice.
        std::vector<std::wstring> opened;
    };
    const Case cases[] = {
        {"no default printer", std::nullopt, false, {}},
        {"an empty default name", L"", false, {}},
        {"named printer gone, no default", std::nullopt, true, {L"Gone"}},
        {"named printer gone, empty default", L"", true, {L"Gone"}},
        {"default printer cannot be opened", L"Gone", false, {L"Gone"}},
        {"neither can be opened", L"Gone", true, {L"Gone", L"Gone"}},
    };
    printing.AddPrinter(L"Gone").gone = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        printing.openedNames.clear();
        printing.defaultPrinter = c.defaultName;
        host.usePrinterName = c.hostNamesGonePrinter;
        // A null name clears the slot, so no name is left over from the case before.
        SetPrinterName(host, c.hostNamesGonePrinter ? L"Gone" : nullptr);
        CommonPrintProperties fresh;
        EXPECT_FALSE(LoadPrinterDefaults(printing, host, fresh));
        EXPECT_EQ(printing.openedNames, c.opened) << "an empty name is never opened";
        EXPECT_EQ(fresh.printWhat, 0);
        // Apart from the reset of printWhat the target should match the host. Putting that value
        // back lets IsEqualTo check the rest in one go.
        fresh.printWhat = host.printWhat;
        EXPECT_TRUE(IsEqualTo(fresh, host)) << "the target holds the host's settings only";
    }
    // This counter takes successful opens only, unlike the list of names, so it stays 0 through
    // all the cases.
    EXPECT_EQ(printing.opens, 0);
}

TEST_F(PrinterDefaultsTest, OrientationIsTakenFromThePrinterOnlyWhenTheHostLeftItOpen) {
    struct Case {
        std::int32_t hostOrientation;
        std::uint32_t fields;
        std::int16_t printerOrientation;
        std::int32_t expected;
    };
    // A host value of 1 or 2 wins whatever the printer says. For 0 the printer's value counts if
    // its field mask states an orientation: 1 gives 1 and anything else, such as 7, gives 2. If
    // the mask does not state it, the result is 2 even though the printer's value is 1.
    const Case cases[] = {
        {0, printing::kFieldOrientation, 1, 1},
        {0, printing::kFieldOrientation, 2, 2},
        {0, printing::kFieldOrientation, 7, 2},  // anything but portrait
        {0, printing::kFieldPaperSize, 1, 2},    // orientation not stated
        {0, 0, 1, 2},
        {1, printing::kFieldOrientation, 2, 1},
        {2, printing::kFieldOrientation, 1, 2},
        {2, 0, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "host " << c.hostOrientation << " fields " << c.fields
                                        << " printer " << c.printerOrientation);
        host.orientation = c.hostOrientation;
        Default().settings.fields = c.fields;
        Default().settings.orientation = c.printerOrientation;
        ASSERT_TRUE(Load());
        EXPECT_EQ(target.orientation, c.expected);
    }
}

TEST_F(PrinterDefaultsTest, ASettingsBlockThatCannotBeBuiltOrReadFails) {
    struct Case {
        const char* what;
        std::int32_t size;
        DeviceSettingsRead read;
        bool loads;
    };
    // The reported size must cover the fixed structure of 220 bytes: 219 is refused, 220 is
    // enough, and a larger value leaves room for driver data. The last two rows have a good size
    // but fail at the allocation or at the read.
    const Case cases[] = {
        {"zero size", 0, DeviceSettingsRead::kRead, false},
        {"negative size", -1, DeviceSettingsRead::kRead, false},
        {"smaller than the structure", 219, DeviceSettingsRead::kRead, false},
        {"exactly the structure", 220, DeviceSettingsRead::kRead, true},
        {"with driver data", 1024, DeviceSettingsRead::kRead, true},
        {"block cannot be allocated", 228, DeviceSettingsRead::kNoMemory, false},
        {"driver does not fill it", 228, DeviceSettingsRead::kFailed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Default().settingsSize = c.size;
        Default().settingsRead = c.read;
        printing.requestedBlockSizes.clear();
        CommonPrintProperties fresh;
        EXPECT_EQ(LoadPrinterDefaults(printing, host, fresh), c.loads);
        EXPECT_EQ(printing.openPrinters, 0) << "the printer is closed on every path";
        // A size that is too small is refused before any block is requested.
        if (c.size < 220) {
            EXPECT_TRUE(printing.requestedBlockSizes.empty());
        }
        if (!c.loads) {
            // The printer's name and orientation are not written until its settings have been
            // read, so a failure here leaves no mix of host and printer values.
            EXPECT_EQ(fresh.printerName, nullptr);
            EXPECT_EQ(fresh.orientation, 0);
            EXPECT_STREQ(fresh.paperName, L"Host paper");
        }
    }
}

TEST_F(PrinterDefaultsTest, ACapabilityErrorFails) {
    for (int list = 0; list < 3; ++list) {
        SCOPED_TRACE(list);
        // Clearing all three overrides makes the fake report the real list lengths again, so each
        // round has exactly one failing query.
        Default().paperNameCount = Default().paperIdCount = Default().paperSizeCount = std::nullopt;
        std::optional<std::int32_t>& count = list == 0   ? Default().paperNameCount
                                             : list == 1 ? Default().paperIdCount
                                                         : Default().paperSizeCount;
        // A negative count is how a capability query reports an error, as opposed to 0 for an
        // empty list.
        count = -1;
        CommonPrintProperties fresh;
        EXPECT_FALSE(LoadPrinterDefaults(printing, host, fresh));
        EXPECT_EQ(printing.openPrinters, 0);
        // Even when the names and identifiers could be read and the sizes query fails, the name
        // and identifier of the paper are not taken over.
        EXPECT_STREQ(fresh.paperName, L"Host paper") << "no paper field is half changed";
        EXPECT_EQ(fresh.paperSize, 70);
    }
}

TEST_F(PrinterDefaultsTest, OnlyAsManyPapersAsBothListsHoldAreSearched) {
    struct Case {
        const char* what;
        std::vector<std::wstring> names;
        std::vector<std::int16_t> ids;
        std::optional<std::int32_t> idCount;
        bool found;
    };
    // The current paper has identifier 9 and the search stops at the shorter of the two lists. In
    // the second row 9 stands at index 2, but a reported count of 2 limits the search to indexes 0
    // and 1. In the third row the identifier is there but has no name to go with it.
    const Case cases[] = {
        {"fewer identifiers than names", {L"Letter", L"Legal", L"A4"}, {1, 5}, std::nullopt, false},
        {"identifier count below the list", {L"Letter", L"Legal", L"A4"}, {1, 5, 9}, 2, false},
        {"fewer names than identifiers", {L"Letter", L"Legal"}, {1, 5, 9}, std::nullopt, false},
        {"no papers at all", {}, {}, std::nullopt, false},
        {"both complete", {L"Letter", L"Legal", L"A4"}, {1, 5, 9}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Default().paperNames = c.names;
        Default().paperIds = c.ids;
        Default().paperIdCount = c.idCount;
        CommonPrintProperties fresh;
        // A paper that is not found is no failure: the load succeeds and still names the printer.
        ASSERT_TRUE(LoadPrinterDefaults(printing, host, fresh));
        EXPECT_STREQ(fresh.printerName, kDefault);
        if (c.found) {
            EXPECT_STREQ(fresh.paperName, L"A4");
            EXPECT_EQ(fresh.paperSize, 9);
        } else {
            // The current paper is not listed: the host's paper stays.
            EXPECT_STREQ(fresh.paperName, L"Host paper");
            EXPECT_EQ(fresh.paperSize, 70);
            EXPECT_EQ(fresh.paperSizeWidth, 1000);
            EXPECT_EQ(fresh.paperSizeHeight, 1500);
        }
    }
}

TEST_F(PrinterDefaultsTest, ACurrentPaperTheDriverDoesNotListKeepsTheHostPaper) {
    Default().settings.paper = 256;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.printerName, kDefault);
    // The printer's orientation is taken even though its paper could not be matched.
    EXPECT_EQ(target.orientation, 1);
    EXPECT_STREQ(target.paperName, L"Host paper");
    EXPECT_EQ(target.paperSize, 70);
    EXPECT_EQ(target.paperSizeWidth, 1000);
    EXPECT_EQ(target.paperSizeHeight, 1500);
}

TEST_F(PrinterDefaultsTest, SizesAreReadOnlyWhereTheSizeListHasTheEntry) {
    // The size list ends before index 2, so the name and identifier are taken from the printer and
    // the width and height stay the host's.
    Default().paperSizes = {{2159, 2794}};  // A4 is entry 2
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.paperName, L"A4");
    EXPECT_EQ(target.paperSize, 9);
    EXPECT_EQ(target.paperSizeWidth, 1000);
    EXPECT_EQ(target.paperSizeHeight, 1500);

    Default().paperSizes = {{2159, 2794}, {2159, 3556}, {2100, 2970}};
    // The third size is present now, but the count of 2 puts index 2 out of reach. The host record
    // is copied again at the start of this load, which brings back the 1000 expected below.
    Default().paperSizeCount = 2;
    ASSERT_TRUE(Load());
    EXPECT_EQ(target.paperSizeWidth, 1000) << "the reported count limits the list too";
}

TEST_F(PrinterDefaultsTest, TheFirstEqualIdentifierGivesTheNameAndTheSize) {
    Default().paperNames = {L"Letter", L"A4 (first)", L"A4 (second)"};
    // Identifier 9 stands at indexes 1 and 2. The first match must supply both values, so the
    // width is 2100 and not 2099.
    Default().paperIds = {1, 9, 9};
    Default().paperSizes = {{2159, 2794}, {2100, 2970}, {2099, 2969}};
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.paperName, L"A4 (first)");
    EXPECT_EQ(target.paperSizeWidth, 2100);
}

TEST_F(PrinterDefaultsTest, APaperNameEndsAtItsTerminatorOrAtTheEntrysEnd) {
    const std::wstring full(64, L'x');
    // A name has room for 64 characters. The second one is longer and must be cut there, without a
    // terminator to stop at. The third is built with an explicit length of 7 to keep the
    // characters behind its embedded null, which must not end up in the name.
    Default().paperNames = {L"Letter", full + L"beyond", std::wstring(L"A4\0tail", 7)};
    Default().paperIds = {1, 9, 5};
    ASSERT_TRUE(Load());
    EXPECT_EQ(std::wstring(target.paperName), full) << "a full entry has no terminator";
    // Identifier 5 selects the third name, the one with the embedded terminator.
    Default().settings.paper = 5;
    ASSERT_TRUE(Load());
    EXPECT_STREQ(target.paperName, L"A4");
}

TEST_F(PrinterDefaultsTest, AnUnreadablePortLetsTheDriverChoose) {
    Default().port = std::nullopt;
    ASSERT_TRUE(Load());
    // The three queries still take place, with an empty port name, and the load does not fail.
    EXPECT_EQ(printing.queriedPorts, (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_STREQ(target.paperName, L"A4");
}

TEST(ApplyDefaultsTest, TakesNamesOnlyWhereTheEntryHasNone) {
    CommonPrintProperties defaults;
    SetPrinterName(defaults, kDefault);
    SetPaperName(defaults, L"A4");
    defaults.paperSize = 9;
    defaults.paperSizeWidth = 2100;
    defaults.paperSizeHeight = 2970;

    CBatchPrintProp fresh;
    // A new entry has neither a printer nor a paper name, so it takes both.
    ApplyDefaults(defaults, fresh);
    EXPECT_STREQ(fresh.common.printerName, kDefault);
    EXPECT_STREQ(fresh.common.paperName, L"A4");
    EXPECT_NE(fresh.common.paperName, defaults.paperName) << "a copy, not a shared block";

    CBatchPrintProp named;
    SetPrinterName(named.common, kPlotter);
    SetPaperName(named.common, L"Letter");
    ApplyDefaults(defaults, named);
    EXPECT_STREQ(named.common.printerName, kPlotter);
    EXPECT_STREQ(named.common.paperName, L"Letter");
    // Names and numbers follow different rules: the entry keeps "Letter" but takes the identifier
    // and dimensions of the defaults.
    EXPECT_EQ(named.common.paperSize, 9);
    EXPECT_EQ(named.common.paperSizeWidth, 2100);
    EXPECT_EQ(named.common.paperSizeHeight, 2970);

    // Defaults without names must not clear names that the entry already has.
    CommonPrintProperties nameless;
    ApplyDefaults(nameless, named);
    EXPECT_STREQ(named.common.printerName, kPlotter);
    EXPECT_STREQ(named.common.paperName, L"Letter");
}

TEST(ApplyDefaultsTest, CopiesThePaperAndLayoutSettingsAndKeepsEverythingElse) {
    // The values differ from those of a new record, so for each field a copy and an untouched
    // default can be told apart.
    CommonPrintProperties d;
    d.paperSize = 8;
    d.paperSizeWidth = 2970;
    d.paperSizeHeight = 4200;
    d.orientation = 1;
    d.printWhat = 2;
    d.printStyle = 3;
    d.fitToPaper = false;
    d.printToScale = 50;
    d.printColor = 1;
    d.markupColor = 2;
    d.printAlignment = 5;
    d.useSheafPaperSize = true;
    d.printAsImage = true;
    // Settings an entry never takes from the defaults.
    d.usePrinterName = true;
    d.useHPIP = true;
    d.hpipMediaId = 4;
    d.hpipExcludeEModel = false;
    SetHpipPaperName(d, L"HPIP");
    d.pageRange = 3;
    SetPrintRangeStr(d, L"1-2");
    d.copies = 9;
    d.collate = true;
    d.reverseOrder = true;
    d.useDefaultResolution = false;
    d.resolutionX = 1200;
    d.resolutionY = 600;
    d.hostFlag = true;
    d.hostValue = 7;
    d.hostOption = 8;
    SetString(d.prnFileName, L"a.prn");

    CBatchPrintProp entry;
    // The entry's own fields are filled so that the last checks can show they survive.
    SetString(entry.fileName, L"plan.sheaf");
    SetString(entry.folder, L"C:\\Plans");
    SetString(entry.pageSize, L"A1");
    entry.sectionCount = 4;
    entry.settingsLoaded = true;
    ApplyDefaults(d, entry);

    const CommonPrintProperties& e = entry.common;
    EXPECT_EQ(e.paperSize, 8);
    EXPECT_EQ(e.paperSizeWidth, 2970);
    EXPECT_EQ(e.paperSizeHeight, 4200);
    EXPECT_EQ(e.orientation, 1);
    EXPECT_EQ(e.printWhat, 2);
    EXPECT_EQ(e.printStyle, 3);
    EXPECT_FALSE(e.fitToPaper);
    EXPECT_EQ(e.printToScale, 50);
    EXPECT_EQ(e.printColor, 1);
    EXPECT_EQ(e.markupColor, 2);
    EXPECT_EQ(e.printAlignment, 5);
    EXPECT_TRUE(e.useSheafPaperSize);
    EXPECT_TRUE(e.printAsImage);

    // A new record supplies the expected values for the settings that are not passed on, so these
    // checks need no change if a default does.
    const CBatchPrintProp untouched;
    const CommonPrintProperties& u = untouched.common;
    EXPECT_EQ(e.usePrinterName, u.usePrinterName);
    EXPECT_EQ(e.useHPIP, u.useHPIP);
    EXPECT_EQ(e.hpipMediaId, u.hpipMediaId);
    EXPECT_EQ(e.hpipExcludeEModel, u.hpipExcludeEModel);
    EXPECT_EQ(e.hpipPaperName, nullptr);
    EXPECT_EQ(e.pageRange, u.pageRange);
    EXPECT_EQ(e.printRangeStr, nullptr);
    EXPECT_EQ(e.copies, u.copies);
    EXPECT_EQ(e.collate, u.collate);
    EXPECT_EQ(e.reverseOrder, u.reverseOrder);
    EXPECT_EQ(e.useDefaultResolution, u.useDefaultResolution);
    EXPECT_EQ(e.resolutionX, u.resolutionX);
    EXPECT_EQ(e.resolutionY, u.resolutionY);
    EXPECT_EQ(e.hostFlag, u.hostFlag);
    EXPECT_EQ(e.hostValue, u.hostValue);
    EXPECT_EQ(e.hostOption, u.hostOption);
    EXPECT_EQ(e.prnFileName, nullptr);
    EXPECT_STREQ(entry.fileName, L"plan.sheaf");
    EXPECT_STREQ(entry.folder, L"C:\\Plans");
    EXPECT_STREQ(entry.pageSize, L"A1");
    EXPECT_EQ(entry.sectionCount, 4);
    EXPECT_TRUE(entry.settingsLoaded);
}

}  // namespace
