/*
 * Checks how CJobLocations proposes a job file name, finds and remembers the job folder, and saves
 * the job through a dialog or to a temporary file, with fakes for the registry, file system, shell
 * folders and message boxes. A test first prepares the fixture's members and scripts the answers,
 * then calls one method of the object under test, which works on those same members. Saves arrive
 * at a recording job file that writes through the fake file system and moves the job's path on
 * success. The tests then read back the recorded requests, the job state and the fakes. One test
 * puts the real CJobFile in its place, to show that a refusal there ends like a failed write.
 */
#include "wizard/job_locations.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <new>
#include <ostream>
#include <vector>

#include "jobfile/job_file.h"
#include "native/settings/map_strings.h"
#include "native/wizard/job_file_adapter.h"
#include "platform/fake/fake_job_file_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_shell_folders.h"
#include "settings/resource_ids.h"

namespace {

// Any recognizable non-null value will do: the tests only check that the save dialog and the
// message boxes receive the owner given to SetOwner.
constexpr WindowHandle kFrame = 0x5005;
constexpr wchar_t kPrintingKey[] =
    L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";
// This path is also half of the lookup key for the version texts, so a test that points
// resourcePath elsewhere finds no texts at all.
constexpr wchar_t kResourceModule[] = L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll";
constexpr wchar_t kAppData[] = L"C:\\Users\\ann\\AppData\\Local";
constexpr wchar_t kDefaultFolder[] =
    L"C:\\Users\\ann\\AppData\\Local\\Vantrel\\Vantrel Plansight\\9.0\\userdata\\batchprintjobs";

using nativetest::MapStrings;

// Writes through the fake file system, so a path that cannot be written makes
// the save fail as the real job file would; the job's file becomes the path
// on success only.
class RecordingJobFile : public IJobFileOperations {
  public:
    RecordingJobFile(CJobState& job, IFileSystem& fs) : job_(job), fs_(fs) {}
    bool SaveJobFile(const std::wstring& path, bool showMissingReport) override {
        // Recorded before anything can fail, so that refused and throwing saves can be inspected
        // too.
        saves.push_back({path, showMissingReport});
        if (throwSaves) throw std::bad_alloc();
        // With failSaves set, the file system is not touched here, so a file found at the path
        // afterwards was put there by the caller.
        if (failSaves || !fs_.ReplaceFileWith(path, "<configuration_file/>\n")) return false;
        // The job takes the new path only after the write succeeded; tests of failed saves rely on
        // finding the old path.
        job_.jobFilePath = path;
        return true;
    }
    int CompareJobWithFile() override {
        ++compares;
        return compareResult;
    }

    struct Save {
        std::wstring path;
        bool showMissingReport;
    };
    std::vector<Save> saves;
    int compares = 0;
    // PromptSaveChanges asks nothing in this state, so a test that wants the question must set
    // another one.
    int compareResult = kJobUnchanged;
    bool failSaves = false;
    bool throwSaves = false;

