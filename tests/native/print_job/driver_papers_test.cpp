// The printing instance's view of a driver's papers, read through the
// module's printing seam.
#include <gtest/gtest.h>

#include "platform/fake/fake_printing.h"
#include "print_job/driver_papers.h"

namespace {

TEST(DriverPapers, ReadsTheListsAsTheModulesPrintingServicesGiveThem) {
    FakePrinting printing;
    FakePrinter& plotter = printing.AddPrinter(L"Plotter");
    // Together with "cut" the name has 67 characters, and the read must keep the first 64 and no
    // more.
    const std::wstring full(64, L'W');
    plotter.paperNames = {L"A4", full + L"cut", L"A0"};
    plotter.paperIds = {9, 260, 8};
    plotter.paperSizes = {{2100, 2970}, {9000, 12000}, {8410, 11890}};
    plotter.paperSizeCount = -1;  // the driver cannot give its sizes

    // The printer was added as "Plotter", so its name is found without regard to case.
    const DriverPapers papers = ReadDriverPapers(printing, L"plotter", L"PLT1:");
    EXPECT_EQ(papers.ids, (std::vector<std::int16_t>{9, 260, 8}));
    EXPECT_EQ(papers.names, (std::vector<std::wstring>{L"A4", full, L"A0"}))
        << "an entry of full length has no terminator";
    // Sizes that cannot be read leave the other two lists intact.
    EXPECT_TRUE(papers.sizes.empty());
    EXPECT_EQ(printing.queriedPorts, (std::vector<std::wstring>(3, L"PLT1:")));

    plotter.paperSizeCount.reset();
    // The lists are not cut to a common length: two identifiers come back beside three names, so
    // an index into one may lie past the end of another.
    plotter.paperIdCount = 2;  // fewer identifiers than names
    const DriverPapers shorter = ReadDriverPapers(printing, L"Plotter", L"PLT1:");
    EXPECT_EQ(shorter.ids, (std::vector<std::int16_t>{9, 260}));
    EXPECT_EQ(shorter.names.size(), 3u);
    ASSERT_EQ(shorter.sizes.size(), 3u);
    EXPECT_EQ(shorter.sizes[1].width, 9000);
    EXPECT_EQ(shorter.sizes[1].height, 12000);

    // An unknown printer gives an empty list and not an error.
    EXPECT_TRUE(ReadDriverPapers(printing, L"Gone", L"").ids.empty());
}

}  // namespace
