// The module probe, run as a user runs it: it reports the locale the module
// took (the resource module it mapped agrees) and the system's default
// printer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <ostream>
#include <string>

#include "platform/win32/unique_handles.h"
#include "win32_test_support.h"

namespace {

const wchar_t kSettingsKey[] = L"SOFTWARE\\Vantrel\\Plansight\\Settings";

void ForgetSettings() {
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, kSettingsKey);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
}

// Makes root's settings key; with a locale, sets its "Locale" value.
void WriteSettings(HKEY root, const wchar_t* locale) {
    HKEY opened = nullptr;
    ASSERT_EQ(
        ::RegCreateKeyExW(root, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
        ERROR_SUCCESS);
    UniqueRegistryKey key(opened);
    if (locale == nullptr) return;
    const auto bytes = static_cast<DWORD>((std::wcslen(locale) + 1) * sizeof(wchar_t));
    ASSERT_EQ(::RegSetValueExW(key.get(), L"Locale", 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(locale), bytes),
              ERROR_SUCCESS);
}

// Runs module_probe.exe from beside the test and returns what it printed;
// empty when it could not be run or did not end with 0.
std::string RunProbe() {
    const std::wstring output = win32test::TempFolder() + L"sbp-module-probe.txt";
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    UniqueKernelHandle file(::CreateFileW(output.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!file) return {};
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = file.get();
    startup.hStdError = file.get();
    std::wstring command = L"\"" + win32test::ExecutableFolder() + L"module_probe.exe\"";
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                          &startup, &started))
        return {};
    UniqueKernelHandle process(started.hProcess);
    UniqueKernelHandle thread(started.hThread);
    if (::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 998);
        return {};
    }
    DWORD code = 1;
    ::GetExitCodeProcess(process.get(), &code);
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    ::SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
    while (::ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        for (DWORD i = 0; i < read; ++i)
            if (buffer[i] != '\r') text += buffer[i];  // its C runtime ends lines with CR LF
    file.reset();
    ::DeleteFileW(output.c_str());
    return code == 0 ? text : std::string();
}

struct LocaleCase {
    const char* name;
    bool machineKey;         // the machine's settings key exists
    const wchar_t* machine;  // its "Locale" value, if any
    const wchar_t* user;     // the user's "Locale" value, if any
    const char* locale;      // what the module takes
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.name; }

// The user's value counts only where the machine's key cannot be opened: a
// machine key without the value leaves en-US, as the module has it.
const LocaleCase kLocaleCases[] = {
    {"NoSetting", false, nullptr, nullptr, "en-US"},
    {"UserValue", false, nullptr, L"de-DE", "de-DE"},
    {"MachineValue", true, L"de-DE", nullptr, "de-DE"},
    {"MachineKeyWithoutValue", true, nullptr, L"de-DE", "en-US"},
    {"NotAPlainLocaleName", false, nullptr, L"..\\de-DE", "en-US"},
};

class ModuleProbeTest : public ::testing::TestWithParam<LocaleCase> {
  protected:
    void SetUp() override { ForgetSettings(); }
    void TearDown() override { ForgetSettings(); }
};

TEST_P(ModuleProbeTest, ReportsTheLocaleTheModuleTookAndTheDefaultPrinter) {
    const LocaleCase& c = GetParam();
    if (c.machineKey) WriteSettings(HKEY_LOCAL_MACHINE, c.machine);
    if (c.user != nullptr) WriteSettings(HKEY_CURRENT_USER, c.user);

    const std::string output = RunProbe();
    ASSERT_FALSE(output.empty()) << "module_probe.exe did not run to its end";
    EXPECT_NE(output.find("exports (3):"), std::string::npos) << output;
    const std::string locale = c.locale;
    EXPECT_NE(output.find("locale setting: " + locale + "\n"), std::string::npos) << output;
    std::string resourceModule = "\\";
    resourceModule.append(locale).append("\\SheafBatchPrintRes.dll\n");
    EXPECT_NE(output.find(resourceModule), std::string::npos)
        << "the module mapped another resource module:\n"
        << output;
    wchar_t printer[256] = {};
    DWORD length = 256;
    ASSERT_TRUE(::GetDefaultPrinterW(printer, &length)) << "the test spooler has a default";
    EXPECT_NE(output.find("default printer: " + win32test::Narrow(printer) + "\n"),
              std::string::npos)
        << output;
}

INSTANTIATE_TEST_SUITE_P(Settings, ModuleProbeTest, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
