// The job locations over the real platform under Wine: the registry, the
// file system, the version block of the real resource module, the shell's
// local application data folder, the real save dialog and the job file
// written with MSXML.
#include <windows.h>

#include <gtest/gtest.h>

#include "contract/ordinal_case.h"
#include "jobfile/job_file.h"
#include "native/wizard/job_file_adapter.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_os_version.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_xml_documents.h"
#include "settings/resource_ids.h"
#include "settings/settings_key.h"
#include "ui/module_state.h"
#include "ui/win32_message_boxes.h"
#include "win32/dialogs/dialog_driver.h"
#include "wizard/job_locations.h"
#include "wizard/win32/readonly_file_dialog.h"

namespace {

using namespace dialogtest;

// A product of the tests' own, so its printing key is theirs alone.
constexpr wchar_t kProduct[] = L"Vantrel LocationsTest";
// The space in kProduct turns into a key level here: "Vantrel LocationsTest" is stored under
// Vantrel\LocationsTest. If one of the two constants changes, the other must follow, or LastFolder
// reads a key nobody wrote.
constexpr wchar_t kPrintingKey[] =
    L"Software\\AppDataLow\\Software\\Vantrel\\LocationsTest\\Preferences\\Printing";

// A missing path gives INVALID_FILE_ATTRIBUTES, which has all bits set, the directory bit
// included, so it must be ruled out first.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A failed read gives the same empty string as an empty file. A later find then returns npos, so
// the expectations that look for text fail.
std::string FileBytes(const std::wstring& path) {
    Win32FileSystem fs;
    return fs.ReadFileBytes(path, 1 << 20).value_or("");
}

// CREATE_ALWAYS also empties a file left by an earlier run. The handle is closed at once because
// share mode 0 refuses any other open while it lives.
void Touch(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
}

TEST(ShellFoldersTest, GivesTheUsersFolders) {
    Win32ShellFolders shell;
    const auto appData = shell.LocalAppDataFolder(true);
    ASSERT_TRUE(appData.has_value());
    EXPECT_TRUE(IsFolder(*appData)) << *appData;
    for (const auto& folder : {shell.DesktopFolder(), shell.DocumentsFolder()}) {
        ASSERT_TRUE(folder.has_value());
        EXPECT_TRUE(IsFolder(*folder)) << *folder;
    }
}

class RealLocationsTest : public ::testing::Test {
  protected:
    RealLocationsTest()
        : version(os),
          jobFile(job, fileSystem, xml, boxes, strings, caption),
          operations(jobFile),
          dialogs(strings, boxes),
          locations(JobLocationsContext{job, strings, caption, productName, resourcePath, version,
                                        platform, operations, dialogs}) {
        // The body runs after locations has been constructed with platform, so these pointers are
        // in place for the tests' calls but not yet for the members' constructors.
        platform.fileSystem = &fileSystem;
        platform.registry = &registry;
        platform.osVersion = &os;
        platform.moduleInfo = &moduleInfo;
        platform.messageBoxes = &boxes;
        platform.shellFolders = &shell;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body; TearDown still runs.
        ASSERT_TRUE(strings.loaded());
        ASSERT_TRUE(ole.Available());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kPrintingKey);
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        // GetTempPathW ends its path with a backslash, so the name is appended directly. The
        // process id keeps runs side by side apart: process 1234 works in sbp_locations_1234.
        folder = std::wstring(temp) + L"sbp_locations_" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(folder.c_str(), nullptr);
        Touch(folder + L"\\Tower.sheafx");
        Touch(folder + L"\\Annex.sheaf");
    }
    void TearDown() override {
        // RemoveDirectoryW takes away empty folders only, so a test that writes another file must
        // add its name here. Tower.bpj exists only after a test has saved; otherwise its deletion
        // simply fails.
        for (const wchar_t* name : {L"\\Tower.sheafx", L"\\Annex.sheaf", L"\\Tower.bpj"})
            ::DeleteFileW((folder + name).c_str());
        ::RemoveDirectoryW(folder.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, kPrintingKey);
    }
    // Changes the job in memory and not its file, which is how the tests make the two differ
    // before PromptSaveChanges.
    void AddEntry(const wchar_t* name) {
        CBatchPrintProp e;
        SetString(e.folder, folder.c_str());
        SetString(e.fileName, name);
        job.jobEntries.Append(e);
    }
    // Reads the registry afresh on each call. "?" cannot occur in a folder's path, so a missing
    // key or value fails a comparison instead of passing for an empty setting.
    std::wstring LastFolder() {
        CSettingsKey key(registry);
        if (key.Open(registry::kCurrentUser, kPrintingKey, registry::kKeyRead) != 0) return L"?";
        wchar_t buffer[4096] = {};
        std::uint32_t count = 4096;
        if (key.QueryStringValue(kLastJobFolderValue, buffer, &count) != 0) return L"?";
        return buffer;
    }

