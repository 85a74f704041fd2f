// Starting and stopping the printing instance through the real shell, as the
// hand-off does: the verb "open", the job path as one parameter text exactly
// as given, shown without activation, still active (259) while it runs,
// terminated with exit code 0, its handle closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/win32/win32_processes.h"
#include "win32_test_support.h"

namespace {

using win32test::TempFolder;

// Waits for the probe's report and returns it (empty after 20 s).
std::wstring WaitForReport(const std::wstring& path) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        // Opening fails until the probe has renamed its finished ".partial" file to this path, so
        // the first open that works finds the whole report.
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            // One character is left out of the read, so at most 2047 characters arrive; a longer
            // report would be cut.
            wchar_t buffer[2048] = {};
            DWORD read = 0;
            ::ReadFile(file, buffer, sizeof(buffer) - sizeof(wchar_t), &read, nullptr);
            ::CloseHandle(file);
            // ReadFile counts bytes, and a wchar_t has 2 on Windows: 84 bytes read make 42
            // characters.
            return std::wstring(buffer, read / sizeof(wchar_t));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

template <typename Done>
bool WaitUntilTrue(Done done) {
    return win32test::WaitUntil(done, std::chrono::seconds(10));
}

// The test and the probe meet through an environment variable: SetUp puts the report's path there,
// the started process inherits it, and WaitForReport polls that path. The variable must therefore
// be set before a test starts the probe.
class ProcessesWin32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps the reports of test programs running side by side apart. Deleting
        // the file first matters too: a report left under the same name would be read at once as
        // the new probe's.
        report = TempFolder() + L"sbp process probe " + std::to_wstring(::GetCurrentProcessId()) +
                 L".txt";
        ::DeleteFileW(report.c_str());
        ::SetEnvironmentVariableW(L"SBP_PROCESS_PROBE_REPORT", report.c_str());
    }
    void TearDown() override {
        ::SetEnvironmentVariableW(L"SBP_PROCESS_PROBE_REPORT", nullptr);
        ::DeleteFileW(report.c_str());
    }
    const std::wstring probe = win32test::ExecutableFolder() + L"process_probe.exe";
    std::wstring report;
    Win32Processes processes;
};

