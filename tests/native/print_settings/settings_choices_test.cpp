// The printer and paper the dialog opens on.
#include <gtest/gtest.h>

#include "print_settings/settings_choices.h"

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

}  // namespace