    // Members are built in the order declared here, whatever the initialiser list says, and
    // destroyed in reverse. ole therefore outlives xml, and each object handed to jobFile,
    // operations, dialogs or locations must stand above it.
    COleScope ole;
    ModuleStrings strings;
    Win32FileSystem fileSystem;
    Win32Registry registry;
    Win32OsVersion os;
    Win32ModuleInfo moduleInfo;
    Win32MessageBoxes boxes;
    Win32ShellFolders shell;
    Win32XmlDocuments xml;
    Platform platform;
    CSystemVersion version;
    CJobState job;
    std::wstring caption = kCaption;
    std::wstring productName = kProduct;
    std::wstring resourcePath = win32test::ExecutableFolder() + L"en-US\\SheafBatchPrintRes.dll";
    CJobFile jobFile;
    CJobFileOperations operations;
    CJobFileDialogs dialogs;
    CJobLocations locations;
    std::wstring folder;
};

TEST_F(RealLocationsTest, TheDefaultFolderComesFromTheResourceModulesVersionBlock) {
    const std::wstring appData = shell.LocalAppDataFolder(false).value_or(L"");
    ASSERT_FALSE(appData.empty());
    // The resource module says "Plansight" and "9.0.1.123".
    const std::wstring parent = appData + L"\\Vantrel\\Plansight\\9.0\\userdata";
    const std::wstring expected = parent + L"\\batchprintjobs";
    // Remembers just the levels this test created, so that folders already on the machine survive
    // the cleanup.
    std::vector<std::wstring> made;
    // From the outside in, because CreateDirectoryW makes one level at a time.
    for (std::wstring level : {appData + L"\\Vantrel", appData + L"\\Vantrel\\Plansight",
                               appData + L"\\Vantrel\\Plansight\\9.0", parent}) {
        if (!IsFolder(level) && ::CreateDirectoryW(level.c_str(), nullptr)) made.push_back(level);
    }
    // Must be asked before GetDefaultJobFolder, which makes the folder itself.
    const bool existed = IsFolder(expected);

    EXPECT_EQ(locations.GetDefaultJobFolder(), expected);
    EXPECT_TRUE(IsFolder(expected)) << "the last level is made";

    if (!existed) ::RemoveDirectoryW(expected.c_str());
    // Innermost first, since a folder that still holds another cannot be removed.
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::RemoveDirectoryW(it->c_str());
}

TEST_F(RealLocationsTest, SavesThroughTheDialogAndAsksBeforeGivingUpChanges) {
    AddEntry(L"Tower.sheafx");
    locations.StoreLastJobFolder(folder);
    ASSERT_EQ(LastFolder(), folder);

    std::wstring shownFolder;
    std::wstring shownName;
    Driver driver(::GetCurrentThreadId());
    // SaveJob does not return while its dialog is open, so the callback copies what the dialog
    // shows into the outer variables and the checks follow after it has closed.
    const int saved = RunDriven(
        driver, [&] { return locations.SaveJob(false); },
        [&](Driver& d, HWND dialog) {
            shownFolder = d.FolderOf(dialog);
            shownName = win32test::WindowText(d.NameEdit(dialog));
            d.Press(dialog, IDOK);
            // Tower.bpj does not exist yet, so Save should close the dialog without a question
            // about overwriting.
            if (d.WaitForBoxOrClose(dialog) != nullptr) d.Fail(dialog, "a message box");
        });

    EXPECT_EQ(driver.failure, "");
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(SameIgnoringCase(shownFolder, folder)) << shownFolder;
    // The proposed name comes from the job's one entry: Tower.sheafx gives Tower.bpj.
    EXPECT_EQ(shownName, L"Tower.bpj");
    EXPECT_TRUE(SameIgnoringCase(job.jobFilePath, folder + L"\\Tower.bpj")) << job.jobFilePath;
    EXPECT_NE(FileBytes(job.jobFilePath).find("<configuration_file>"), std::string::npos);
    EXPECT_TRUE(SameIgnoringCase(LastFolder(), folder)) << LastFolder();

    EXPECT_EQ(locations.PromptSaveChanges(), 0) << "the job equals its file";

    AddEntry(L"Annex.sheaf");
    std::wstring question;
    {
        // The box blocks this thread, so the answerer has to be waiting before PromptSaveChanges
        // is called.
        win32test::MessageBoxAnswerer answerer(kCaption, IDYES);
        // 6 is IDYES, the button pressed.
        EXPECT_EQ(locations.PromptSaveChanges(), 6);
        answerer.Join();
        EXPECT_TRUE(answerer.answered());
        question = answerer.text();
    }
    EXPECT_EQ(question,
              strings.ResourceString(IDS_JOB_CHANGED_BEFORE) + L" " + job.jobFilePath + L"?");
    // Yes wrote the second entry to the known path, with no save dialog driven here.
    EXPECT_NE(FileBytes(job.jobFilePath).find("Annex.sheaf"), std::string::npos);
    EXPECT_EQ(locations.PromptSaveChanges(), 0);
}