  private:
    CJobState& job_;
    IFileSystem& fs_;
};

class JobLocationsTest : public ::testing::Test {
  protected:
    // The context has to refer to the fixture's members and not to copies: one test changes
    // resourcePath after construction and expects the new module to be looked up.
    JobLocationsTest()
        : platform(MakePlatform()),
          version(fakes.osVersion),
          jobFile(job, fakes.fileSystem),
          locations(JobLocationsContext{job, strings, caption, productName, resourcePath, version,
                                        platform, jobFile, dialogs}) {
        locations.SetOwner(kFrame);
        shell.localAppData = kAppData;
        // The parent of the default folder exists, but batchprintjobs itself does not, so a test
        // can see it being made. Only the 9.0 branch is prepared; another version finds no parent.
        fakes.fileSystem.AddFolder(
            L"C:\\Users\\ann\\AppData\\Local\\Vantrel\\Vantrel Plansight\\9.0\\userdata");
        // Targets of the dialog saves must exist, because the fake file system refuses a write
        // into a missing folder.
        fakes.fileSystem.AddFolder(L"D:\\Jobs");
        fakes.fileSystem.AddFolder(L"E:\\Out");
        SetVersion(L"9.0.1.123");
        fakes.moduleInfo.versionTexts[{fake::Folded(kResourceModule),
                                       L"\\StringFileInfo\\040904e4\\ProductName"}] =
            L"Vantrel Plansight";
        // These are the fixed parts of the messages. The code under test adds the rest: a space,
        // the path and a question mark after the second text, and a line break with the path in
        // parentheses after the third.
        strings.texts[IDS_SAVE_NEW_JOB] = L"Save the new job?";
        strings.texts[IDS_JOB_CHANGED_BEFORE] = L"Save the changes to";
        strings.texts[IDS_JOB_SAVE_FAILED] = L"The job could not be saved.";
    }
    // Called from the initializer list, so it may use only members declared before platform, which
    // are fakes and shell.
    Platform MakePlatform() {
        Platform p = fakes.platform();
        p.shellFolders = &shell;
        return p;
    }
    void SetVersion(const std::wstring& text) {
        fakes.moduleInfo.versionTexts[{fake::Folded(kResourceModule),
                                       L"\\StringFileInfo\\040904e4\\FileVersion"}] = text;
    }
    // Stores the text with its terminating null, the way registry strings are normally kept, so
    // the code under test meets realistic data.
    void SetLastFolder(const std::wstring& folder) {
        fakes.registry.SetValue(kPrintingKey, kLastJobFolderValue, registry::kTypeString,
                                folder + L'\0');
    }
    // Keeps a missing value apart from an empty one: a cancelled dialog leaves no value, while a
    // chosen path without a folder writes an empty string.
    std::optional<std::wstring> LastFolder() const {
        auto value = fakes.registry.GetValue(kPrintingKey, kLastJobFolderValue);
        if (!value) return std::nullopt;
        // Building from c_str stops at the first null, so a stored terminator does not become part
        // of the compared text.
        return std::wstring(value->data.c_str());
    }
    // A null name makes an entry without a file name, which the tests of nameless jobs need.
    void AddEntry(const wchar_t* folder, const wchar_t* name) {
        CBatchPrintProp e;
        SetString(e.folder, folder);
        SetString(e.fileName, name);
        job.jobEntries.Append(e);
    }

    // The order of declaration matters, since members are initialized in it: platform needs fakes
    // and shell, jobFile needs job and fakes, and locations needs nearly all of them. Destruction
    // runs the other way, so locations goes before what it refers to.
    FakePlatform fakes;
    FakeShellFolders shell;
    FakeJobFileDialogs dialogs;
    MapStrings strings;
    CJobState job;
    std::wstring caption = L"Batch Print";
    std::wstring productName = L"Vantrel Plansight";
    std::wstring resourcePath = kResourceModule;
    Platform platform;
    CSystemVersion version;
    RecordingJobFile jobFile;
    CJobLocations locations;
};

// ---- ProposeJobFileName

struct ProposalCase {
    const wchar_t* fileName;
    const wchar_t* proposal;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Each wide character is narrowed on its own, which suits the plain ASCII names used here,
// and a null name is printed as a word instead of being read.
void PrintTo(const ProposalCase& c, std::ostream* os) {
    *os << (c.fileName ? std::string(c.fileName, c.fileName + std::wcslen(c.fileName))
                       : "(absent)");
}

class ProposalTest : public JobLocationsTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposalTest, MakesTheNameFromTheFirstEntry) {
    AddEntry(L"C:\\Plans", GetParam().fileName);
    // The second entry must have no influence on the proposal.
    AddEntry(L"C:\\Plans", L"Second.sheaf");
    EXPECT_EQ(locations.ProposeJobFileName(), GetParam().proposal);
}

// A drawing extension at the very end is replaced, whatever its case: Tower.SHEAFX gives
// Tower.bpj. Any other ending stays and gets .bpj added, so the .1 of "Issue 2.1" is not mistaken
// for an extension, and notes.sheaf.txt keeps its inner .sheaf. Without a name the proposal is
// empty, not a bare .bpj.
INSTANTIATE_TEST_SUITE_P(Names, ProposalTest,
                         ::testing::Values(ProposalCase{L"Tower.SHEAFX", L"Tower.bpj"},
                                           ProposalCase{L"plan.sheaf", L"plan.bpj"},
                                           ProposalCase{L"site.v2.sheafx", L"site.v2.bpj"},
                                           ProposalCase{L"Issue 2.1", L"Issue 2.1.bpj"},
                                           ProposalCase{L"notes.sheaf.txt", L"notes.sheaf.txt.bpj"},
                                           ProposalCase{nullptr, L""}));

// The proposal is then the full path, not just its file name, and the first entry no longer
// counts.
TEST_F(JobLocationsTest, ProposesTheJobsOwnFileWhenItHasOne) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    job.jobFilePath = L"D:\\Jobs\\week.bpj";
    EXPECT_EQ(locations.ProposeJobFileName(), L"D:\\Jobs\\week.bpj");
}

// ---- GetDefaultJobFolder and StoreLastJobFolder

