// The printing seam and the printer defaults against the real spooler: the
// queues scripts/cups-env created in cupsd, as Wine's spooler presents them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "cups_report.h"
#include "model/printer_defaults.h"
#include "platform/win32/win32_printing.h"

#include <windows.h>

#include <winspool.h>

namespace {

// SetUp insists that this queue is the CUPS default, so the tests can use it both as a named queue
// and as the one a host without a printer name gets.
constexpr char kPdfQueue[] = "SheafPDF";
constexpr char kPlotterQueue[] = "SheafPlotter";

// The platform's identifiers of the standard papers our queues use.
int PaperIdOf(const std::string& ppdKeyword) {
    static const std::map<std::string, int> ids = {
        {"Letter", 1}, {"Tabloid", 3}, {"Legal", 5}, {"A3", 8}, {"A4", 9}, {"A5", 11}, {"A2", 66}};
    auto it = ids.find(ppdKeyword);
    // A keyword outside the table gives -1 while "A3" gives 8, so a queue whose default paper
    // changes to an unlisted size needs a new row here.
    return it == ids.end() ? -1 : it->second;
}

// The orientation of the printer's current settings, read straight from the
// spooler.
short SpoolerOrientation(const std::wstring& printer) {
    // OpenPrinterW and DocumentPropertiesW take the name as a pointer to non-const characters, so
    // they work on a copy.
    std::wstring name = printer;
    HANDLE handle = nullptr;
    // -1 marks every failure in this function. It differs from DMORIENT_PORTRAIT (1) and
    // DMORIENT_LANDSCAPE (2), so a caller can tell a failed read from a setting.
    if (!::OpenPrinterW(name.data(), &handle, nullptr)) return -1;
    short orientation = -1;
    // With no output block and mode 0 the call only returns the bytes needed, the driver's private
    // data included.
    const LONG size = ::DocumentPropertiesW(nullptr, handle, name.data(), nullptr, nullptr, 0);
    // An error comes back as a negative size. The cast keeps the comparison signed; against the
    // unsigned sizeof a negative value would count as huge and pass.
    if (size >= static_cast<LONG>(sizeof(DEVMODEW))) {
        // The block takes the full size asked for, since the driver writes its private bytes
        // behind the public structure.
        std::vector<BYTE> block(static_cast<std::size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(block.data());
        mode->dmSize = sizeof(DEVMODEW);
        if (::DocumentPropertiesW(nullptr, handle, name.data(), mode, nullptr, DM_OUT_BUFFER) ==
                IDOK &&
            (mode->dmFields & DM_ORIENTATION) != 0)
            orientation = mode->dmOrientation;
    }
    ::ClosePrinter(handle);
    return orientation;
}

class PrintingWin32Test : public ::testing::Test {
  protected:
    // A fatal failure in SetUp skips the test body, so the tests may call report.queues.at() for
    // both queues without checking first.
    void SetUp() override {
        std::optional<cupsreport::Report> loaded = cupsreport::Load();
        ASSERT_TRUE(loaded) << "no CUPS report: run the tests through scripts/with-test-env";
        report = *loaded;
        ASSERT_EQ(report.defaultQueue, kPdfQueue);
        ASSERT_EQ(report.queues.count(kPdfQueue), 1u);
        ASSERT_EQ(report.queues.count(kPlotterQueue), 1u);
    }

    // LoadPrinterDefaults gives what CUPS reports for the queue.
    void ExpectDefaultsOf(const std::string& queueName, const CommonPrintProperties& loaded,
                          int orientation) {
        SCOPED_TRACE(queueName);
        const cupsreport::Queue& queue = report.queues.at(queueName);
        // The null checks are fatal because building a wstring from a null pointer is undefined.
        // They leave only this helper; the calling test goes on.
        ASSERT_NE(loaded.printerName, nullptr);
        EXPECT_EQ(std::wstring(loaded.printerName), cupsreport::Wide(queueName));
        EXPECT_EQ(loaded.orientation, orientation);
        ASSERT_NE(loaded.paperName, nullptr);
        EXPECT_EQ(std::wstring(loaded.paperName), cupsreport::Wide(queue.Fact("PageSizeText")));
        EXPECT_EQ(loaded.paperSize, PaperIdOf(queue.Fact("PageSize")));
        double width = 0, height = 0;
        // Both sides are in tenths of a millimetre, so the tolerance of 1.0 below is 0.1 mm: for a
        // width of 2100, anything from 2099 to 2101 passes.
        ASSERT_TRUE(cupsreport::SizeInTenthsOfMillimetre(queue, width, height));
        // Within a tenth of a millimetre.
        EXPECT_LE(std::fabs(loaded.paperSizeWidth - width), 1.0) << width;
        EXPECT_LE(std::fabs(loaded.paperSizeHeight - height), 1.0) << height;
    }

    cupsreport::Report report;
    // Each test runs on a new fixture object, so nothing one test does to this member reaches the
    // next.
    Win32Printing printing;
};

TEST_F(PrintingWin32Test, TheDefaultPrinterIsTheCupsDefault) {
    EXPECT_EQ(printing.DefaultPrinterName(), cupsreport::Wide(report.defaultQueue));
}

TEST_F(PrintingWin32Test, DefaultsComeFromTheDefaultQueue) {
    CommonPrintProperties host;
    host.orientation = 0;  // left to the printer
    CommonPrintProperties loaded;
    ASSERT_TRUE(LoadPrinterDefaults(printing, host, loaded));
    ExpectDefaultsOf(kPdfQueue, loaded, cupsreport::Orientation(report.queues.at(kPdfQueue)));
}

TEST_F(PrintingWin32Test, DefaultsComeFromTheQueueTheHostNames) {
    CommonPrintProperties host;
    host.orientation = 0;
    // The flag goes together with the name set below. DefaultsComeFromTheDefaultQueue leaves both
    // alone and gets the default queue.
    host.usePrinterName = true;
    SetPrinterName(host, L"SheafPlotter");
    CommonPrintProperties loaded;
    ASSERT_TRUE(LoadPrinterDefaults(printing, host, loaded));
    // CUPS holds the plotter's landscape default as a job option, which Wine's
    // spooler does not carry into the printer's settings (it builds them from
    // the PPD alone, portrait): the orientation is the spooler's.
    ASSERT_EQ(cupsreport::Orientation(report.queues.at(kPlotterQueue)), 2);
    // The expected value is read around the seam, so the seam is not compared with itself.
    const short spooler = SpoolerOrientation(L"SheafPlotter");
    // This rejects the -1 of a failed read before it is used as an expected orientation.
    ASSERT_TRUE(spooler == DMORIENT_PORTRAIT || spooler == DMORIENT_LANDSCAPE);
    ExpectDefaultsOf(kPlotterQueue, loaded, spooler);

    // Zero left the choice to the printer; a value the host sets itself must survive the second
    // load from the same queue.
    host.orientation = 1;
    ASSERT_TRUE(LoadPrinterDefaults(printing, host, loaded));
    EXPECT_EQ(loaded.orientation, 1) << "the host's orientation stays";
}

TEST_F(PrintingWin32Test, AQueueThatIsGoneFallsBackToTheDefault) {
    CommonPrintProperties host;
    host.usePrinterName = true;
    SetPrinterName(host, L"Sheaf queue that was removed");
    CommonPrintProperties loaded;
    ASSERT_TRUE(LoadPrinterDefaults(printing, host, loaded));
    ASSERT_NE(loaded.printerName, nullptr);
    EXPECT_EQ(std::wstring(loaded.printerName), cupsreport::Wide(report.defaultQueue));
    // The seam reports the removed queue as null, while LoadPrinterDefaults above still succeeds:
    // the fallback is made there and not in OpenNamedPrinter.
    EXPECT_EQ(printing.OpenNamedPrinter(L"Sheaf queue that was removed"), nullptr);
}

TEST_F(PrintingWin32Test, TheSeamAnswersFromTheSpooler) {
    for (const char* queueName : {kPdfQueue, kPlotterQueue}) {
        SCOPED_TRACE(queueName);
        const std::wstring name = cupsreport::Wide(queueName);
        std::unique_ptr<IOpenPrinter> printer = printing.OpenNamedPrinter(name);
        ASSERT_NE(printer, nullptr);
        // The size is asked first, because the read takes it as an argument. A driver may add
        // bytes of its own, hence "at least" in the next check.
        const std::int32_t size = printer->DeviceSettingsSize();
        EXPECT_GE(size, printing::kDeviceSettingsBaseSize);
        DeviceSettings settings;
        ASSERT_EQ(printer->ReadDeviceSettings(size, settings), DeviceSettingsRead::kRead);
        EXPECT_EQ(settings.paper, PaperIdOf(report.queues.at(queueName).Fact("PageSize")));
        EXPECT_EQ(printer->PortName(), L"CUPS:" + name);

        std::vector<PaperNameEntry> names;
        std::vector<std::int16_t> ids;
        std::vector<PaperDimensions> sizes;
        // The three lists describe the same papers, so their counts must agree for an index to
        // mean the same paper in each.
        const std::int32_t nameCount = printing.PaperNames(name, L"CUPS:" + name, names);
        EXPECT_GT(nameCount, 0);
        EXPECT_EQ(printing.PaperIds(name, L"CUPS:" + name, ids), nameCount);
        EXPECT_EQ(printing.PaperSizes(name, L"CUPS:" + name, sizes), nameCount);
        EXPECT_EQ(names.size(), static_cast<std::size_t>(nameCount));
        EXPECT_EQ(ids.size(), names.size());
        EXPECT_EQ(sizes.size(), names.size());
        // The paper currently set must be one the queue offers, or a selection made from the list
        // could not show it.
        EXPECT_NE(std::find(ids.begin(), ids.end(), settings.paper), ids.end());
    }
}

// The test searches for the two queues and does not compare the whole list, so other printers may
// be present.
TEST_F(PrintingWin32Test, ThePrinterListHoldsEveryQueue) {
    const std::vector<std::wstring> names = printing.PrinterNames();
    for (const char* queueName : {kPdfQueue, kPlotterQueue})
        EXPECT_NE(std::find(names.begin(), names.end(), cupsreport::Wide(queueName)), names.end())
            << queueName;
}

TEST_F(PrintingWin32Test, TheFullSettingsAreTheDriversWholeBlock) {
    const std::wstring name = cupsreport::Wide(kPlotterQueue);
    std::unique_ptr<IOpenPrinter> printer = printing.OpenNamedPrinter(name);
    ASSERT_NE(printer, nullptr);
    std::vector<std::byte> block;
    ASSERT_EQ(printer->ReadFullDeviceSettings(block), DeviceSettingsRead::kRead);
    ASSERT_EQ(block.size(), static_cast<std::size_t>(printer->DeviceSettingsSize()));
    const auto* mode = reinterpret_cast<const DEVMODEW*>(block.data());
    // The public part and the driver's part must fill the block exactly: a dmSize of 220 with a
    // dmDriverExtra of 100 needs 320 bytes.
    EXPECT_EQ(mode->dmSize + mode->dmDriverExtra, block.size());
    // A DEVMODEW member counts only when its bit in dmFields is set, so the bit is checked before
    // the value.
    ASSERT_NE(mode->dmFields & DM_ORIENTATION, 0u);
    // The orientation and the paper the spooler and CUPS give.
    EXPECT_EQ(mode->dmOrientation, SpoolerOrientation(name));
    ASSERT_NE(mode->dmFields & DM_PAPERSIZE, 0u);
    EXPECT_EQ(mode->dmPaperSize, PaperIdOf(report.queues.at(kPlotterQueue).Fact("PageSize")));
}

TEST_F(PrintingWin32Test, TheDriverMergesAChangedOrientation) {
    std::unique_ptr<IOpenPrinter> printer =
        printing.OpenNamedPrinter(cupsreport::Wide(kPlotterQueue));
    ASSERT_NE(printer, nullptr);
    std::vector<std::byte> block;
    ASSERT_EQ(printer->ReadFullDeviceSettings(block), DeviceSettingsRead::kRead);
    auto* mode = reinterpret_cast<DEVMODEW*>(block.data());
    // The other orientation than the current one.
    const short changed =
        mode->dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
    mode->dmOrientation = changed;
    // The bit tells the driver that the orientation member holds a value to take over.
    mode->dmFields |= DM_ORIENTATION;
    ASSERT_TRUE(printer->MergeDeviceSettings(block));
    // The merge may have given the vector new storage, so the pointer is taken again and the old
    // one is not used.
    mode = reinterpret_cast<DEVMODEW*>(block.data());
    EXPECT_EQ(mode->dmOrientation, changed);

    // Sixteen bytes cannot even hold the device name at the start of a DEVMODEW, so the merge has
    // to refuse the block.
    std::vector<std::byte> tooSmall(16);
    EXPECT_FALSE(printer->MergeDeviceSettings(tooSmall));
}

TEST_F(PrintingWin32Test, AJobTheQueueNeverHeldIsNotRead) {
    std::unique_ptr<IOpenPrinter> printer = printing.OpenNamedPrinter(cupsreport::Wide(kPdfQueue));
    ASSERT_NE(printer, nullptr);
    // An arbitrary start value: finding it unchanged afterwards shows that an unsuccessful read
    // leaves the output alone.
    std::uint32_t status = 0x5eaf;
    EXPECT_NE(printer->ReadJobStatus(987654, status), SpooledJobRead::kRead);
    EXPECT_EQ(status, 0x5eafu);
}

TEST_F(PrintingWin32Test, TheQueuesHaveDifferentPaperLists) {
    std::vector<PaperNameEntry> pdf, plotter;
    const std::int32_t pdfCount = printing.PaperNames(L"SheafPDF", L"", pdf);
    const std::int32_t plotterCount = printing.PaperNames(L"SheafPlotter", L"", plotter);
    // The plotter's PPD lists four papers, one of them of our own size.
    EXPECT_EQ(plotterCount, 4);
    EXPECT_GT(pdfCount, plotterCount);
    // An entry is a fixed array of characters. The text ends at the first zero, or at the array's
    // end when the name fills it completely.
    auto has = [](const std::vector<PaperNameEntry>& names, const std::wstring& text) {
        return std::any_of(names.begin(), names.end(), [&](const PaperNameEntry& entry) {
            return std::wstring(entry.data(), std::find(entry.begin(), entry.end(), L'\0')) == text;
        });
    };
    EXPECT_TRUE(has(plotter, L"Sheaf Plan 500 x 700 mm"));
    // Checking the absence too shows that the list belongs to the queue named and is not one list
    // for all printers.
    EXPECT_FALSE(has(pdf, L"Sheaf Plan 500 x 700 mm"));
}

}  // namespace
