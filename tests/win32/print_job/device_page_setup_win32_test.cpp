// A page setup put into the device settings of the embedded PDF queue, with
// the papers its driver lists under Wine; and a custom paper the settings
// cannot hold refused by the spooler with the reason.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/win32_printing.h"
#include "print_job/driver_papers.h"
#include "print_job/win32/device_page_setup.h"
#include "print_job/win32/gdi_print_spooler.h"

namespace {

// Checks how a page setup reaches a DEVMODEW: by driver identifier, or by custom width and length,
// which the structure holds as signed 16-bit numbers. The first test calls ApplyPageSetup directly
// with the papers read from the queue and looks at both the values and the flags that make them
// count. The second takes an oversized paper through StartDocument and expects no document and a
// reason that quotes the size.
constexpr wchar_t kPdfQueue[] = L"SheafPDF";

// Sizes are in tenths of a millimetre: 40000 by 2970 is reported as 4000.0 x 297.0 mm.
PageSetup CustomPaper(std::int32_t width, std::int32_t height) {
    PageSetup setup;
    setup.paperWidth = width;
    setup.paperHeight = height;
    return setup;
}

TEST(DevicePageSetupTest, CustomPapersUpTo16BitsAreSetAndLargerOnesRefused) {
    Win32Printing printing;
    const DriverPapers papers =
        ReadDriverPapers(printing, kPdfQueue, std::wstring(L"CUPS:") + kPdfQueue);
    ASSERT_FALSE(papers.ids.empty()) << "run through scripts/with-test-env";
    ASSERT_EQ(papers.names.size(), papers.ids.size());
    ASSERT_EQ(papers.sizes.size(), papers.ids.size());

    {
        SCOPED_TRACE("a driver paper by identifier");
        DEVMODEW mode{};
        PageSetup a4;
        a4.paperId = 9;
        std::wstring error;
        ASSERT_TRUE(ApplyPageSetup(mode, a4, papers, error)) << error;
        EXPECT_EQ(mode.dmPaperSize, 9);
        // DM_PAPERWIDTH is in the mask so that a width flagged beside the identifier fails the
        // check.
        EXPECT_EQ(mode.dmFields & (DM_PAPERSIZE | DM_PAPERWIDTH), DWORD{DM_PAPERSIZE});
    }
    {
        SCOPED_TRACE("the largest custom paper");
        DEVMODEW mode{};
        std::wstring error;
        ASSERT_TRUE(ApplyPageSetup(mode, CustomPaper(32767, 32767), papers, error)) << error;
        EXPECT_EQ(mode.dmPaperSize, 0);
        EXPECT_EQ(mode.dmPaperWidth, 32767);
        EXPECT_EQ(mode.dmPaperLength, 32767);
        EXPECT_EQ(mode.dmFields & (DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH),
                  DWORD{DM_PAPERWIDTH | DM_PAPERLENGTH});
    }
    // The rows exceed the limit in width only, in height only and in both; 32768 is one more than
    // a signed 16-bit field holds.
    const struct {
        std::int32_t width;
        std::int32_t height;
        const wchar_t* shown;
    } tooLarge[] = {{32768, 1000, L"3276.8 x 100.0 mm"},
                    {1000, 32768, L"100.0 x 3276.8 mm"},
                    {2000000, 2000000, L"200000.0 x 200000.0 mm"}};
    for (const auto& c : tooLarge) {
        SCOPED_TRACE(c.shown);
        DEVMODEW mode{};
        // Starts from settings that already name a paper, so a refusal that cleared or half wrote
        // them would show in the byte comparison.
        mode.dmPaperSize = 9;
        mode.dmFields = DM_PAPERSIZE;
        const DEVMODEW before = mode;
        std::wstring error;
        EXPECT_FALSE(ApplyPageSetup(mode, CustomPaper(c.width, c.height), papers, error));
        EXPECT_NE(error.find(c.shown), std::wstring::npos) << error;
        EXPECT_EQ(std::memcmp(&mode, &before, sizeof(mode)), 0) << "the settings stay";
    }
}

TEST(DevicePageSetupTest, TheSpoolerRefusesADocumentOnACustomPaperTooLargeAndSaysWhy) {
    Win32Printing printing;
    CGdiPrintSpooler spooler(printing);
    std::wstring error;
    PageSetup setup = CustomPaper(40000, 2970);
    EXPECT_EQ(spooler.StartDocument(kPdfQueue, L"too large.sheaf", setup, error), nullptr);
    EXPECT_NE(error.find(L"4000.0 x 297.0 mm is larger than the printer settings can hold"),
              std::wstring::npos)
        << error;
}

}  // namespace
