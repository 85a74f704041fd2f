// What the module leaves in the shared record when its host process ends
// with the module loaded, and when the host unloads it first. A second
// process (this test) holds the record, so its contents outlive the host.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win32_test_support.h"

namespace {

// Runs a host process that loads the test module and watches the shared record from outside while
// that host ends. RunHost starts the host, waits for its ready event, maps the record under the
// name published in the registry, reads a slot, signals go, and reads the slots again once the
// process has ended. The mapping has to be opened before go, because this process's hold is what
// keeps the record alive after the host. The two tests differ only in the mode they pass and in
// what they expect of the slots.
constexpr wchar_t kPrintingKey[] =
    L"Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing";
// Byte offsets of printerName and fileName in the record. The slots hold pointers of the host's
// address space, so they may be compared with zero or with each other but not followed here.
constexpr std::size_t kPrinterNameSlot = 4;
constexpr std::size_t kFileNameSlot = 112;

std::wstring PublishedName() {
    wchar_t name[128] = {};
    // The registry call counts in bytes, not characters: 256 for this buffer. A missing value
    // gives an empty name.
    DWORD size = sizeof(name);
    if (::RegGetValueW(HKEY_CURRENT_USER, kPrintingKey, L"BatchPrint", RRF_RT_REG_SZ, nullptr, name,
                       &size) != ERROR_SUCCESS)
        return {};
    return name;
}

std::uint32_t Slot(const unsigned char* record, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, record + offset, sizeof(value));
    return value;
}

struct HostRun {
    // 999 remains if the host could not be started, and 998 is the code given to a host that had
    // to be terminated. Neither passes the tests' check for 0.
    DWORD exitCode = 999;
    std::uint32_t printerSlotBefore = 0;
    std::uint32_t printerSlotAfter = 0;
    std::uint32_t fileSlotAfter = 0;
};

// Runs the host in the given mode while this process holds the record.
HostRun RunHost(const wchar_t* mode) {
    HostRun run;
    // The process id and the mode keep the event names of parallel runs and of the two tests
    // apart: process 4242 in mode exit uses SbpModuleExitReady4242exit.
    const std::wstring tag = std::to_wstring(::GetCurrentProcessId()) + mode;
    const std::wstring readyName = L"SbpModuleExitReady" + tag;
    const std::wstring goName = L"SbpModuleExitGo" + tag;
    // Both events must exist before the host starts, as it only opens them by name and gives up if
    // one is absent.
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, goName.c_str());
    const std::wstring folder = win32test::ExecutableFolder();
    std::wstring command = L"\"" + folder + L"module_exit_host.exe\" \"" + folder +
                           L"module_exit_probe.dll\" " + mode + L" " + readyName + L" " + goName;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        ::CloseHandle(ready);
        ::CloseHandle(go);
        return run;
    }
    // The process handle is waited on as well, so a host that fails early ends the wait at once
    // instead of after 30 seconds. The event comes first because only index 0 means that the
    // record is ready.
    HANDLE waits[] = {ready, process.hProcess};
    HANDLE mapping = nullptr;
    unsigned char* record = nullptr;
    if (::WaitForMultipleObjects(2, waits, FALSE, 30000) == WAIT_OBJECT_0) {
        mapping = ::OpenFileMappingW(FILE_MAP_READ, FALSE, PublishedName().c_str());
        if (mapping != nullptr)
            record =
                static_cast<unsigned char*>(::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 144));
        if (record != nullptr) run.printerSlotBefore = Slot(record, kPrinterNameSlot);
    }
    ::SetEvent(go);
    if (::WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        ::TerminateProcess(process.hProcess, 998);
    ::GetExitCodeProcess(process.hProcess, &run.exitCode);
    // Read only after the process has ended, when the host can no longer change the slots.
    if (record != nullptr) {
        run.printerSlotAfter = Slot(record, kPrinterNameSlot);
        run.fileSlotAfter = Slot(record, kFileNameSlot);
        ::UnmapViewOfFile(record);
    }
    if (mapping != nullptr) ::CloseHandle(mapping);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(ready);
    ::CloseHandle(go);
    return run;
}

TEST(ModuleExitTest, AtProcessExitNothingOfTheModuleIsTornDown) {
    const HostRun run = RunHost(L"exit");
    ASSERT_EQ(run.exitCode, 0u);
    // Without this check an empty record would pass the comparison below as 0 equal to 0.
    ASSERT_NE(run.printerSlotBefore, 0u) << "the host stored a printer name in the record";
    // A teardown at process exit would have freed the strings and cleared
    // their slots in the shared memory.
    EXPECT_EQ(run.printerSlotAfter, run.printerSlotBefore);
    EXPECT_NE(run.fileSlotAfter, 0u);
}

TEST(ModuleExitTest, AnExplicitUnloadClosesTheRecordInOrder) {
    const HostRun run = RunHost(L"unload");
    ASSERT_EQ(run.exitCode, 0u);
    // A slot that was never filled would also read 0 afterwards, so the strings must be seen
    // first.
    ASSERT_NE(run.printerSlotBefore, 0u);
    EXPECT_EQ(run.printerSlotAfter, 0u) << "ExitInstance freed the strings";
    EXPECT_EQ(run.fileSlotAfter, 0u);
}

}  // namespace
