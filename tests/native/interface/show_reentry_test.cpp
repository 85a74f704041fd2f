// A host that handles a message during the wizard's modal loop by calling
// ShowBatchPrintUI again: the second call is refused before it touches the
// job, and the first one goes on as if nothing had happened.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

#include "interface/batch_print_app.h"
#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"

namespace {

constexpr ModuleHandle kOwnModule = 0x10000000;
constexpr ModuleHandle kEnglish = 0x20000001;
constexpr wchar_t kTemporaryJob[] = L"C:\\Temp\\Tower.bpj";

int firstCallbacks = 0;
void SBP_CDECL FirstCallback() { ++firstCallbacks; }
void SBP_CDECL SecondCallback() {}

class ShowReentryTest : public ::testing::Test {
  protected:
    ShowReentryTest() : app(fakes.platform(), kOwnModule) {
        fakes.moduleInfo.moduleFiles[kOwnModule] = L"C:\\Viewer\\SheafBatchPrint.dll";
        fakes.moduleInfo.moduleFiles[0] = L"C:\\Viewer\\Plansight.exe";
        fakes.moduleInfo.AddResourceModule(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll", kEnglish);
        fakes.moduleInfo.strings[{kEnglish, IDS_CAPTION}] = L"Batch Print";
        fakes.fileSystem.AddFile(L"C:\\Plans\\Tower.sheafx");
        CBatchPrintProp entry;
        SetString(entry.folder, L"C:\\Plans");
        SetString(entry.fileName, L"Tower.sheafx");
        app.jobEntries.Append(entry);
        app.InitInstance();
        fakes.messageBoxes.shown.clear();
        firstCallbacks = 0;
        host.copies = 3;
        otherHost.copies = 7;
    }
    // The wizard as a user finishes it after choosing not to save: the job
    // goes to a temporary file.
    void WriteTemporaryJob() {
        fakes.fileSystem.AddFile(kTemporaryJob, "<configuration_file/>\n");
        app.jobFilePath = kTemporaryJob;
        app.jobFileIsTemporary = true;
    }

    FakePlatform fakes;
    CSheafBatchPrintApp app;
    CommonPrintProperties host;
    CommonPrintProperties otherHost;
    int wizardRuns = 0;
};

TEST_F(ShowReentryTest, ACallWhileTheWizardRunsIsRefusedAndChangesNothing) {
    bool innerResult = true;
    app.runWizard = [&](WindowHandle) {
        // Only the outer wizard calls again, so that a second wizard shows
        // as a count rather than as endless recursion.
        if (++wizardRuns > 1) return 2;
        WriteTemporaryJob();
        const std::size_t boxesBefore = fakes.messageBoxes.shown.size();
        innerResult = app.ShowBatchPrintUI(0x88, &otherHost, &SecondCallback);
        EXPECT_EQ(fakes.messageBoxes.shown.size(), boxesBefore) << "no message of its own";
        return 1;
    };

    ASSERT_TRUE(app.ShowBatchPrintUI(0x77, &host, &FirstCallback));

    EXPECT_FALSE(innerResult);
    EXPECT_EQ(wizardRuns, 1) << "no second wizard over the same job";
    EXPECT_EQ(app.defaultProps.common.copies, 3) << "the defaults are the first host's";
    EXPECT_TRUE(fakes.fileSystem.Exists(kTemporaryJob)) << "the temporary job was not deleted";
    EXPECT_EQ(app.jobFilePath, kTemporaryJob);
    EXPECT_TRUE(app.jobFileIsTemporary);
    ASSERT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(fakes.processes.started[0].parameters, kTemporaryJob);
    EXPECT_EQ(app.onFinished, &FirstCallback);
}

TEST_F(ShowReentryTest, ACallDuringTheHandOffMessageIsRefusedToo) {
    // The job prints nothing, so the first call shows a message box after the
    // wizard; the host calls again from within it.
    bool innerResult = true;
    struct CallingBoxes : FakeMessageBoxes {
        std::function<void()> whileShown;
        int Show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                 std::uint32_t flags) override {
            // Once: the call from within may show a box of its own.
            auto hook = std::move(whileShown);
            whileShown = nullptr;
            if (hook) hook();
            return FakeMessageBoxes::Show(owner, text, caption, flags);
        }
    } boxes;
    Platform platform = fakes.platform();
    platform.messageBoxes = &boxes;
    CSheafBatchPrintApp local(platform, kOwnModule);
    local.InitInstance();
    CBatchPrintProp entry;
    SetString(entry.folder, L"C:\\Plans");
    SetString(entry.fileName, L"gone.sheafx");
    local.jobEntries.Append(entry);
    local.runWizard = [&](WindowHandle) {
        ++wizardRuns;
        return 1;
    };
    boxes.whileShown = [&] { innerResult = local.ShowBatchPrintUI(0x88, &otherHost, nullptr); };

    ASSERT_TRUE(local.ShowBatchPrintUI(0x77, &host, &FirstCallback));
    EXPECT_FALSE(innerResult);
    EXPECT_EQ(wizardRuns, 1);
    EXPECT_EQ(fakes.processes.started.size(), 1u);
    EXPECT_EQ(local.onFinished, &FirstCallback);
}

TEST_F(ShowReentryTest, TheNextCallRunsAgainAfterTheFirstEndedEvenByAnException) {
    app.runWizard = [&](WindowHandle) -> int {
        ++wizardRuns;
        throw std::runtime_error("wizard failed");
    };
    EXPECT_THROW(app.ShowBatchPrintUI(0x77, &host, &FirstCallback), std::runtime_error);

    app.runWizard = [&](WindowHandle) {
        ++wizardRuns;
        return 2;
    };
    EXPECT_FALSE(app.ShowBatchPrintUI(0x77, &host, &FirstCallback));
    EXPECT_EQ(wizardRuns, 2) << "the second call reached its wizard";

    app.runWizard = [&](WindowHandle) {
        ++wizardRuns;
        return 1;
    };
    EXPECT_TRUE(app.ShowBatchPrintUI(0x77, &host, &FirstCallback));
    EXPECT_EQ(wizardRuns, 3);
}

}  // namespace
