// The small rules of the printing instance: its command tail, the order and
// setup of the pages, natural name order, and the log's path and text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "print_job/command_tail.h"
#include "print_job/name_order.h"
#include "print_job/print_log.h"
#include "print_job/print_plan.h"

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// CommandTailOf drops the program's name, quoted or not, and ParseCommandTail reads the rest. A
// blank rest means the viewer. Otherwise the rest is one path: spaces inside it are kept, also
// double ones, and quotes around it are removed. "/print" counts only as a word of its own, so
// "/printer.bpj" is a path.
TEST(CommandTail, TheWholeTailIsTheJobPathAndPrintStartsUnattendedPrinting) {
    struct Case {
        const wchar_t* line;
        HostMode mode;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"demo.exe", HostMode::kViewer, L""},
        {L"\"C:\\Program Files\\demo.exe\"   ", HostMode::kViewer, L""},
        {L"\"C:\\Program Files\\demo.exe\" C:\\My Jobs\\week 2.bpj", HostMode::kPrintingInstance,
         L"C:\\My Jobs\\week 2.bpj"},
        {L"demo.exe C:\\Temp\\a  b.bpj", HostMode::kPrintingInstance, L"C:\\Temp\\a  b.bpj"},
        {L"demo.exe \"C:\\Jobs\\quoted.bpj\"", HostMode::kPrintingInstance,
         L"C:\\Jobs\\quoted.bpj"},
        {L"demo.exe /print C:\\Jobs\\week.bpj", HostMode::kUnattendedPrint, L"C:\\Jobs\\week.bpj"},
        {L"demo.exe /print \"C:\\My Jobs\\w.bpj\" ", HostMode::kUnattendedPrint,
         L"C:\\My Jobs\\w.bpj"},
        {L"demo.exe /print ", HostMode::kUnattendedPrint, L""},  // no job: it cannot be read
        {L"demo.exe /printer.bpj", HostMode::kPrintingInstance, L"/printer.bpj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        const HostCommand command = ParseCommandTail(CommandTailOf(c.line));
        EXPECT_EQ(command.mode, c.mode);
        EXPECT_EQ(command.jobPath, c.path);
    }
}

TEST(PrintPlan, CopiesCollateAndReverseOrderGiveThePrintedSequence) {
    struct Case {
        // The selected sheets are numbered from 1, the expected ones from 0. For {2, 4} in 3
        // copies, reversed and not collated, the sheets turn to 4, 2 and each is then repeated: 3,
        // 3, 3, 1, 1, 1.
        std::vector<std::size_t> selected;
        std::int32_t copies;
        bool collate;
        bool reverse;
        std::vector<std::size_t> expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, 1, false, false, {0, 1, 2}},
        {{1, 2, 3}, 2, true, false, {0, 1, 2, 0, 1, 2}},
        {{1, 2, 3}, 2, false, false, {0, 0, 1, 1, 2, 2}},
        {{1, 2, 3}, 2, true, true, {2, 1, 0, 2, 1, 0}},
        {{2, 4}, 3, false, true, {3, 3, 3, 1, 1, 1}},
        {{5}, 0, false, false, {4}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(PrintSequence(c.selected, c.copies, c.collate, c.reverse),
                    ElementsAreArray(c.expected));
    }
    // The number of copies is held between 1 and kMaxPrintCopies: 0 and -5 become 1, and 7 is
    // within the range and stays.
    EXPECT_EQ(CopiesToPrint(0), 1);
    EXPECT_EQ(CopiesToPrint(-5), 1);
    EXPECT_EQ(CopiesToPrint(7), 7);
    EXPECT_EQ(CopiesToPrint(32767), kMaxPrintCopies);
}

TEST(PrintPlan, PageSetupTakesTheEntryPaperOrTheDocumentsOwn) {
    SheafSheet a3Landscape;
    a3Landscape.paper = SheafPaper{420, 297, kSheafUnitsMillimetres};
    SheafSheet letter;
    letter.paper = SheafPaper{8.5, 11, kSheafUnitsInches};
    SheafSheet noUnits;
    noUnits.paper = SheafPaper{400, 300, kSheafUnitsNone};

    CommonPrintProperties entry;
    entry.paperSize = 9;
    SetPaperName(entry, L"A4");
    entry.paperSizeWidth = 2970;  // either way round
    entry.paperSizeHeight = 2100;
    entry.orientation = 1;
    PageSetup setup = PageSetupFor(a3Landscape, entry);
    // The entry's 2970 x 2100 comes out as 2100 x 2970: the shorter side is the width, and only
    // the orientation says how the page is turned. Sizes are in tenths of a millimetre.
    EXPECT_EQ(setup, (PageSetup{9, L"A4", 2100, 2970, kSheafOrientationPortrait}));

    entry.orientation = 0;  // not set: as the sheet suits
    // With no orientation set the sheet decides: 420 is wider than 297, so landscape, while 8.5 x
    // 11 gives portrait.
    EXPECT_EQ(PageSetupFor(a3Landscape, entry).orientation, kSheafOrientationLandscape);
    EXPECT_EQ(PageSetupFor(letter, entry).orientation, kSheafOrientationPortrait);

    entry.useSheafPaperSize = true;
    // The sheet's own size replaces the identifier and the name with 0 and an empty text, so that
    // neither competes with the size. The 420 x 297 mm sheet becomes 2970 x 4200, again shorter
    // side first.
    EXPECT_EQ(PageSetupFor(a3Landscape, entry),
              (PageSetup{0, L"", 2970, 4200, kSheafOrientationLandscape}));
    // An inch has 254 tenths of a millimetre: 8.5 x 254 = 2159 and 11 x 254 = 2794.
    EXPECT_EQ(PageSetupFor(letter, entry),
              (PageSetup{0, L"", 2159, 2794, kSheafOrientationPortrait}));
    // Without units the sheet has no size of its own: the entry's paper.
    EXPECT_EQ(PageSetupFor(noUnits, entry).paperId, 9);

    entry.useSheafPaperSize = false;
    // With useHPIP on, the name comes from the separate HPIP field and no longer from paperName,
    // which still holds A4.
    entry.useHPIP = true;
    SetHpipPaperName(entry, L"Roll 36 in");
    EXPECT_EQ(PageSetupFor(letter, entry).paperName, L"Roll 36 in");
}