TEST_F(JobLocationsTest, TheLastFolderWinsOverTheDefault) {
    SetLastFolder(L"E:\\Out");
    EXPECT_EQ(locations.GetDefaultJobFolder(), L"E:\\Out");
    EXPECT_FALSE(fakes.fileSystem.Exists(kDefaultFolder)) << "no default folder is made";
    EXPECT_EQ(fakes.registry.OpenHandleCount(), 0) << "the key is closed again";
}

// The parameter chooses between no stored value (false) and a stored empty one (true); both must
// lead to the default folder.
class NoLastFolderTest : public JobLocationsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NoLastFolderTest, GivesTheDefaultFolderAndMakesIt) {
    if (GetParam()) SetLastFolder(L"");
    ASSERT_FALSE(fakes.fileSystem.Exists(kDefaultFolder));
    EXPECT_EQ(locations.GetDefaultJobFolder(), kDefaultFolder);
    EXPECT_TRUE(fakes.fileSystem.IsFolder(kDefaultFolder));
    // Asking once is part of the expectation, and the recorded flag is the create argument of that
    // request.
    ASSERT_EQ(shell.localAppDataRequests.size(), 1u);
    EXPECT_TRUE(shell.localAppDataRequests[0]) << "the folder is asked for with create";
    EXPECT_EQ(fakes.registry.OpenHandleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(MissingOrEmpty, NoLastFolderTest, ::testing::Bool());

TEST_F(JobLocationsTest, OnlyTheLastLevelOfTheDefaultFolderIsMade) {
    SetVersion(L"10.2.0.7");
    const std::wstring expected =
        L"C:\\Users\\ann\\AppData\\Local\\Vantrel\\Vantrel "
        L"Plansight\\10.2\\userdata\\batchprintjobs";
    EXPECT_EQ(locations.GetDefaultJobFolder(), expected);
    EXPECT_FALSE(fakes.fileSystem.Exists(expected)) << "parents are not created";
}

struct VersionCase {
    const wchar_t* fileVersion;  // nullptr: no such text
    const wchar_t* versionPart;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << (c.fileVersion ? std::string(c.fileVersion, c.fileVersion + std::wcslen(c.fileVersion))
                          : "(absent)");
}

class DefaultFolderVersionTest : public JobLocationsTest,
                                 public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DefaultFolderVersionTest, TheVersionIsCutBeforeItsSecondDot) {
    // The fixture's constructor has already stored a version, so the absent case has to remove it
    // again.
    if (GetParam().fileVersion == nullptr) {
        fakes.moduleInfo.versionTexts.erase(
            {fake::Folded(kResourceModule), L"\\StringFileInfo\\040904e4\\FileVersion"});
    } else {
        SetVersion(GetParam().fileVersion);
    }
    // Only the composed path is compared, since most of these version folders have no parent in
    // the fake file system.
    EXPECT_EQ(locations.GetDefaultJobFolder(),
              std::wstring(kAppData) + L"\\Vantrel\\Vantrel Plansight\\" + GetParam().versionPart +
                  L"\\userdata\\batchprintjobs");
}

INSTANTIATE_TEST_SUITE_P(Versions, DefaultFolderVersionTest,
                         ::testing::Values(VersionCase{L"9.0.1.123", L"9.0"},
                                           VersionCase{L"9.0.1", L"9.0"}, VersionCase{L"9.0", L""},
                                           VersionCase{L"9, 0, 0, 123", L""}, VersionCase{L"", L""},
                                           VersionCase{nullptr, L""}));

// Both the product and the version level come out empty, which leaves three backslashes in a row
// before userdata. The fixture's productName is still set, so this also shows that the folder
// takes the product from the module's texts and not from that member.
TEST_F(JobLocationsTest, AResourceModuleWithoutVersionTextsKeepsTheLayout) {
    resourcePath = L"C:\\Viewer\\xx-XX\\SheafBatchPrintRes.dll";
    EXPECT_EQ(locations.GetDefaultJobFolder(),
              std::wstring(kAppData) + L"\\Vantrel\\\\\\userdata\\batchprintjobs");
}

TEST_F(JobLocationsTest, NoLocalAppDataFolderProposesNoFolder) {
    // Without this folder the result must be empty, not a path that starts with the product
    // levels.
    shell.localAppData.reset();
    EXPECT_EQ(locations.GetDefaultJobFolder(), L"");
}

TEST_F(JobLocationsTest, NoPrintingKeyNeitherProposesNorRemembersAFolder) {
    // Opening fails at an upper level of the key, so nothing below it may be touched. The local
    // application data folder is still available here, which shows that a failing key prevents the
    // default folder too, unlike a value that is merely missing.
    fakes.registry.FailKey(L"HKCU\\Software\\AppDataLow", registry::kAccessDenied);
    EXPECT_EQ(locations.GetDefaultJobFolder(), L"");
    locations.StoreLastJobFolder(L"E:\\Out");
    EXPECT_FALSE(fakes.registry.EverTouched(L"HKCU\\Software\\AppDataLow\\Software"));
    EXPECT_EQ(fakes.registry.OpenHandleCount(), 0);
}

TEST_F(JobLocationsTest, StoreLastJobFolderWritesTheValue) {
    locations.StoreLastJobFolder(L"E:\\Out");
    EXPECT_EQ(LastFolder(), L"E:\\Out");
    EXPECT_EQ(locations.GetDefaultJobFolder(), L"E:\\Out");
    EXPECT_EQ(fakes.registry.OpenHandleCount(), 0);
}

// ---- SaveJob through the dialog

TEST_F(JobLocationsTest, SavingAnEmptyOrNamelessJobDoesNothing) {
    // Two kinds of job have nothing to save: one without entries, and below it one whose only
    // entry has no file name. Neither route may open a dialog or write a file.
    EXPECT_EQ(locations.SaveJob(false), 0);
    EXPECT_EQ(locations.SaveJob(true), 0);
    AddEntry(L"C:\\Plans", nullptr);
    EXPECT_EQ(locations.SaveJob(false), 0);
    EXPECT_EQ(locations.SaveJob(true), 0);
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_TRUE(jobFile.saves.empty());
    EXPECT_FALSE(job.jobFileIsTemporary);
}

TEST_F(JobLocationsTest, ANewJobOpensTheDialogInTheLastFolderAndRemembersTheChosenOne) {
    AddEntry(L"C:\\Plans", L"Tower.SHEAFX");
    SetLastFolder(L"D:\\Jobs");
    locations.SetReadOnlyJob(false);
    // The scripted choice differs from the last folder D:\Jobs, so the check at the end can tell
    // that the chosen folder replaced it.
    dialogs.saveChoices.push_back({dialog::kOk, L"E:\\Out\\a.bpj"});

    // On the dialog route 1 means saved and 2 means cancelled; a failure has its own value,
    // kSaveFailed.
    EXPECT_EQ(locations.SaveJob(false), 1);

    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    const SaveJobFileRequest& r = dialogs.saveRequests[0];
    EXPECT_EQ(r.owner, kFrame);
    EXPECT_EQ(r.initialName, L"Tower.bpj");
    EXPECT_EQ(r.initialFolder, L"D:\\Jobs");
    EXPECT_FALSE(r.readOnlyJob);
    EXPECT_EQ(r.jobFilePath, L"");
    EXPECT_EQ(r.caption, L"Batch Print");
    ASSERT_EQ(jobFile.saves.size(), 1u);
    EXPECT_EQ(jobFile.saves[0].path, L"E:\\Out\\a.bpj");
    EXPECT_TRUE(jobFile.saves[0].showMissingReport);
    EXPECT_EQ(job.jobFilePath, L"E:\\Out\\a.bpj");
    EXPECT_FALSE(job.jobFileIsTemporary);
    EXPECT_EQ(LastFolder(), L"E:\\Out");
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
}

TEST_F(JobLocationsTest, ANewJobWithoutALastFolderOpensInTheDefaultFolder) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    dialogs.saveChoices.push_back({dialog::kCancel, L""});
    EXPECT_EQ(locations.SaveJob(false), 2);
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].initialFolder, kDefaultFolder);
    EXPECT_TRUE(jobFile.saves.empty()) << "a cancelled dialog saves nothing";
    EXPECT_FALSE(LastFolder()) << "and remembers nothing";
    EXPECT_EQ(job.jobFilePath, L"");
}

