// The rules the module and the host programs share, against fakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/default_job_folder.h"
#include "contract/folder_documents.h"
#include "contract/log_path.h"
#include "contract/published_record_name.h"
#include "platform/fake/fake_platform.h"

namespace {

// Checks the agreements that two separately built programs depend on: a record name passed through
// the registry, the documents found in a folder, the log path derived from a job path, and the
// folder where jobs are kept. Each test prepares in-memory fakes first, then calls the contract
// functions and checks their results or the state left in the fakes. The job folder tests chain
// two functions: the resource module picked by locale is the input from which the default folder
// is derived.
constexpr wchar_t kPrintingKey[] =
    L"HKCU\\Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";

TEST(PublishedRecordNameTest, WhatTheModulePublishesIsWhatTheHostReads) {
    FakePlatform fakes;
    CSystemVersion version(fakes.osVersion);
    ASSERT_TRUE(PublishRecordName(fakes.registry, version, L"SheafBatchPrint-1234"));
    const auto value = fakes.registry.GetValue(kPrintingKey, L"BatchPrint");
    ASSERT_TRUE(value.has_value());
    // c_str() ends the text at the first NUL, so a terminator stored with the value doesn't affect
    // the comparison.
    EXPECT_EQ(std::wstring(value->data.c_str()), L"SheafBatchPrint-1234");

    std::wstring name = L"left over";
    EXPECT_EQ(ReadPublishedRecordName(fakes.registry, version, name), RecordNameRead::kFound);
    EXPECT_EQ(name, L"SheafBatchPrint-1234");
}

// The three results are reached in turn on one key: present without the value, then with an empty
// value, then failing. A caller can thus tell an empty name from one that was never published.
TEST(PublishedRecordNameTest, SaysWhyNoNameWasFound) {
    FakePlatform fakes;
    CSystemVersion version(fakes.osVersion);
    std::wstring name = L"left over";
    fakes.registry.AddKey(kPrintingKey);
    EXPECT_EQ(ReadPublishedRecordName(fakes.registry, version, name), RecordNameRead::kUnreadable);
    // A failed read clears the output, so a name from an earlier call can't be mistaken for the
    // current one.
    EXPECT_TRUE(name.empty());

    ASSERT_TRUE(PublishRecordName(fakes.registry, version, L""));
    EXPECT_EQ(ReadPublishedRecordName(fakes.registry, version, name), RecordNameRead::kEmpty);
    EXPECT_TRUE(name.empty());

    // This has to come last, because the failure also applies to the publishing below.
    fakes.registry.FailKey(kPrintingKey, 5);
    EXPECT_EQ(ReadPublishedRecordName(fakes.registry, version, name),
              RecordNameRead::kNoPrintingKey);
    EXPECT_FALSE(PublishRecordName(fakes.registry, version, L"SheafBatchPrint-1234"));
}

TEST(PublishedRecordNameTest, AFailedWriteIsNotPublished) {
    FakePlatform fakes;
    CSystemVersion version(fakes.osVersion);
    fakes.registry.FailValueWrites(5);
    EXPECT_FALSE(PublishRecordName(fakes.registry, version, L"SheafBatchPrint-1234"));
}

// Case is ignored in the extension and .sheafx counts too. The folder inner.sheaf is left out
// despite its name, and so is the file within it.
TEST(FolderDocumentsTest, TheSheafFilesDirectlyInsideInTheSearchOrder) {
    FakeFileSystem fs;
    fs.AddFile(L"C:\\Plans\\b.SHEAF");
    fs.AddFile(L"C:\\Plans\\a.sheafx");
    fs.AddFile(L"C:\\Plans\\notes.txt");
    fs.AddFolder(L"C:\\Plans\\inner.sheaf");
    fs.AddFile(L"C:\\Plans\\inner.sheaf\\deep.sheaf");
    std::vector<std::wstring> names;
    for (const FileEntry& entry : FolderDocuments(fs, L"C:\\Plans")) names.push_back(entry.name);
    // The expected order is taken from the search itself, so the test doesn't depend on how the
    // fake sorts its entries.
    std::vector<std::wstring> expected;
    for (const FileEntry& entry : fs.FindEntries(L"C:\\Plans\\*"))
        if (entry.name == L"b.SHEAF" || entry.name == L"a.sheafx") expected.push_back(entry.name);
    // Without this count, two empty lists would also compare equal.
    EXPECT_EQ(names.size(), 2u);
    EXPECT_EQ(names, expected);
}

// The folder does hold a document, so the empty result comes from the failed search; callers get
// no separate error.
TEST(FolderDocumentsTest, NoneInAFolderThatCannotBeSearched) {
    FakeFileSystem fs;
    fs.AddFile(L"C:\\Plans\\a.sheaf");
    fs.FailSearchesIn(L"C:\\Plans");
    EXPECT_TRUE(FolderDocuments(fs, L"C:\\Plans").empty());
}

TEST(LogPathTest, TheJobPathWithItsExtensionReplaced) {
    EXPECT_EQ(LogPathFor(L"C:\\jobs\\week.bpj"), L"C:\\jobs\\week.log");
    // A text shorter than the extension is dropped whole: the result is ".log", not "bpj.log".
    EXPECT_EQ(LogPathFor(L"bpj"), L".log");
}

TEST(DefaultJobFolderTest, MajorAndMinorOfTheVersion) {
    EXPECT_EQ(MajorMinor(L"9.0.1.123"), L"9.0");
    // Two parts are not enough: "10.2" gives an empty text, just as an empty version does.
    EXPECT_EQ(MajorMinor(L"10.2"), L"");
    EXPECT_EQ(MajorMinor(L""), L"");
}

class JobFolderResourceTest : public ::testing::Test {
  protected:
    void SetLocale(const std::wstring& locale) {
        // The terminating NUL is stored as part of the data, as registry strings usually have it.
        fakes.registry.SetValue(L"HKCU\\SOFTWARE\\Vantrel\\Plansight\\Settings", L"Locale",
                                registry::kTypeString, locale + L'\0');
    }
    FakePlatform fakes;
};

// Both modules exist, so only the locale can decide between them.
TEST_F(JobFolderResourceTest, TheUserLocalesModuleWhereItIs) {
    fakes.fileSystem.AddFile(L"C:\\Viewer\\de-DE\\SheafBatchPrintRes.dll");
    fakes.fileSystem.AddFile(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll");
    SetLocale(L"de-DE");
    EXPECT_EQ(ResourceModuleIn(fakes.registry, fakes.fileSystem, L"C:\\Viewer\\"),
              L"C:\\Viewer\\de-DE\\SheafBatchPrintRes.dll");
}

TEST_F(JobFolderResourceTest, TheEnglishModuleWithoutOneOfTheLocale) {
    fakes.fileSystem.AddFile(L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll");
    SetLocale(L"fr-FR");
    EXPECT_EQ(ResourceModuleIn(fakes.registry, fakes.fileSystem, L"C:\\Viewer\\"),
              L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll");
}

TEST_F(JobFolderResourceTest, TheDefaultJobFolderComesFromTheChosenModule) {
    // Only the German module is installed: the folder is named after its
    // version block, not after a module that is not there.
    const std::wstring german = L"C:\\Viewer\\de-DE\\SheafBatchPrintRes.dll";
    fakes.fileSystem.AddFile(german);
    // Only userdata exists beforehand. The batchprintjobs folder found at the end was therefore
    // created by DefaultJobFolder.
    fakes.fileSystem.AddFolder(
        L"C:\\Users\\ann\\AppData\\Local\\Vantrel\\Plansight\\9.0\\userdata");
    fakes.shellFolders.localAppData = L"C:\\Users\\ann\\AppData\\Local";
    fakes.moduleInfo
        .versionTexts[{fake::Folded(german), L"\\StringFileInfo\\040904e4\\ProductName"}] =
        L"Plansight";
    fakes.moduleInfo
        .versionTexts[{fake::Folded(german), L"\\StringFileInfo\\040904e4\\FileVersion"}] =
        L"9.0.1.123";
    SetLocale(L"de-DE");
    CSystemVersion version(fakes.osVersion);
    const std::wstring folder =
        DefaultJobFolder(fakes.platform(), version,
                         ResourceModuleIn(fakes.registry, fakes.fileSystem, L"C:\\Viewer\\"));
    EXPECT_EQ(folder,
              L"C:\\Users\\ann\\AppData\\Local\\Vantrel\\Plansight\\9.0\\userdata\\batchprintjobs");
    EXPECT_TRUE(fakes.fileSystem.FindsAny(folder));
}

// Neither the module x.dll nor D:\Jobs exists in the fakes, so the stored path is returned without
// needing either.
TEST_F(JobFolderResourceTest, TheLastJobFolderComesFirst) {
    fakes.registry.SetValue(kPrintingKey, L"LastBPJFilePath", registry::kTypeString,
                            std::wstring(L"D:\\Jobs") + L'\0');
    CSystemVersion version(fakes.osVersion);
    EXPECT_EQ(DefaultJobFolder(fakes.platform(), version, L"C:\\Viewer\\en-US\\x.dll"),
              L"D:\\Jobs");
}

}  // namespace