// Answers the message boxes with the caption one after the other, reading
// each text.
class BoxSequence {
  public:
    // The buttons are captured by copy because the thread outlives the constructor's parameter.
    explicit BoxSequence(std::vector<int> buttons)
        : thread_([this, buttons] {
              for (int button : buttons) {
                  HWND box = nullptr;
                  // One deadline per button, shared by the wait for the box to appear and the wait
                  // for it to go.
                  const auto end = std::chrono::steady_clock::now() + kWait;
                  while (box == nullptr && std::chrono::steady_clock::now() < end) {
                      // #32770 is the window class of standard dialogs, message boxes included.
                      box = ::FindWindowW(L"#32770", kCaption);
                      if (box != nullptr && !::IsWindowVisible(box)) box = nullptr;
                      if (box == nullptr) std::this_thread::sleep_for(20ms);
                  }
                  // Giving up leaves texts shorter than the list of buttons, which the test sees
                  // in its size.
                  if (box == nullptr) return;
                  // Read before the click, as the text goes with the window.
                  texts.push_back(win32test::WindowText(::GetDlgItem(box, kMessageText)));
                  ::PostMessageW(::GetDlgItem(box, button), BM_CLICK, 0, 0);
                  // Without this wait the next round could find the same box again, since the
                  // captions are equal.
                  while (::IsWindow(box) && std::chrono::steady_clock::now() < end)
                      std::this_thread::sleep_for(20ms);
              }
          }) {}
    // Destroying a std::thread that is still joinable ends the program.
    ~BoxSequence() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    // Filled by the thread, so read it only after Join. It is declared before thread_ so that it
    // exists when the thread starts.
    std::vector<std::wstring> texts;

  private:
    std::thread thread_;
};

TEST_F(RealLocationsTest, AFailedSaveOverTheJobsFileIsReportedAndKeepsTheWizardOpen) {
    AddEntry(L"Tower.sheafx");
    const std::wstring path = folder + L"\\Tower.bpj";
    ASSERT_TRUE(jobFile.SaveJobFile(path, false));
    AddEntry(L"Annex.sheaf");
    // The file still holds one entry here, as the second was added to the job in memory alone.
    const std::string before = FileBytes(path);
    // Held open by another program that lets others read it only, the file
    // can be compared with the job but not replaced.
    HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    // Yes to the question about saving, then OK to the report that the save failed.
    BoxSequence answers({IDYES, IDOK});
    const int result = locations.PromptSaveChanges();
    answers.Join();
    ::CloseHandle(held);

    // 2 is IDCANCEL: although Yes was pressed, the failed save turns the answer into a cancel.
    EXPECT_EQ(result, 2);
    ASSERT_EQ(answers.texts.size(), 2u);
    EXPECT_EQ(answers.texts[1],
              strings.ResourceString(IDS_JOB_SAVE_FAILED) + L"\r\n(" + path + L")");
    EXPECT_EQ(FileBytes(path), before) << "the file on disk is untouched";
    EXPECT_EQ(job.jobFilePath, path);
}

}  // namespace
