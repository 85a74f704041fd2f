/*
 * Checks how a print job's entries turn into a number of documents, using a file system held in
 * memory. A name is first judged by its extension, a folder is then counted by the matching files
 * directly inside it, and a job adds up its entries, each being a single file or a folder. The
 * cases build on each other in that order, so a failure in the name test can also explain wrong
 * totals in the later ones.
 */
#include "jobfile/job_documents.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"

namespace {

TEST(JobDocumentsTest, SheafNamesByTheirLastExtension) {
    struct Case {
        const wchar_t* name;
        bool sheaf;
    };
    // Only the text after the last dot decides, in any letter case: "Tower.sheaf.bak" ends in bak
    // and fails, while ".sheaf" passes with nothing before the dot. "sheaf" has no dot, so it has
    // no extension.
    const Case cases[] = {
        {L"Tower.sheaf", true},
        {L"Tower.SHEAFX", true},
        {L"a.b.Sheaf", true},
        {L".sheaf", true},
        {L"Tower.sheaf.bak", false},
        {L"Tower.sheafxx", false},
        {L"Tower", false},
        {L"Issue 2.1", false},
        {L"sheaf", false},
        {L"", false},
        {nullptr, false},
    };
    // The message marks the null row, which has no name to show.
    for (const Case& c : cases) EXPECT_EQ(IsSheafFile(c.name), c.sheaf) << (c.name ? "" : "null");
}

CBatchPrintProp Entry(const wchar_t* folder, const wchar_t* name) {
    CBatchPrintProp e;
    SetString(e.folder, folder);
    SetString(e.fileName, name);
    return e;
}

TEST(JobDocumentsTest, AFolderCountsTheSheafFilesDirectlyInsideIt) {
    FakeFileSystem fs;
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\b.SHEAF");
    fs.AddFile(L"C:\\Plans\\Issue\\c.sheafx");
    fs.AddFile(L"C:\\Plans\\Issue\\D.SheafX");
    fs.AddFile(L"C:\\Plans\\Issue\\e.sheaf.bak");
    fs.AddFile(L"C:\\Plans\\Issue\\f.sheafxx");
    fs.AddFile(L"C:\\Plans\\Issue\\notes.txt");
    // A folder of a Sheaf name is no document, and neither is what it holds.
    fs.AddFolder(L"C:\\Plans\\Issue\\old.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\old.sheaf\\g.sheaf");
    fs.AddFolder(L"C:\\Plans\\Issue\\x.sheafx");
    // The four are a, b, c and D; the two folders with matching names add nothing, and g.sheaf
    // lies one level too deep.
    EXPECT_EQ(CountSheafFiles(fs, L"C:\\Plans\\Issue"), 4);
    EXPECT_EQ(CountSheafFiles(fs, L"c:\\plans\\ISSUE"), 4);
    // The same folder does count its own content when it is the one asked about.
    EXPECT_EQ(CountSheafFiles(fs, L"C:\\Plans\\Issue\\old.sheaf"), 1);
    EXPECT_EQ(CountSheafFiles(fs, L"C:\\Nowhere"), 0);
}

TEST(JobDocumentsTest, CountsExistingDocumentsAndFolderContents) {
    FakeFileSystem fs;
    fs.AddFile(L"C:\\Plans\\Tower.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\b.SHEAF");
    fs.AddFile(L"C:\\Plans\\Issue\\c.sheafx");
    fs.AddFile(L"C:\\Plans\\Issue\\d.txt");
    fs.AddFile(L"C:\\Plans\\Issue\\d.SheafX");
    fs.AddFolder(L"C:\\Plans\\Issue\\e.sheaf");
    fs.AddFolder(L"C:\\Plans\\Empty");
    fs.AddFile(L"C:\\Plans\\Locked\\a.sheaf");
    // The folder exists and holds a document, but its search fails, so the count cannot see
    // a.sheaf.
    fs.FailSearchesIn(L"C:\\Plans\\Locked");

    CJobEntryList job;
    job.Append(Entry(L"C:\\Plans", L"tower.SHEAF"));
    job.Append(Entry(L"C:\\Plans", L"Gone.sheaf"));
    job.Append(Entry(L"C:\\Plans", L"Issue"));
    job.Append(Entry(L"C:\\Plans", L"Empty"));
    // tower.SHEAF gives 1 despite its letter case, Gone.sheaf 0, Issue 4 and Empty 0. With the
    // flag set, the empty folder counts as 1, which makes 6.
    EXPECT_EQ(CountJobDocuments(job, fs, false), 1 + 4);
    EXPECT_EQ(CountJobDocuments(job, fs, true), 1 + 4 + 1);

    // A folder that cannot be searched prints nothing: it counts as empty.
    CJobEntryList locked;
    locked.Append(Entry(L"C:\\Plans", L"Locked"));
    EXPECT_EQ(CountJobDocuments(locked, fs, false), 0);
    EXPECT_EQ(CountJobDocuments(locked, fs, true), 1);

    // The flag raises only folders that exist: a missing document stays at 0, and so does a job
    // with no entries.
    CJobEntryList missingOnly;
    missingOnly.Append(Entry(L"C:\\Nowhere", L"x.sheaf"));
    EXPECT_EQ(CountJobDocuments(missingOnly, fs, true), 0);
    EXPECT_EQ(CountJobDocuments(CJobEntryList(), fs, true), 0);
}

}  // namespace
