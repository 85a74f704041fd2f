// The printer and paper the dialog opens on.
#include <gtest/gtest.h>

#include "contract/publish_to_pdf.h"
#include "print_settings/settings_choices.h"
#include "print_settings/standard_papers.h"

namespace {

TEST(SettingsChoicesTest, PrinterNamedElseDefaultElseFirst) {
    const std::vector<std::wstring> printers = {L"SheafPDF", L"SheafPlotter", L"Office"};
    const struct {
        const wchar_t* named;
        std::wstring defaultPrinter;
        int chosen;
    } cases[] = {
        {L"SheafPlotter", L"SheafPDF", 1},
        {L"sheafplotter", L"SheafPDF", 1},  // ASCII case ignored when no exact match
        {L"Gone", L"Office", 2},
        {nullptr, L"Office", 2},
        {L"", L"SheafPlotter", 1},
        {L"Gone", L"Also gone", 0},
        {nullptr, L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named != nullptr ? c.named : L"(none)");
        EXPECT_EQ(ChoosePrinter(printers, c.named, c.defaultPrinter), c.chosen);
    }
    EXPECT_EQ(ChoosePrinter({}, L"SheafPDF", L"SheafPDF"), -1);
    // An exact match wins over one that differs in case only.
    EXPECT_EQ(ChoosePrinter({L"plotter", L"Plotter"}, L"Plotter", L""), 1);
}

TEST(SettingsChoicesTest, PaperByIdElseNameElseCurrentElseFirst) {
    const std::vector<PaperOffer> papers = {
        {9, L"A4", 2100, 2970}, {8, L"A3", 2970, 4200}, {1, L"Letter", 2159, 2794}};
    const struct {
        std::int16_t id;
        const wchar_t* name;
        std::int16_t current;
        int chosen;
    } cases[] = {
        {8, L"A4", 9, 1},                            // the identifier first
        {-1, L"Letter", 9, 2},                       // no identifier: the name
        {77, L"Letter", 9, 2},                       // an identifier the printer lacks: the name
        {-1, L"B5", 8, 1},                           // neither: the printer's current paper
        {-1, nullptr, 1, 2},   {-1, nullptr, 0, 0},  // nothing known: the first
        {0, L"", -3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.current);
        EXPECT_EQ(ChoosePaper(papers, c.id, c.name, c.current), c.chosen);
    }
    EXPECT_EQ(ChoosePaper({}, 9, L"A4", 9), -1);
}

TEST(SettingsChoicesTest, PublishToPdfIsOfferedLastAndOnce) {
    using Names = std::vector<std::wstring>;
    const struct {
        Names spooler;
        Names offered;
    } cases[] = {
        {{L"SheafPDF", L"SheafPlotter"}, {L"SheafPDF", L"SheafPlotter", kPublishToPdfPrinter}},
        {{}, {kPublishToPdfPrinter}},
        // A queue that happens to bear the name is not listed beside it.
        {{L"publish to PDF", L"SheafPDF"}, {L"SheafPDF", kPublishToPdfPrinter}},
        {{L"Publish to PDF"}, {kPublishToPdfPrinter}},
        // Other names that merely start or end like it stay printers.
        {{L"Publish to PDF 2", L"My Publish to PDF"},
         {L"Publish to PDF 2", L"My Publish to PDF", kPublishToPdfPrinter}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spooler.size());
        EXPECT_EQ(DestinationChoices(c.spooler), c.offered);
    }
}

TEST(SettingsChoicesTest, SettingsNamingPublishToPdfOpenOnIt) {
    const std::vector<std::wstring> offered = DestinationChoices({L"SheafPDF", L"SheafPlotter"});
    const int last = static_cast<int>(offered.size()) - 1;
    EXPECT_EQ(ChoosePrinter(offered, kPublishToPdfPrinter, L"SheafPDF"), last);
    EXPECT_EQ(ChoosePrinter(offered, L"PUBLISH TO PDF", L"SheafPDF"), last);
    EXPECT_EQ(ChoosePrinter(offered, nullptr, L"SheafPDF"), 0) << "the default printer";
    // Without a spooler printer it is the only choice, whatever is named.
    const std::vector<std::wstring> alone = DestinationChoices({});
    EXPECT_EQ(ChoosePrinter(alone, L"SheafPlotter", L""), 0);
    EXPECT_EQ(ChoosePrinter(alone, nullptr, L""), 0);
}

TEST(SettingsChoicesTest, PublishToPdfPapersAreTheTableAndReopenOnTheStoredPaper) {
    const std::vector<PaperOffer> papers = PublishToPdfPapers();
    ASSERT_EQ(papers.size(), StandardPapers().size());
    for (std::size_t i = 0; i < papers.size(); ++i) {
        EXPECT_EQ(papers[i].id, StandardPapers()[i].id);
        EXPECT_EQ(papers[i].name, StandardPapers()[i].name);
        EXPECT_EQ(papers[i].width, StandardPapers()[i].width);
        EXPECT_EQ(papers[i].height, StandardPapers()[i].height);
    }
    auto nameAt = [&](int index) { return index < 0 ? std::wstring() : papers[index].name; };
    const struct {
        std::int16_t id;
        const wchar_t* name;
        const wchar_t* chosen;
    } cases[] = {
        {8, L"A3", L"A3"},
        {8, nullptr, L"A3"},
        {0, L"ARCH C", L"ARCH C"},            // no platform identifier: by its name
        {1, L"Lettre", L"Letter"},            // a printer's own name for Letter
        {-1, L"Some driver's paper", L"A4"},  // unknown: the destination's A4
        {300, nullptr, L"A4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id);
        EXPECT_EQ(nameAt(ChoosePaper(papers, c.id, c.name, kStandardPaperDefaultId)), c.chosen);
    }
}

}  // namespace
