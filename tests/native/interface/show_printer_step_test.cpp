// What ShowBatchPrintUI does first: the defaults come from the host's
// settings and the printer, and without a printer the user is told so.
#include <gtest/gtest.h>

#include "interface/batch_print_app.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_printing.h"
#include "settings/resource_ids.h"

namespace {

// Drives ShowBatchPrintUI on a new application in each test and looks at how far the call got.
// SetUp supplies the strings, the host's settings and a temporary job file; Show then runs the
// call with the printing service it is given and copies the resulting defaults out before the
// application is destroyed. The tests compare those copies, the message boxes, the wizard count
// and the job file's existence to tell a stop at the printer step from a run that reached the
// wizard.
constexpr ModuleHandle kOwnModule = 0x10000000;
constexpr ModuleHandle kEnglish = 0x20000001;
constexpr WindowHandle kParent = 0x77;

// Swaps one pointer in a copy of the platform, so everything else still leads to the fakes the
// test inspects. The printing object must outlive the application built on the result.
Platform WithPrinting(FakePlatform& fakes, IPrinting* printing) {
    Platform p = fakes.platform();
    p.printing = printing;
    return p;
}

class ShowPrinterStepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fakes.moduleInfo.moduleFiles[kOwnModule] = L"C:\\Viewer\\SheafBatchPrint.dll";
        fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll", kEnglish);
        fakes.moduleInfo.strings[{kEnglish, IDS_CAPTION}] = L"Batch Print";
        fakes.moduleInfo.strings[{kEnglish, IDS_NO_PRINTER}] = L"No printer is installed.";
        fakes.fileSystem.AddFile(L"C:\\Temp\\week.bpj");
        SetPaperName(host, L"Host paper");
        // Differs from the 0 the tests expect in the defaults, so a value copied straight from the
        // host would fail them.
        host.printWhat = 2;
        host.orientation = 0;
    }
    // Runs the export's work once; the wizard, when reached, is cancelled.
    bool Show(IPrinting* printing) {
        CSheafBatchPrintApp app(WithPrinting(fakes, printing), kOwnModule);
        app.InitInstance();
        fakes.messageBoxes.shown.clear();  // only what ShowBatchPrintUI shows
        app.jobFilePath = L"C:\\Temp\\week.bpj";
        app.jobFileIsTemporary = true;
        // Since 2 means cancelled, Show returns false whether or not the wizard was reached;
        // wizardRuns tells the two apart.
        app.runWizard = [this](WindowHandle) {
            ++wizardRuns;
            return 2;
        };
        const bool result = app.ShowBatchPrintUI(kParent, &host, nullptr);
        // The name may be null, from which a std::wstring must not be built; null is recorded as
        // empty.
        defaultsPrinter = app.defaultProps.common.printerName
                              ? std::wstring(app.defaultProps.common.printerName)
                              : std::wstring();
        defaultsPaper = app.defaultProps.common.paperName ? app.defaultProps.common.paperName : L"";
        defaultsPrintWhat = app.defaultProps.common.printWhat;
        return result;
    }
    // A failed ASSERT leaves just this helper, which keeps front() from being called on an empty
    // list.
    void ExpectNoPrinterMessage() {
        ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
        const FakeMessageBoxes::Shown& box = fakes.messageBoxes.shown.front();
        EXPECT_EQ(box.owner, kParent);
        EXPECT_EQ(box.text, L"No printer is installed.");
        EXPECT_EQ(box.caption, L"Batch Print");
        EXPECT_EQ(box.flags, mb::kOk | mb::kIconInformation);
        EXPECT_EQ(wizardRuns, 0);
        EXPECT_TRUE(fakes.fileSystem.Exists(L"C:\\Temp\\week.bpj")) << "nothing else happens";
    }

    FakePlatform fakes;
    CommonPrintProperties host;
    int wizardRuns = 0;
    std::wstring defaultsPrinter;
    std::wstring defaultsPaper;
    // Neither the host's 2 nor the expected 0, so a value Show did not copy stands out.
    std::int32_t defaultsPrintWhat = -1;
};

TEST_F(ShowPrinterStepTest, WithoutAnyPrinterTheUserIsToldAndNothingStarts) {
    FakePrinting printing;
    printing.defaultPrinter = std::nullopt;
    EXPECT_FALSE(Show(&printing));
    ExpectNoPrinterMessage();
    EXPECT_EQ(defaultsPrinter, L"");
    EXPECT_EQ(defaultsPaper, L"Host paper") << "the defaults hold the host's settings";
    EXPECT_EQ(defaultsPrintWhat, 0);
}

TEST_F(ShowPrinterStepTest, APlatformWithoutPrintingServicesHasNoPrinter) {
    EXPECT_FALSE(Show(nullptr));
    ExpectNoPrinterMessage();
    EXPECT_EQ(defaultsPaper, L"") << "the defaults are untouched";
}

TEST_F(ShowPrinterStepTest, ThePrinterCompletesTheDefaultsBeforeTheWizardRuns) {
    FakePrinting printing;
    EXPECT_FALSE(Show(&printing)) << "the wizard was cancelled";
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_EQ(defaultsPrinter, FakePrinting::kDefaultPrinter);
    // The host carries "Host paper", so A4 can only have come from the printer.
    EXPECT_EQ(defaultsPaper, L"A4");
    EXPECT_EQ(defaultsPrintWhat, 0);
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\week.bpj"))
        << "the earlier temporary job file is gone";
    EXPECT_EQ(printing.openPrinters, 0);
}

}  // namespace