TEST(NameOrder, DigitsCompareByValueAndLettersWithoutCase) {
    CPlainNameOrder order;
    std::vector<std::wstring> names{L"sheet10.sheaf", L"Sheet2.sheaf", L"sheet1.sheaf", L"a.sheaf",
                                    L"sheet02b.sheaf"};
    // This sort does not keep equal names in place, so the test uses names of which no two are
    // equal. "sheet02b" follows "Sheet2" because 02 and 2 are worth the same and the b is left
    // over.
    std::sort(names.begin(), names.end(), [&](const std::wstring& a, const std::wstring& b) {
        return order.Compare(a, b) < 0;
    });
    EXPECT_THAT(names, ElementsAreArray({L"a.sheaf", L"sheet1.sheaf", L"Sheet2.sheaf",
                                         L"sheet02b.sheaf", L"sheet10.sheaf"}));
    EXPECT_EQ(order.Compare(L"A1", L"a1"), 0);
}

TEST(PrintLog, TheLogPathReplacesTheLastFourCharacters) {
    // The last four characters go without a look at what they are. A path shorter than four, such
    // as "abc", is cut to nothing and gives ".log" too.
    EXPECT_EQ(LogPathFor(L"C:\\jobs\\week.bpj"), L"C:\\jobs\\week.log");
    EXPECT_EQ(LogPathFor(L"C:\\My Jobs\\a.BPJ"), L"C:\\My Jobs\\a.log");
    EXPECT_EQ(LogPathFor(L"abcd"), L".log");
    EXPECT_EQ(LogPathFor(L"abc"), L".log");
}

TEST(PrintLog, EveryOutcomeASummaryAndTheFailuresAgainAsUtf8WithAByteOrderMark) {
    CPrintLog log;
    log.Begin(L"C:\\Jobs\\w\u00e9ek.bpj", L"2026-12-24 09:00:00");
    // The values are path, outcome, printer, pages and reason; those left out take their defaults.
    // An unconfirmed document counts as printed, so the summary has 2 printed with 1 of them
    // unconfirmed, and 2 + 1 + 1 + 1 = 5.
    log.Add({L"C:\\a.sheaf", DocumentResult::kPrinted, L"Office", 3});
    log.Add({L"C:\\b.sheaf", DocumentResult::kPrintedUnconfirmed, L"Office", 1});
    log.Add({L"C:\\c.sheaf", DocumentResult::kFailed, L"", 0, L"the document is damaged"});
    log.Add({L"C:\\d.sheaf", DocumentResult::kMissing});
    log.Add({L"C:\\E", DocumentResult::kSkipped, L"", 0, L"the folder holds no documents"});
    log.SetFailedJobPath(L"C:\\Jobs\\week.failed.bpj");
    const std::wstring text = log.Text();
    EXPECT_THAT(text, HasSubstr(L"1. C:\\a.sheaf - printed on Office, 3 pages\r\n"));
    EXPECT_THAT(text, HasSubstr(L"2. C:\\b.sheaf - printed, not confirmed by the spooler (Office, "
                                L"1 page)\r\n"));
    EXPECT_THAT(text, HasSubstr(L"3. C:\\c.sheaf - failed: the document is damaged\r\n"));
    EXPECT_THAT(text, HasSubstr(L"4. C:\\d.sheaf - skipped: the document is missing\r\n"));
    EXPECT_THAT(text, HasSubstr(L"Summary: 5 documents, 2 printed (1 not confirmed by the "
                                L"spooler), 1 failed, 1 missing, 1 skipped.\r\n"));
    EXPECT_THAT(text,
                HasSubstr(L"Failed documents:\r\n  C:\\c.sheaf - the document is damaged\r\n"));
    EXPECT_TRUE(log.AnyFailed());
    const std::string bytes = log.FileBytes();
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    // The literal is split after \xA9 because a hex escape takes every hex digit that follows, and
    // the e of "ek" would become part of it.
    EXPECT_THAT(bytes, HasSubstr("Job: C:\\Jobs\\w\xC3\xA9"
                                 "ek.bpj\r\n"));
}

TEST(PrintLog, Utf8OfWideText) {
    // One character each of one, two and three bytes.
    EXPECT_EQ(ToUtf8(L"A\u00e9\u20ac"), "A\xC3\xA9\xE2\x82\xAC");
    std::wstring pair;
    // The same character in both widths of wchar_t. As a pair it is 0x10000 + (0x3D << 10) + 0xC4
    // = 0x1F4C4.
    if constexpr (sizeof(wchar_t) == 2) {
        pair = {static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDCC4)};
    } else {
        // Outside a template the branch not taken is compiled as well, and without the cast this
        // value would be a narrowing error where wchar_t has 16 bits.
        pair = {static_cast<wchar_t>(0x1F4C4)};
    }
    EXPECT_EQ(ToUtf8(pair), "\xF0\x9F\x93\x84");
    // A high surrogate followed by x is no pair: it becomes U+FFFD, three bytes, and the x must
    // not be swallowed with it.
    const std::wstring lone{static_cast<wchar_t>(0xD800), L'x'};
    EXPECT_EQ(ToUtf8(lone), "\xEF\xBF\xBDx");
}
