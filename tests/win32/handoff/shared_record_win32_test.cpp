// The shared record over real named memory, seen from a second process.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "win32_test_support.h"

namespace {

// Returns the peer's exit code, or a number the peer does not use: 100 when it could not be
// started, 101 when it did not end within 20 s. The 102 given to a terminated peer is not
// returned, because code is left at 101 in that case.
DWORD RunPeer(const std::wstring& arguments) {
    // CreateProcessW may write into the command line it is given, so the text is a string of its
    // own that can be changed.
    std::wstring command =
        L"\"" + win32test::ExecutableFolder() + L"shared_record_peer.exe\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
        return 100;
    DWORD code = 101;
    if (::WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &code);
    else
        ::TerminateProcess(process.hProcess, 102);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return code;
}

class SharedRecordWin32Test : public ::testing::Test {
  protected:
    SharedRecordWin32Test()
        : app(real.platform(), reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr))) {
        app.InitInstance();
    }
    // Declared before app, which takes its platform in the constructor: members are made in this
    // order and destroyed in reverse, so the platform outlives the application.
    Win32Platform real;
    CSheafBatchPrintApp app;
};

TEST_F(SharedRecordWin32Test, APeerProcessFindsTheRecordAndItsWritesAreSeen) {
    ASSERT_EQ(app.sharedRecordName.size(), 36u);
    ASSERT_TRUE(app.PublishSharedRecord());
    ASSERT_TRUE(app.sharedRecord->HasView());
    // Exit code 0 says more than that the record was found: the peer first checks that its 144
    // bytes are zero, and writes the 7 only then.
    EXPECT_EQ(RunPeer(L"7"), 0u);
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 7);
}

TEST_F(SharedRecordWin32Test, ANameStillHeldElsewhereIsReplacedByAFreshOne) {
    // Creating a mapping under a name in use yields the existing memory with its old contents. The
    // mapping made here forces that case on PublishSharedRecord.
    const std::wstring oldName = app.sharedRecordName;
    // An earlier printing instance still holds the record, with its progress.
    HANDLE held = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 144,
                                       oldName.c_str());
    ASSERT_NE(held, nullptr);
    auto* bytes = static_cast<unsigned char*>(::MapViewOfFile(held, FILE_MAP_WRITE, 0, 0, 144));
    ASSERT_NE(bytes, nullptr);
    // Marks the old memory. If it were used again, PrintDone would be true and the peer would exit
    // with 4 instead of 0.
    bytes[136] = 1;  // printDone

    ASSERT_TRUE(app.PublishSharedRecord());
    EXPECT_NE(app.sharedRecordName, oldName);
    EXPECT_FALSE(app.sharedRecord->PrintDone());
    EXPECT_EQ(RunPeer(L"3"), 0u) << "the peer finds the fresh, all-zero record";
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 3);
    ::UnmapViewOfFile(bytes);
    ::CloseHandle(held);
}

TEST_F(SharedRecordWin32Test, SettingsHandedBackAreStoredInTheRecord) {
    ASSERT_TRUE(app.PublishSharedRecord());
    CBatchPrintProp props;
    props.progressCount = 5;
    SetString(props.common.printerName, L"PDF");
    app.SetBatchPrintProp(&props);
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 5);
    EXPECT_STREQ(app.sharedRecord->Record()->common.printerName, L"PDF");
    const auto* raw = reinterpret_cast<const unsigned char*>(app.sharedRecord->Record());
    // Joined by OR, the four bytes give 0 only if each of them is 0, so one comparison covers the
    // header.
    EXPECT_EQ(raw[0] | raw[1] | raw[2] | raw[3], 0) << "the header bytes stay zero";
}

// A second view of the named record in this process, as the host's side has.
class SecondView {
  public:
    // Opening by name gives this process the same memory at another address. Either step can fail;
    // record() is then null, which the tests assert against before using it.
    explicit SecondView(const std::wstring& name) {
        mapping_ = ::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name.c_str());
        if (mapping_ != nullptr)
            view_ = ::MapViewOfFile(mapping_, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 144);
    }
    ~SecondView() {
        if (view_ != nullptr) ::UnmapViewOfFile(view_);
        if (mapping_ != nullptr) ::CloseHandle(mapping_);
    }
    // A copy would unmap the same view and close the same handle a second time.
    SecondView(const SecondView&) = delete;
    SecondView& operator=(const SecondView&) = delete;
    // Lays the record type over the raw shared bytes, so writes through this pointer appear in the
    // application's record at once.
    CBatchPrintProp* record() const { return static_cast<CBatchPrintProp*>(view_); }

  private:
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
};