// The job's full path goes out as the initial name and the initial folder stays empty, even though
// E:\Out is remembered. After the save the folder of the chosen path, D:\Jobs, replaces E:\Out.
TEST_F(JobLocationsTest, ALoadedJobOffersItsPathAndNoFolder) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    job.jobFilePath = L"D:\\Jobs\\week.bpj";
    locations.SetReadOnlyJob(true);
    SetLastFolder(L"E:\\Out");
    dialogs.saveChoices.push_back({dialog::kOk, L"D:\\Jobs\\week2.bpj"});

    EXPECT_EQ(locations.SaveJob(false), 1);

    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].initialName, L"D:\\Jobs\\week.bpj");
    EXPECT_EQ(dialogs.saveRequests[0].initialFolder, L"");
    EXPECT_TRUE(dialogs.saveRequests[0].readOnlyJob);
    EXPECT_EQ(dialogs.saveRequests[0].jobFilePath, L"D:\\Jobs\\week.bpj");
    EXPECT_EQ(job.jobFilePath, L"D:\\Jobs\\week2.bpj");
    EXPECT_EQ(LastFolder(), L"D:\\Jobs");
}

// The folder is what stands before the last backslash, so a.bpj yields an empty one, and it
// overwrites the remembered E:\Out. An empty value later counts like a missing one when a folder
// is proposed.
TEST_F(JobLocationsTest, AChosenPathWithoutABackslashStoresAnEmptyFolder) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    SetLastFolder(L"E:\\Out");
    dialogs.saveChoices.push_back({dialog::kOk, L"a.bpj"});
    locations.SaveJob(false);
    EXPECT_EQ(LastFolder(), L"");
}

