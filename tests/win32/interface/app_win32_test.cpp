// The application object over the real platform, as the DLL composes it.
#include <windows.h>

#include <gtest/gtest.h>

#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "win32_test_support.h"

namespace {

// Writes a job of one entry to a temporary folder, empties the list in memory and loads the job
// back, so the values checked at the end have passed through a real file.
TEST(AppWin32Test, SavesAndReadsAJobThroughTheRealPlatform) {
    Win32Platform real;
    CSheafBatchPrintApp app(real.platform(),
                            reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
    app.InitInstance();

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // A folder left by an earlier run does no harm: creating it again just fails, and
    // CREATE_ALWAYS below replaces the old document.
    const std::wstring folder = std::wstring(temp) + L"sbp-app-job";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring document = folder + L"\\Tower.sheaf";
    ::CloseHandle(::CreateFileW(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));

    CBatchPrintProp entry;
    SetString(entry.folder, folder.c_str());
    SetString(entry.fileName, L"Tower.sheaf");
    SetString(entry.common.printerName, L"SheafPDF");
    entry.sectionCount = 3;
    app.jobEntries.Append(entry);
    const std::wstring job = folder + L"\\week.bpj";
    ASSERT_TRUE(app.SaveJobFile(job, false));
    EXPECT_EQ(app.jobFilePath, job);
    EXPECT_EQ(app.CompareJobWithFile(), 0) << "the job equals its file";

    // Emptied first, so that the entry found after loading can only come from the file.
    app.jobEntries.RemoveAll();
    // With the check on, the empty Tower.sheaf created above must count as present.
    app.checkFilesOnLoad = true;
    EXPECT_EQ(app.LoadJobFile(job), 1);
    app.checkFilesOnLoad = false;
    EXPECT_FALSE(app.missingFilesPending);
    // Stops here on a wrong size, since the lines below read entry 0.
    ASSERT_EQ(app.jobEntries.Size(), 1u);
    EXPECT_STREQ(app.jobEntries.At(0).common.printerName, L"SheafPDF");
    EXPECT_EQ(app.jobEntries.At(0).sectionCount, 3);
    // One entry with three sections counts as 1, not 3.
    EXPECT_EQ(app.CountJobDocuments(false), 1);

    ::DeleteFileW(job.c_str());
    ::DeleteFileW(document.c_str());
    ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
