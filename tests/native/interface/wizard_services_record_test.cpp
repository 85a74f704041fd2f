// The printer settings page's record as the wizard services open it for the
// application: the hand-off's fresh-record sequence, so a record whose name
// an earlier print still holds is never reused, and closing releases it.
#include <gtest/gtest.h>

#include "interface/batch_print_app.h"
#include "interface/wizard_services.h"
#include "platform/fake/fake_job_file_dialogs.h"
#include "platform/fake/fake_platform.h"

namespace {

constexpr wchar_t kPrintingKey[] =
    L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";

class WizardServicesRecordTest : public ::testing::Test {
  protected:
    WizardServicesRecordTest() { app.InitInstance(); }

    FakePlatform fakes;
    CSheafBatchPrintApp app{fakes.platform(), 0};
    FakeJobFileDialogs dialogs;
    CWizardServices services{app, dialogs};
};

TEST_F(WizardServicesRecordTest, TheRecordIsFreshAndPublishedAndClosedAgain) {
    const std::wstring first = app.sharedRecordName;
    ASSERT_FALSE(first.empty());
    services.PublishSharedRecord();
    ASSERT_NE(services.SharedRecord(), nullptr);
    EXPECT_TRUE(services.SharedRecord()->HasView());
    EXPECT_EQ(app.sharedRecordName, first) << "a name nobody holds is kept";
    const auto value = fakes.registry.GetValue(kPrintingKey, L"BatchPrint");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->data, first + L'\0');

    // A second call with a holder leaves it as it is.
    CSharedRecord* holder = services.SharedRecord();
    services.PublishSharedRecord();
    EXPECT_EQ(services.SharedRecord(), holder);

    services.CloseSharedRecord();
    EXPECT_EQ(app.sharedRecord, nullptr);
    EXPECT_EQ(fakes.sharedMemory.views, 0);
    EXPECT_EQ(fakes.sharedMemory.OpenMappings(), 0);
    services.CloseSharedRecord();
}

TEST_F(WizardServicesRecordTest, ARecordAnEarlierPrintStillHoldsIsNotReused) {
    const std::wstring held = app.sharedRecordName;
    const auto earlier = fakes.sharedMemory.HoldFromAnotherProcess(held, kSharedRecordSize);
    fakes.sharedMemory.Bytes(held)[offsetof(CBatchPrintProp, printDone)] = 1;

    services.PublishSharedRecord();
    ASSERT_NE(services.SharedRecord(), nullptr);
    EXPECT_NE(app.sharedRecordName, held);
    EXPECT_FALSE(services.SharedRecord()->PrintDone()) << "a record of its own, all zero";
    EXPECT_EQ(fakes.registry.GetValue(kPrintingKey, L"BatchPrint")->data,
              app.sharedRecordName + L'\0');
    EXPECT_EQ(fakes.sharedMemory.Bytes(held)[offsetof(CBatchPrintProp, printDone)], 1)
        << "the earlier print's record is left alone";
}

}  // namespace