TEST_F(JobLocationsTest, AFailedSaveThroughTheDialogIsReportedAndKeepsTheWizardOpen) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    // The folder E:\Out exists, so only the write to this one file fails.
    fakes.fileSystem.FailWritesTo(L"E:\\Out\\a.bpj");
    dialogs.saveChoices.push_back({dialog::kOk, L"E:\\Out\\a.bpj"});

    EXPECT_EQ(locations.SaveJob(false), CJobLocations::kSaveFailed)
        << "told apart from a cancelled dialog";

    EXPECT_EQ(job.jobFilePath, L"") << "the job has no file yet";
    // The folder is stored whatever the outcome of the save, so the next dialog opens where the
    // user last chose to go.
    EXPECT_EQ(LastFolder(), L"E:\\Out") << "the folder is remembered all the same";
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    const auto& box = fakes.messageBoxes.shown[0];
    EXPECT_EQ(box.owner, kFrame);
    EXPECT_EQ(box.text, L"The job could not be saved.\r\n(E:\\Out\\a.bpj)");
    EXPECT_EQ(box.caption, L"Batch Print");
    EXPECT_EQ(box.flags, mb::kOk | mb::kIconExclamation);
}

// ---- SaveJob to the temporary file

TEST_F(JobLocationsTest, ALoadedJobPrintedUnsavedGoesToTheTemporaryFolder) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    fakes.fileSystem.AddFolder(L"C:\\Temp");
    job.jobFilePath = L"D:\\Jobs\\week.bpj";

    // A successful temporary save returns 0, the same as a job with nothing to save;
    // jobFileIsTemporary tells the two apart.
    EXPECT_EQ(locations.SaveJob(true), 0);

    // Only the file name is taken from the job's path: D:\Jobs\week.bpj becomes week.bpj in the
    // temporary folder.
    EXPECT_EQ(job.jobFilePath, L"C:\\Temp\\week.bpj");
    EXPECT_TRUE(job.jobFileIsTemporary);
    ASSERT_EQ(jobFile.saves.size(), 1u);
    EXPECT_EQ(jobFile.saves[0].path, L"C:\\Temp\\week.bpj");
    EXPECT_TRUE(jobFile.saves[0].showMissingReport);
    EXPECT_TRUE(fakes.fileSystem.Exists(L"C:\\Temp\\week.bpj"));
    EXPECT_TRUE(dialogs.saveRequests.empty());
    EXPECT_FALSE(LastFolder()) << "a temporary save remembers no folder";
}

TEST_F(JobLocationsTest, ANewJobPrintedUnsavedTakesItsProposedName) {
    AddEntry(L"C:\\Plans", L"Issue 2.1");
    fakes.fileSystem.AddFolder(L"C:\\Temp");
    EXPECT_EQ(locations.SaveJob(true), 0);
    EXPECT_EQ(job.jobFilePath, L"C:\\Temp\\Issue 2.1.bpj");
}

TEST_F(JobLocationsTest, AFailedTemporarySaveIsReportedAndLeavesTheJobsFileAsItWas) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    job.jobFilePath = L"D:\\Jobs\\week.bpj";
    // C:\Temp does not exist, so the file cannot be written.

    EXPECT_EQ(locations.SaveJob(true), 2);

    // The failed save must leave the job on its own file and not marked as temporary, or later
    // code would treat a file that was never written as the job's.
    EXPECT_EQ(job.jobFilePath, L"D:\\Jobs\\week.bpj");
    EXPECT_FALSE(job.jobFileIsTemporary);
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"The job could not be saved.\r\n(C:\\Temp\\week.bpj)");
}

