// Output files on a real disk and in the fake the native tests use, held to
// the same behaviour: made only under a new name and seen at once, removed
// when dropped or discarded, holding a name until given up, moved to a free
// name whole and never over a file, and removed when the move fails; on the
// real disk also removed when their process is ended. The fake's write that fails part-way is what
// a real disk does when it fills, which no test can make it do.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_output_files.h"
#include "platform/win32/unique_handles.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_output_files.h"
#include "win32/win32_test_support.h"

namespace {

// A folder to work in, with the file system and output files over it.
class World {
  public:
    // The fixture owns its world through a pointer to this base, so the virtual destructor is what
    // lets RealWorld clean up its folder.
    virtual ~World() = default;
    virtual IFileSystem& Files() = 0;
    virtual IOutputFiles& Outputs() = 0;
    virtual const std::wstring& Folder() const = 0;
    virtual void MakeFolder(const std::wstring& path) = 0;
};

// Works in a folder under the user's temporary path, with the process id in its name so that test
// processes running side by side do not share it. The constructor does not check that the folder
// was made; for the parameterized tests the assertion in SetUp does.
class RealWorld : public World {
  public:
    RealWorld() {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its path with a backslash, so none is added here.
        folder_ =
            std::wstring(temp) + L"sbp output files " + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(folder_.c_str(), nullptr);
    }
    // Empties the folder one level deep, which is enough for files and the empty folder one test
    // makes; RemoveDirectoryW takes only empty directories, so the contents go first.
    ~RealWorld() override {
        WIN32_FIND_DATAW data{};
        const HANDLE search = ::FindFirstFileW((folder_ + L"\\*").c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring child = folder_ + L"\\" + data.cFileName;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    ::RemoveDirectoryW(child.c_str());
                } else {
                    ::DeleteFileW(child.c_str());
                }
            } while (::FindNextFileW(search, &data));
            ::FindClose(search);
        }
        ::RemoveDirectoryW(folder_.c_str());
    }
    IFileSystem& Files() override { return files_; }
    IOutputFiles& Outputs() override { return outputs_; }
    const std::wstring& Folder() const override { return folder_; }
    void MakeFolder(const std::wstring& path) override {
        ::CreateDirectoryW(path.c_str(), nullptr);
    }

  private:
    std::wstring folder_;
    Win32FileSystem files_;
    Win32OutputFiles outputs_;
};

// Nothing here touches the disk: the folder exists only as an entry in files_, and both interfaces
// work on that one fake file system.
class FakeWorld : public World {
  public:
    FakeWorld() { files_.AddFolder(folder_); }
    IFileSystem& Files() override { return files_; }
    IOutputFiles& Outputs() override { return outputs_; }
    const std::wstring& Folder() const override { return folder_; }
    void MakeFolder(const std::wstring& path) override { files_.AddFolder(path); }

  private:
    std::wstring folder_ = L"C:\\Work";
    FakeFileSystem files_;
    // Built on files_, so it has to stay declared after it: members are made in this order and
    // destroyed in reverse.
    FakeOutputFiles outputs_{files_};
};

// The parameter picks the world: true for the real disk, false for the fake. The test bodies do
// not know which one they run on.
class OutputFilesTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (GetParam()) {
            world = std::make_unique<RealWorld>();
        } else {
            world = std::make_unique<FakeWorld>();
        }
        // A failed assertion in SetUp keeps the test body from running without its folder.
        ASSERT_TRUE(world->Files().CanSearchIn(world->Folder()));
    }
    std::wstring In(const wchar_t* name) const { return world->Folder() + L"\\" + name; }
    bool Exists(const std::wstring& path) { return world->Files().FindsAny(path); }
    std::optional<std::string> Bytes(const std::wstring& path) {
        // Reads with a limit of 1 << 20, or 1048576 bytes; a test with larger files has to read
        // them with a limit of its own.
        return world->Files().ReadFileBytes(path, 1 << 20);
    }
    // Outlives the output files a test holds in local variables, so those are dropped before the
    // folder is cleaned up.
    std::unique_ptr<World> world;
};

}  // namespace

