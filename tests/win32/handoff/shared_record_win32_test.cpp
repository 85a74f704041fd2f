// The shared record over real named memory, seen from a second process.
#include <windows.h>

#include <gtest/gtest.h>

#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "win32_test_support.h"

namespace {

DWORD RunPeer(const std::wstring& arguments) {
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
    Win32Platform real;
    CSheafBatchPrintApp app;
};

TEST_F(SharedRecordWin32Test, APeerProcessFindsTheRecordAndItsWritesAreSeen) {
    ASSERT_EQ(app.sharedRecordName.size(), 36u);
    ASSERT_TRUE(app.PublishSharedRecord());
    ASSERT_TRUE(app.sharedRecord->HasView());
    EXPECT_EQ(RunPeer(L"7"), 0u);
    EXPECT_EQ(app.sharedRecord->ProgressCount(), 7);
}

TEST_F(SharedRecordWin32Test, ANameStillHeldElsewhereIsReplacedByAFreshOne) {
    const std::wstring oldName = app.sharedRecordName;
    // An earlier printing instance still holds the record, with its progress.
    HANDLE held = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 144,
                                       oldName.c_str());
    ASSERT_NE(held, nullptr);
    auto* bytes = static_cast<unsigned char*>(::MapViewOfFile(held, FILE_MAP_WRITE, 0, 0, 144));
    ASSERT_NE(bytes, nullptr);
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
    EXPECT_EQ(raw[0] | raw[1] | raw[2] | raw[3], 0) << "the header bytes stay zero";
}

}  // namespace