// Taken names are passed over by a number that starts at 2: week.bpj, (2) and (3) are occupied, so
// the save lands on (4).
TEST_F(JobLocationsTest, ATemporarySaveNeverOverwritesAFileItDidNotMake) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    job.jobFilePath = L"D:\\Jobs\\week.bpj";
    // A job the user keeps in the temporary folder, and any file at all.
    fakes.fileSystem.AddFile(L"C:\\Temp\\week.bpj", "the user's job");
    // The upper case spelling checks that a name differing only in case counts as taken.
    fakes.fileSystem.AddFile(L"C:\\Temp\\WEEK (2).bpj", "something else");
    // A folder blocks the name just as a file does.
    fakes.fileSystem.AddFolder(L"C:\\Temp\\week (3).bpj");

    EXPECT_EQ(locations.SaveJob(true), 0);

    EXPECT_EQ(job.jobFilePath, L"C:\\Temp\\week (4).bpj");
    EXPECT_TRUE(job.jobFileIsTemporary);
    ASSERT_EQ(jobFile.saves.size(), 1u);
    EXPECT_EQ(jobFile.saves[0].path, L"C:\\Temp\\week (4).bpj");
    EXPECT_EQ(fakes.fileSystem.Contents(L"C:\\Temp\\week.bpj"), "the user's job");
    EXPECT_EQ(fakes.fileSystem.Contents(L"C:\\Temp\\week (2).bpj"), "something else");
    EXPECT_TRUE(fakes.fileSystem.IsFolder(L"C:\\Temp\\week (3).bpj"));
    EXPECT_EQ(fakes.fileSystem.Contents(L"C:\\Temp\\week (4).bpj"), "<configuration_file/>\n");
}

TEST_F(JobLocationsTest, AFailedTemporarySaveRemovesOnlyTheFileItMade) {
    AddEntry(L"C:\\Plans", L"Issue 2.1");
    fakes.fileSystem.AddFile(L"C:\\Temp\\Issue 2.1.bpj", "the user's job");
    // The save fails after a free name has been picked, here with (2), so the cleanup has a
    // reserved file of its own to remove beside the user's.
    jobFile.failSaves = true;

    EXPECT_EQ(locations.SaveJob(true), 2);

    // at() is used on purpose: if no save was recorded it throws and fails the test instead of
    // reading past the end.
    EXPECT_EQ(jobFile.saves.at(0).path, L"C:\\Temp\\Issue 2.1 (2).bpj");
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\Issue 2.1 (2).bpj"));
    EXPECT_EQ(fakes.fileSystem.Contents(L"C:\\Temp\\Issue 2.1.bpj"), "the user's job");
    EXPECT_EQ(job.jobFilePath, L"");
    EXPECT_FALSE(job.jobFileIsTemporary);
    ASSERT_EQ(fakes.messageBoxes.shown.size(), 1u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"The job could not be saved.\r\n(C:\\Temp\\Issue 2.1 (2).bpj)");
}

TEST_F(JobLocationsTest, ATemporarySaveThatRaisesGivesTheJobBackItsFileAndRemovesTheReserved) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    fakes.fileSystem.AddFolder(L"C:\\Temp");
    job.jobFilePath = L"D:\\Jobs\\week.bpj";
    // The exception must pass through SaveJob to the caller, yet the cleanup has to happen on the
    // way, as after an ordinary failure.
    jobFile.throwSaves = true;

    EXPECT_THROW(locations.SaveJob(true), std::bad_alloc);

    ASSERT_EQ(jobFile.saves.size(), 1u);
    EXPECT_EQ(jobFile.saves[0].path, L"C:\\Temp\\week.bpj");
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\week.bpj")) << "the reserved file goes";
    EXPECT_EQ(job.jobFilePath, L"D:\\Jobs\\week.bpj");
    EXPECT_FALSE(job.jobFileIsTemporary);
}

TEST_F(JobLocationsTest, NoTemporaryFolderCountsAsAFailedSave) {
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    // An empty folder must stop the save before the job file is called; joined with a file name it
    // would give a path that depends on the current folder.
    fakes.fileSystem.temporaryFolder = L"";
    EXPECT_EQ(locations.SaveJob(true), 2);
    EXPECT_TRUE(jobFile.saves.empty()) << "nothing is written relative to the current folder";
    EXPECT_EQ(job.jobFilePath, L"");
    EXPECT_FALSE(job.jobFileIsTemporary);
    EXPECT_EQ(fakes.messageBoxes.shown.size(), 1u);
}

// Documents that parse nothing: the job file needs one to exist before it
// saves, and these tests never load.
class UnreadableXmlDocument : public IXmlDocument {
  public:
    bool Load(std::string_view) override { return false; }
    std::optional<std::vector<IXmlElement*>> ElementsByTagName(const std::wstring&) override {
        return std::nullopt;
    }
};
class UnreadableXmlDocuments : public IXmlDocuments {
  public:
    std::unique_ptr<IXmlDocument> CreateDocument() override {
        return std::make_unique<UnreadableXmlDocument>();
    }
};

