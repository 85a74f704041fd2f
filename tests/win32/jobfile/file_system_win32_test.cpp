// The real file system under the job file: a save touches no file but the
// job's own, a new file is never made over an old one, and a folder's
// Sheaf documents are counted as a folder entry prints them.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "jobfile/job_documents.h"
#include "platform/file_queries.h"
#include "platform/win32/win32_file_system.h"

namespace {

class Win32FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        folder = std::wstring(temp) + L"sbp file system test";
        RemoveAll(folder);
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    }
    void TearDown() override { RemoveAll(folder); }

    static void RemoveAll(const std::wstring& path) {
        WIN32_FIND_DATAW data{};
        const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring child = path + L"\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveAll(child);
                } else {
                    ::SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                    ::DeleteFileW(child.c_str());
                }
            } while (::FindNextFileW(search, &data));
            ::FindClose(search);
        }
        ::RemoveDirectoryW(path.c_str());
    }

    // The names in the test folder, without "." and "..".
    std::set<std::wstring> Names() {
        std::set<std::wstring> names;
        for (const FileEntry& e : fs.FindEntries(folder + L"\\*"))
            if (e.name != L"." && e.name != L"..") names.insert(e.name);
        return names;
    }

    std::string Bytes(const std::wstring& path) {
        return fs.ReadFileBytes(path, 1u << 20).value_or("<unreadable>");
    }

    std::wstring folder;
    Win32FileSystem fs;
};

TEST_F(Win32FileSystemTest, ASaveWritesThroughASideFileOfItsOwn) {
    const std::wstring job = folder + L"\\week.bpj";
    // A file of the name the side file once had is someone else's.
    const std::wstring other = job + L".partial";
    ASSERT_TRUE(fs.ReplaceFileWith(other, "not ours"));

    ASSERT_TRUE(fs.ReplaceFileWith(job, "first"));
    ASSERT_TRUE(fs.ReplaceFileWith(job, "second, longer"));
    EXPECT_EQ(Bytes(job), "second, longer");
    EXPECT_EQ(Bytes(other), "not ours");
    EXPECT_EQ(Names(), (std::set<std::wstring>{L"week.bpj", L"week.bpj.partial"}));

    // A target that cannot be replaced (a folder of that name) fails, and
    // leaves neither a side file nor a change behind.
    const std::wstring blocked = folder + L"\\blocked.bpj";
    ASSERT_TRUE(::CreateDirectoryW(blocked.c_str(), nullptr));
    EXPECT_FALSE(fs.ReplaceFileWith(blocked, "never"));
    EXPECT_EQ(Names(), (std::set<std::wstring>{L"blocked.bpj", L"week.bpj", L"week.bpj.partial"}));
}

TEST_F(Win32FileSystemTest, ANewFileIsNeverMadeOverAnOldOne) {
    const std::wstring path = folder + L"\\Issue 2.1.bpj";
    ASSERT_TRUE(fs.CreateNewFile(path));
    EXPECT_EQ(Bytes(path), "");
    ASSERT_TRUE(fs.ReplaceFileWith(path, "the job"));
    EXPECT_FALSE(fs.CreateNewFile(path));
    EXPECT_EQ(Bytes(path), "the job");
    EXPECT_FALSE(fs.CreateNewFile(folder));
    EXPECT_FALSE(fs.CreateNewFile(folder + L"\\no such folder\\a.bpj"));
}

TEST_F(Win32FileSystemTest, AFolderCountsItsSheafFilesOnly) {
    for (const wchar_t* name : {L"a.sheaf", L"b.SHEAFX", L"Long name of a sheet.sheafx",
                                L"c.sheaf.bak", L"d.sheafxx", L"notes.txt"})
        ASSERT_TRUE(fs.CreateNewFile(folder + L"\\" + name)) << name;
    ASSERT_TRUE(::CreateDirectoryW((folder + L"\\old.sheaf").c_str(), nullptr));
    ASSERT_TRUE(fs.CreateNewFile(folder + L"\\old.sheaf\\e.sheaf"));
    EXPECT_EQ(CountSheafFiles(fs, folder), 3);
    EXPECT_EQ(CountSheafFiles(fs, folder + L"\\old.sheaf"), 1);
    EXPECT_EQ(CountSheafFiles(fs, folder + L"\\missing"), 0);
}

// What the progress monitor and the printing instance ask of a file search:
// whether a file was written since a moment, and whether a folder that finds
// nothing can be listed at all.
TEST_F(Win32FileSystemTest, ASearchTellsTheLastWriteAndWhetherAFolderCanBeListed) {
    const std::wstring log = folder + L"\\week.log";
    EXPECT_EQ(LastWriteTimeOf(fs, log), std::nullopt) << "absent";
    ASSERT_TRUE(fs.ReplaceFileWith(log, "an earlier print"));
    const std::optional<std::uint64_t> before = LastWriteTimeOf(fs, log);
    ASSERT_TRUE(before.has_value());
    EXPECT_NE(*before, 0u);
    EXPECT_EQ(LastWriteTimeOf(fs, log), before) << "unchanged while nobody writes";
    // The times of the file system can be coarse: write until the time moves.
    std::optional<std::uint64_t> after = before;
    for (int i = 0; i < 100 && after == before; ++i) {
        ::Sleep(20);
        ASSERT_TRUE(fs.ReplaceFileWith(log, "this print"));
        after = LastWriteTimeOf(fs, log);
    }
    EXPECT_NE(after, before) << "a rewrite is seen";

    const std::wstring empty = folder + L"\\Empty";
    ASSERT_TRUE(::CreateDirectoryW(empty.c_str(), nullptr));
    EXPECT_TRUE(fs.CanSearchIn(empty)) << "an empty folder can be listed";
    EXPECT_TRUE(fs.CanSearchIn(folder));
    EXPECT_FALSE(fs.CanSearchIn(folder + L"\\missing"));
    EXPECT_FALSE(fs.CanSearchIn(log)) << "a file is no folder";
}

}  // namespace