TEST_P(OutputFilesTest, IsMadeOnlyUnderANewNameAndIsThereAtOnce) {
    // Puts an ordinary file under the name first; its bytes are compared afterwards to show that
    // the refused CreateNew did not truncate it.
    ASSERT_TRUE(world->Files().ReplaceFileWith(In(L"taken.pdf"), "mine"));
    EXPECT_EQ(world->Outputs().CreateNew(In(L"taken.pdf")), nullptr);
    EXPECT_EQ(Bytes(In(L"taken.pdf")), "mine");

    std::unique_ptr<IOutputFile> file = world->Outputs().CreateNew(In(L"~new.publishing"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Path(), In(L"~new.publishing"));
    // Nothing has been written yet and the file is still open, but its name is already visible and
    // taken.
    EXPECT_TRUE(Exists(In(L"~new.publishing")));
    EXPECT_EQ(world->Outputs().CreateNew(In(L"~new.publishing")), nullptr);
}

TEST_P(OutputFilesTest, ADroppedOrDiscardedFileIsRemoved) {
    {
        std::unique_ptr<IOutputFile> dropped = world->Outputs().CreateNew(In(L"dropped"));
        ASSERT_NE(dropped, nullptr);
        EXPECT_TRUE(dropped->Write("half a file"));
    }
    // The scope above has ended, so the destructor alone did the removal.
    EXPECT_FALSE(Exists(In(L"dropped")));

    std::unique_ptr<IOutputFile> discarded = world->Outputs().CreateNew(In(L"discarded"));
    ASSERT_NE(discarded, nullptr);
    EXPECT_TRUE(discarded->Write("half a file"));
    discarded->Discard();
    EXPECT_FALSE(Exists(In(L"discarded")));
    // After Discard the object still exists but is spent: writing and moving report failure, and
    // the failed move makes nothing under the target name.
    EXPECT_FALSE(discarded->Write("more"));
    EXPECT_FALSE(discarded->MoveOnto(In(L"anywhere")));
    EXPECT_FALSE(Exists(In(L"anywhere")));
}

// Walks through the whole publishing order: an empty file claims the final name, the content is
// written under a second name, the claim is given up, and the move takes the freed name. Since a
// move never replaces a file, the claim has to go before MoveOnto.
TEST_P(OutputFilesTest, AnEmptyOneHoldsANameUntilItIsGivenUpAndThenTheMoveTakesIt) {
    std::unique_ptr<IOutputFile> claim = world->Outputs().CreateNew(In(L"week.pdf"));
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(world->Files().CreateNewFile(In(L"week.pdf"))) << "the name is held";
    EXPECT_EQ(world->Outputs().CreateNew(In(L"week.pdf")), nullptr);
    std::unique_ptr<IOutputFile> file = world->Outputs().CreateNew(In(L"~week.pdf.publishing"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write("%PDF-1.4 whole"));
    claim->Discard();
    EXPECT_TRUE(file->MoveOnto(In(L"week.pdf")));
    EXPECT_EQ(Bytes(In(L"week.pdf")), "%PDF-1.4 whole");
    claim.reset();  // given up before: the PDF that took the name stays
    EXPECT_EQ(Bytes(In(L"week.pdf")), "%PDF-1.4 whole");
}

TEST_P(OutputFilesTest, NeverMovesOverAFile) {
    ASSERT_TRUE(world->Files().ReplaceFileWith(In(L"week.pdf"), "the user's"));
    std::unique_ptr<IOutputFile> file = world->Outputs().CreateNew(In(L"~week.pdf.publishing"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write("%PDF-1.4"));
    EXPECT_FALSE(file->MoveOnto(In(L"week.pdf")));
    EXPECT_EQ(Bytes(In(L"week.pdf")), "the user's");
    // The failed move also removes its own source, so no partial name is left beside the user's
    // file.
    EXPECT_FALSE(Exists(In(L"~week.pdf.publishing")));
}

TEST_P(OutputFilesTest, MovesToAFreeNameWhole) {
    std::unique_ptr<IOutputFile> file = world->Outputs().CreateNew(In(L"~week.pdf.publishing"));
    ASSERT_NE(file, nullptr);
    std::string written;
    for (int piece = 0; piece < 40; ++piece) {
        // Lengths run from 70000 to 70039 and the letter changes with each piece, so a lost,
        // repeated or swapped piece alters the result.
        const std::string bytes(70000 + piece, static_cast<char>('a' + piece % 26));
        ASSERT_TRUE(file->Write(bytes));
        written += bytes;
    }
    EXPECT_TRUE(file->MoveOnto(In(L"week.pdf")));
    EXPECT_FALSE(Exists(In(L"~week.pdf.publishing")));
    // The pieces add up to 2800780 bytes, more than Bytes reads, hence the limit of 1 << 23
    // (8388608).
    EXPECT_EQ(world->Files().ReadFileBytes(In(L"week.pdf"), 1 << 23), written);
    file.reset();  // dropping a moved file leaves the moved file alone
    EXPECT_TRUE(Exists(In(L"week.pdf")));
}

TEST_P(OutputFilesTest, AMoveThatFailsRemovesTheFileAndLeavesTheTarget) {
    // A folder under the target name is what makes the move fail; it must still be there at the
    // end.
    world->MakeFolder(In(L"week.pdf"));
    std::unique_ptr<IOutputFile> file = world->Outputs().CreateNew(In(L"~week.pdf.publishing"));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write("%PDF-1.4"));
    EXPECT_FALSE(file->MoveOnto(In(L"week.pdf")));
    EXPECT_FALSE(Exists(In(L"~week.pdf.publishing")));
    EXPECT_TRUE(world->Files().CanSearchIn(In(L"week.pdf")));
}

// A process ended while it writes (the host's Cancel Batch Print ends the
// printing instance) leaves nothing: the system removes its output files.
TEST(OutputFilesEndedTest, AProcessEndedWhileWritingLeavesNoFile) {
    RealWorld world;
    const std::wstring folder = world.Folder();
    // Both paths are quoted because the folder name contains spaces. The string is not const, as
    // CreateProcessW requires a command line it may write to.
    std::wstring command = L"\"" SBP_OUTPUT_FILE_HOLDER L"\" \"" + folder + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    const UniqueKernelHandle processHandle(process.hProcess), thread(process.hThread);
    const auto exists = [&](const wchar_t* name) {
        return ::GetFileAttributesW((folder + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    EXPECT_TRUE(win32test::WaitUntil([&] {
        // Also stops waiting when the holder exits early, as it does with code 2 or 3 when it
        // cannot make a file; the assertion below then fails without using up the wait.
        return exists(L"ready") || ::WaitForSingleObject(processHandle.get(), 0) == WAIT_OBJECT_0;
    }));
    ASSERT_TRUE(exists(L"ready")) << "the holder made its files";
    // The holder makes ready last, so once that is seen the other two must exist already.
    EXPECT_TRUE(exists(L"claim"));
    EXPECT_TRUE(exists(L"~aside"));
    // Termination runs no destructors in the holder, so whatever disappears now was removed by the
    // system and not by the output file classes.
    ASSERT_TRUE(::TerminateProcess(processHandle.get(), 0));
    ASSERT_EQ(::WaitForSingleObject(processHandle.get(), 30000), WAIT_OBJECT_0);
    // Polls rather than looking once, so a removal that becomes visible shortly after the process
    // has ended still counts.
    EXPECT_TRUE(win32test::WaitUntil([&] { return !exists(L"claim") && !exists(L"~aside"); }))
        << "left: " << (exists(L"claim") ? "the claim " : "")
        << (exists(L"~aside") ? "the file aside" : "");
}

// Runs each TEST_P above in both worlds, under names such as
// RealAndFake/OutputFilesTest.NeverMovesOverAFile/Real.
INSTANTIATE_TEST_SUITE_P(RealAndFake, OutputFilesTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Real" : "Fake"; });