// After the hand-off the application's record is the one the printing
// instance watches: a host record with printDone set reaches it whole.
TEST_F(SharedRecordWin32Test, AHostRecordWithPrintDoneReachesTheRecordTheInstanceWatches) {
    ASSERT_TRUE(app.PublishSharedRecord());
    SecondView instance(app.sharedRecordName);
    ASSERT_NE(instance.record(), nullptr);
    // The printing instance's fields are written by offset, as the peer program does it: the count
    // in bytes 132 to 135, the failure value in bytes 140 to 143, the end of the 144-byte record.
    auto* bytes = reinterpret_cast<unsigned char*>(instance.record());
    const LONG printed = 3;
    const LONG failed = 1;
    std::memcpy(bytes + 132, &printed, sizeof(printed));
    std::memcpy(bytes + 140, &failed, sizeof(failed));

    // Its count is still 0, so the call below is expected to turn the 3 in the record into 0,
    // while the failure value 1 stays.
    CBatchPrintProp host;
    host.printDone = 1;
    app.SetBatchPrintProp(&host);
    EXPECT_EQ(bytes[136], 1) << "the instance sees printDone";
    // Set to -1 so that the 0 and 1 expected below must have been read from the shared memory.
    LONG count = -1;
    LONG failedNow = -1;
    std::memcpy(&count, bytes + 132, sizeof(count));
    std::memcpy(&failedNow, bytes + 140, sizeof(failedNow));
    EXPECT_EQ(count, 0) << "the host's count replaces the instance's";
    EXPECT_EQ(failedNow, 1) << "printFailed keeps its value";
}

// Covers a source and a target that are the same memory under two addresses. Comparing the two
// pointers would not show this, and the host's changes are in the application's record before
// SetBatchPrintProp is even called.
TEST_F(SharedRecordWin32Test, ARecordPassedThroughASecondViewOfTheRecordArrives) {
    ASSERT_TRUE(app.PublishSharedRecord());
    CBatchPrintProp first;
    SetString(first.common.printerName, L"Old printer");
    SetString(first.common.paperName, L"A4");
    app.SetBatchPrintProp(&first);

    SecondView host(app.sharedRecordName);
    ASSERT_NE(host.record(), nullptr);
    ASSERT_NE(static_cast<void*>(host.record()), static_cast<void*>(app.sharedRecord->Record()))
        << "a view of its own";
    // A local array, not text made by SetString. The record points to it until the call below,
    // which has to put a copy in its place without freeing or changing the array.
    wchar_t hostName[] = L"Host PDF";
    host.record()->common.printerName = hostName;
    host.record()->common.copies = 3;
    app.SetBatchPrintProp(host.record());

    const CBatchPrintProp* record = app.sharedRecord->Record();
    ASSERT_NE(record->common.printerName, nullptr) << "the host's printer name arrives";
    EXPECT_STREQ(record->common.printerName, L"Host PDF");
    EXPECT_NE(record->common.printerName, hostName) << "as the module's own copy";
    // The paper name was not changed by the host, so the record still held the module's own text
    // when it was passed in. It must survive being both source and target.
    EXPECT_STREQ(record->common.paperName, L"A4");
    EXPECT_EQ(record->common.copies, 3);
    EXPECT_STREQ(hostName, L"Host PDF") << "the host's text is not touched";
}

TEST_F(SharedRecordWin32Test, ExitInstanceClosesAndReleasesTheRecord) {
    ASSERT_TRUE(app.PublishSharedRecord());
    CBatchPrintProp props;
    SetString(props.common.printerName, L"PDF");
    SetString(props.fileName, L"Tower.sheaf");
    app.SetBatchPrintProp(&props);
    // This view keeps the shared memory alive after the application has closed its own, so the
    // cleared pointers can still be read.
    SecondView other(app.sharedRecordName);
    ASSERT_NE(other.record(), nullptr);
    ASSERT_NE(other.record()->common.printerName, nullptr);
    // Noted now because the holder is gone after ExitInstance; only the address is used later,
    // nothing is read through it.
    const void* moduleView = app.sharedRecord->Record();

    app.ExitInstance();
    EXPECT_FALSE(app.sharedRecord) << "the holder is released";
    EXPECT_EQ(other.record()->common.printerName, nullptr) << "its strings are freed";
    EXPECT_EQ(other.record()->fileName, nullptr);
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_EQ(::VirtualQuery(moduleView, &info, sizeof(info)), sizeof(info));
    // A free state means that no mapping occupies the address any longer.
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE)) << "the module's view is unmapped";
}

TEST_F(SharedRecordWin32Test, ProgressBytesOtherThanOneEndNothing) {
    ASSERT_TRUE(app.PublishSharedRecord());
    SecondView printing(app.sharedRecordName);
    ASSERT_NE(printing.record(), nullptr);
    auto* bytes = reinterpret_cast<unsigned char*>(printing.record());
    // Only the value 1 counts as done. Other values that are not zero, at the low and the high end
    // of a byte, must not end the watch.
    for (unsigned char byte : {0x02, 0xFF}) {
        bytes[136] = byte;
        EXPECT_FALSE(app.sharedRecord->PrintDone()) << int(byte);
    }
    bytes[136] = 1;
    EXPECT_TRUE(app.sharedRecord->PrintDone());
    // The failure byte follows the same rule. Both getters see each change without another
    // publish, since they read the shared memory itself.
    bytes[140] = 2;
    EXPECT_FALSE(app.sharedRecord->Failed());
    bytes[140] = 1;
    EXPECT_TRUE(app.sharedRecord->Failed());
}

}  // namespace