// The saved value is one character over the limit, so the real job file refuses it on both routes.
// Each refusal must give the same result, message and untouched job path as a failed write.
TEST_F(JobLocationsTest, AJobTheReaderWouldRefuseFailsLikeAnyOtherSave) {
    UnreadableXmlDocuments xml;
    CJobFile realJobFile(job, fakes.fileSystem, xml, fakes.messageBoxes, strings, caption);
    CJobFileOperations operations(realJobFile);
    // A second object is needed because the fixture's own is bound to the recording job file. It
    // shares the job, the dialogs and the fakes, but its owner has to be set separately.
    CJobLocations saving(JobLocationsContext{job, strings, caption, productName, resourcePath,
                                             version, platform, operations, dialogs});
    saving.SetOwner(kFrame);
    // The document of the entry exists, so it is not one that a save would have to report as
    // missing.
    fakes.fileSystem.AddFile(L"C:\\Plans\\Tower.sheafx");
    fakes.fileSystem.AddFile(L"D:\\Jobs\\week.bpj", "the saved job");
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    // One character beyond what the reader takes in a value.
    SetPrintRangeStr(job.jobEntries.At(0).common, std::wstring(32769, L'&').c_str());
    job.jobFilePath = L"D:\\Jobs\\week.bpj";

    // The user picks the job's own file, so a refused save could destroy the last good version;
    // the contents are checked below to be the old ones.
    dialogs.saveChoices.push_back({dialog::kOk, L"D:\\Jobs\\week.bpj"});
    EXPECT_EQ(saving.SaveJob(false), CJobLocations::kSaveFailed);
    EXPECT_EQ(fakes.fileSystem.Contents(L"D:\\Jobs\\week.bpj"), "the saved job");
    EXPECT_EQ(job.jobFilePath, L"D:\\Jobs\\week.bpj");

    // Made before the temporary attempt, so that it fails because of the value and not for want of
    // a folder.
    fakes.fileSystem.AddFolder(L"C:\\Temp");
    EXPECT_EQ(saving.SaveJob(true), 2);
    EXPECT_FALSE(fakes.fileSystem.Exists(L"C:\\Temp\\week.bpj"));
    EXPECT_EQ(job.jobFilePath, L"D:\\Jobs\\week.bpj");
    EXPECT_FALSE(job.jobFileIsTemporary);

    ASSERT_EQ(fakes.messageBoxes.shown.size(), 2u);
    EXPECT_EQ(fakes.messageBoxes.shown[0].text,
              L"The job could not be saved.\r\n(D:\\Jobs\\week.bpj)");
    EXPECT_EQ(fakes.messageBoxes.shown[1].text,
              L"The job could not be saved.\r\n(C:\\Temp\\week.bpj)");

    // At the limit the same job saves.
    SetPrintRangeStr(job.jobEntries.At(0).common, std::wstring(32768, L'&').c_str());
    // 32768 characters are accepted where 32769 were refused, which pins the limit to the exact
    // character.
    EXPECT_EQ(saving.SaveJob(true), 0);
    EXPECT_EQ(job.jobFilePath, L"C:\\Temp\\week.bpj");
}

// ---- PromptSaveChanges

TEST_F(JobLocationsTest, AnUnchangedOrUnreadableJobAsksNothing) {
    // Both states are handed back unchanged, so the caller can still tell an unreadable file from
    // an unchanged job.
    for (int state : {IJobFileOperations::kJobUnchanged, IJobFileOperations::kJobFileUnreadable}) {
        jobFile.compareResult = state;
        EXPECT_EQ(locations.PromptSaveChanges(), state);
    }
    EXPECT_TRUE(fakes.messageBoxes.shown.empty());
    EXPECT_TRUE(jobFile.saves.empty());
}