// Follows one process through its whole life. Its report shows how it was started, then the exit
// code is read before and after the termination, and the handle is tested last because the earlier
// steps need it open.
TEST_F(ProcessesWin32Test, TheJobPathIsPassedAsGivenAndTheProcessStopsWithZero) {
    // Spaces and an ampersand are in the path on purpose: quoting, escaping or splitting it would
    // change the command line compared below.
    const std::wstring job = L"C:\\My Jobs\\week 1 & 2.bpj";
    const ProcessHandle process = processes.Start(probe, job, 0);
    ASSERT_NE(process, 0u);
    const std::wstring text = WaitForReport(report);
    ASSERT_FALSE(text.empty()) << "the probe ran";

    const std::wstring commandLine = text.substr(0, text.find(L'\n'));
    const std::wstring expectedTail = L" " + job;
    // Without this check a short command line would make the subtraction below wrap round, and
    // substr would throw instead of the test failing with its text.
    ASSERT_GE(commandLine.size(), expectedTail.size());
    EXPECT_EQ(commandLine.substr(commandLine.size() - expectedTail.size()), expectedTail)
        << "unquoted, as one parameter text: " << win32test::Narrow(text);
    EXPECT_EQ(commandLine.find(L"\"" + job), std::wstring::npos) << "not quoted";

    // The second line reads like "1 4 1234": flags, show command, process id. The first conversion
    // stops at the space after the flags, and the second starts one character behind that space.
    const std::wstring shown = text.substr(text.find(L'\n') + 1);
    const DWORD flags = std::wcstoul(shown.c_str(), nullptr, 10);
    const int show = std::wcstol(shown.c_str() + shown.find(L' ') + 1, nullptr, 10);
    // Windows fills in wShowWindow only when this flag is set, so the show command means nothing
    // without it.
    EXPECT_NE(flags & STARTF_USESHOWWINDOW, 0u);
    EXPECT_EQ(show, SW_SHOWNOACTIVATE);

    std::uint32_t code = 0;
    ASSERT_TRUE(processes.ExitCode(process, code));
    EXPECT_EQ(code, IProcesses::kStillActive);
    EXPECT_TRUE(processes.Terminate(process, 0));
    // Termination is only requested by the call above and may finish after it returns. Without
    // this wait the exit code could still read as still active.
    EXPECT_EQ(::WaitForSingleObject(reinterpret_cast<HANDLE>(process), 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(processes.ExitCode(process, code));
    EXPECT_EQ(code, 0u) << "terminated with exit code 0";

    // The raw value is kept to ask Windows about it after the close. The question has to follow
    // the close directly, since a handle opened later may get the same value.
    HANDLE raw = reinterpret_cast<HANDLE>(process);
    DWORD handleFlags = 0;
    ASSERT_TRUE(::GetHandleInformation(raw, &handleFlags));
    processes.CloseProcess(process);
    EXPECT_FALSE(::GetHandleInformation(raw, &handleFlags)) << "the handle is closed";
}

// A document type whose default verb is not "open": only a start with the
// verb "open" runs its open command.
TEST_F(ProcessesWin32Test, TheVerbIsOpen) {
    const wchar_t* classes = L"Software\\Classes";
    const std::wstring type = L"SbpVerbProbe.Document";
    HKEY root = nullptr;
    // Writing below HKEY_LOCAL_MACHINE needs administrator rights; without them the test ends
    // here, before anything has been registered.
    ASSERT_EQ(::RegCreateKeyExW(HKEY_LOCAL_MACHINE, classes, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                &root, nullptr),
              ERROR_SUCCESS);
    // A null value name writes the key's default value, which below "shell" names the default
    // verb. The size is in bytes and includes the ending null: "edit" takes (4 + 1) * 2 = 10. Both
    // commands start the same probe and differ in one word, so the reported command line tells
    // which verb ran.
    auto set = [&](const std::wstring& key, const std::wstring& value) {
        ::RegSetKeyValueW(root, key.c_str(), nullptr, REG_SZ, value.c_str(),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    };
    set(L".sbpverbprobe", type);
    set(type + L"\\shell", L"edit");
    set(type + L"\\shell\\edit\\command", L"\"" + probe + L"\" verb-edit \"%1\"");
    set(type + L"\\shell\\open\\command", L"\"" + probe + L"\" verb-open \"%1\"");

    const std::wstring document = TempFolder() + L"sbp verb.sbpverbprobe";
    ::CloseHandle(::CreateFileW(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    const ProcessHandle process = processes.Start(document, L"", 0);
    // No process means no report, so the 20 s wait is skipped.
    const std::wstring text = process != 0 ? WaitForReport(report) : std::wstring();
    // Everything is cleaned up before the first assertion on the result: a failed ASSERT leaves
    // the function at once and would leave the process, the registry keys and the document behind.
    if (process != 0) {
        processes.Terminate(process, 0);
        ::WaitForSingleObject(reinterpret_cast<HANDLE>(process), 10000);
        processes.CloseProcess(process);
    }
    ::RegDeleteTreeW(root, L".sbpverbprobe");
    ::RegDeleteTreeW(root, type.c_str());
    ::RegCloseKey(root);
    ::DeleteFileW(document.c_str());

    ASSERT_NE(process, 0u);
    EXPECT_NE(text.find(L"verb-open"), std::wstring::npos) << win32test::Narrow(text);
    EXPECT_EQ(text.find(L"verb-edit"), std::wstring::npos);
}

TEST_F(ProcessesWin32Test, ItsEndIsSeenWithoutWaitingAlsoThroughADuplicate) {
    const ProcessHandle process = processes.Start(probe, L"job.bpj", 0);
    ASSERT_NE(process, 0u);
    ASSERT_FALSE(WaitForReport(report).empty());
    EXPECT_FALSE(processes.HasEnded(process)) << "still running";
    // The duplicate is a second handle to the same process, with its own value and its own
    // lifetime. Closing the first one below must leave it usable for asking, terminating and
    // reading the exit code.
    const ProcessHandle copy = processes.Duplicate(process);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, process);
    processes.CloseProcess(process);
    EXPECT_FALSE(processes.HasEnded(copy)) << "the copy outlives the original handle";
    ASSERT_TRUE(processes.Terminate(copy, 0));
    // HasEnded answers at once, so it is polled until the termination has taken effect.
    EXPECT_TRUE(WaitUntilTrue([&] { return processes.HasEnded(copy); }));
    // Starts at 1 so that the 0 expected below has to come from ExitCode.
    std::uint32_t code = 1;
    ASSERT_TRUE(processes.ExitCode(copy, code));
    EXPECT_EQ(code, 0u);
    processes.CloseProcess(copy);
    EXPECT_EQ(processes.Duplicate(0), 0u) << "no handle, no copy";
}

// How the log is opened: a program of the system folder by its full path,
// the log path quoted as one argument, shown normally.
TEST_F(ProcessesWin32Test, RunPassesItsParametersAsGivenAndTheSystemFolderHoldsNotepad) {
    const std::wstring folder = processes.SystemFolder();
    ASSERT_FALSE(folder.empty());
    // Callers add the backslash themselves, as the next line does; a folder that ended in one
    // would give a doubled separator.
    EXPECT_NE(folder.back(), L'\\');
    EXPECT_NE(::GetFileAttributesW((folder + L"\\notepad.exe").c_str()), INVALID_FILE_ATTRIBUTES);

    // The quotes belong to the parameter text and must reach the program unchanged.
    const std::wstring argument = L"\"C:\\My Logs\\week plan.log\"";
    ASSERT_TRUE(processes.Run(probe, argument));
    const std::wstring text = WaitForReport(report);
    ASSERT_FALSE(text.empty()) << "the program ran";
    const std::wstring commandLine = text.substr(0, text.find(L'\n'));
    // The extra character is the space between the program and its parameters; the check also
    // keeps the subtraction below from wrapping.
    ASSERT_GE(commandLine.size(), argument.size() + 1);
    EXPECT_EQ(commandLine.substr(commandLine.size() - argument.size() - 1), L" " + argument);
    const std::wstring numbers = text.substr(text.find(L'\n') + 1);
    // Each conversion leaves end behind the number it read and skips the space before the next.
    // From "1 1 1234" the calls take the flags, then the show command, then the process id.
    wchar_t* end = nullptr;
    std::wcstoul(numbers.c_str(), &end, 10);
    const int show = std::wcstol(end, &end, 10);
    const DWORD pid = std::wcstoul(end, nullptr, 10);
    EXPECT_EQ(show, SW_SHOWNORMAL);
    // Run keeps no handle: the probe is ended by its id.
    HANDLE started = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    ASSERT_NE(started, nullptr);
    ::TerminateProcess(started, 0);
    ::WaitForSingleObject(started, 10000);
    ::CloseHandle(started);

    // A program that cannot be started must be reported as false.
    EXPECT_FALSE(processes.Run(TempFolder() + L"no such folder\\none.exe", L""));
}

}  // namespace