// One row of the prompt table: the state of the job and the scripted answers first, then the
// expected result and the counts of what happened.
struct PromptCase {
    const char* name;
    int state;
    bool readOnlyJob;
    int answer;
    int dialogResult;  // for a save dialog that the answer opens
    bool writable;
    // In the table 1 stands for saved through the dialog, 6 for saved over the job's own file, 7
    // for a No, and 2 for a cancel or a failed save.
    int result;
    std::size_t saves;
    std::size_t dialogsShown;
    std::size_t boxes;  // message boxes, the question included
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

class PromptTest : public JobLocationsTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PromptTest, AnswersGiveTheResults) {
    const PromptCase& c = GetParam();
    AddEntry(L"C:\\Plans", L"Tower.sheafx");
    // Only a changed job has a file of its own; a job never saved keeps an empty path, so a Yes
    // has to go through the dialog.
    if (c.state == IJobFileOperations::kJobChanged) job.jobFilePath = L"D:\\Jobs\\week.bpj";
    if (!c.writable) {
        // Both possible targets are blocked, since the row decides whether the save goes to the
        // job's own file or to the one chosen in the dialog.
        fakes.fileSystem.FailWritesTo(L"D:\\Jobs\\week.bpj");
        fakes.fileSystem.FailWritesTo(L"E:\\Out\\Tower.bpj");
    }
    jobFile.compareResult = c.state;
    locations.SetReadOnlyJob(c.readOnlyJob);
    fakes.messageBoxes.answers.push_back(c.answer);
    // Scripted for every row, even those that open no dialog; dialogsShown proves whether it was
    // used.
    dialogs.saveChoices.push_back({c.dialogResult, L"E:\\Out\\Tower.bpj"});

    EXPECT_EQ(locations.PromptSaveChanges(), c.result);

    EXPECT_EQ(jobFile.saves.size(), c.saves);
    for (const auto& save : jobFile.saves)
        EXPECT_TRUE(save.showMissingReport) << "every save reports missing documents";
    EXPECT_EQ(dialogs.saveRequests.size(), c.dialogsShown);
    ASSERT_EQ(fakes.messageBoxes.shown.size(), c.boxes);
    const auto& question = fakes.messageBoxes.shown[0];
    EXPECT_EQ(question.owner, kFrame);
    EXPECT_EQ(question.caption, L"Batch Print");
    EXPECT_EQ(question.flags, mb::kYesNoCancel | mb::kIconQuestion);
    EXPECT_EQ(question.text, c.state == IJobFileOperations::kJobNotSaved
                                 ? L"Save the new job?"
                                 : L"Save the changes to D:\\Jobs\\week.bpj?");
    // A second box can only be the report of a failed save, which offers nothing but OK.
    if (c.boxes > 1) {
        EXPECT_EQ(fakes.messageBoxes.shown[1].flags, mb::kOk | mb::kIconExclamation);
    }
    // A Yes for a changed job writes straight to its own file, also when the job is read-only.
    if (c.state == IJobFileOperations::kJobChanged && c.saves == 1) {
        EXPECT_EQ(jobFile.saves[0].path, L"D:\\Jobs\\week.bpj");
    }
}

constexpr int kNotSaved = IJobFileOperations::kJobNotSaved;
constexpr int kChanged = IJobFileOperations::kJobChanged;

// NewYesSaveFails, for example: the answer is Yes, the dialog gives E:\Out\Tower.bpj and the write
// fails, so there is one save attempt, one dialog and two boxes, the question and the report. Its
// result is 2, the same as for a cancel, although SaveJob itself reports the two differently.
INSTANTIATE_TEST_SUITE_P(
    Answers, PromptTest,
    ::testing::Values(
        PromptCase{"NewYesSaved", kNotSaved, false, mb::kAnswerYes, dialog::kOk, true, 1, 1, 1, 1},
        PromptCase{"NewYesDialogCancelled", kNotSaved, false, mb::kAnswerYes, dialog::kCancel, true,
                   2, 0, 1, 1},
        PromptCase{"NewYesSaveFails", kNotSaved, false, mb::kAnswerYes, dialog::kOk, false, 2, 1, 1,
                   2},
        PromptCase{"NewNo", kNotSaved, false, mb::kAnswerNo, dialog::kOk, true, 7, 0, 0, 1},
        PromptCase{"NewCancel", kNotSaved, false, mb::kAnswerCancel, dialog::kOk, true, 2, 0, 0, 1},
        PromptCase{"ChangedYes", kChanged, false, mb::kAnswerYes, dialog::kOk, true, 6, 1, 0, 1},
        PromptCase{"ChangedReadOnlyYesSavesOverItsFile", kChanged, true, mb::kAnswerYes,
                   dialog::kOk, true, 6, 1, 0, 1},
        PromptCase{"ChangedYesSaveFails", kChanged, false, mb::kAnswerYes, dialog::kOk, false, 2, 1,
                   0, 2},
        PromptCase{"ChangedNo", kChanged, false, mb::kAnswerNo, dialog::kOk, true, 7, 0, 0, 1},
        PromptCase{"ChangedCancel", kChanged, false, mb::kAnswerCancel, dialog::kOk, true, 2, 0, 0,
                   1}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return info.param.name; });

}  // namespace
