#include "printing_instance.h"

#include <objbase.h>
#include <windows.h>

#include <memory>

#include "platform/win32/unique_handles.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_module_info.h"
#include "platform/win32/win32_os_version.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shared_memory.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_xml_documents.h"
#include "print_job/print_job_runner.h"
#include "print_job/print_progress.h"
#include "print_job/win32/gdi_print_spooler.h"
#include "print_job/win32/win32_print_services.h"
#include "settings/printing_key.h"
#include "settings/settings_key.h"

namespace {

constexpr wchar_t kProductName[] = L"Vantrel Plansight";

// The record the module published in "BatchPrint"; what was found is noted
// in the log.
class CPublishedRecordSource : public IProgressSource {
  public:
    CPublishedRecordSource(IRegistry& registry, IOsVersion& os, ISharedMemory& memory)
        : registry_(registry), os_(os), memory_(memory) {}
    std::unique_ptr<IPrintProgress> Open(std::int32_t expectedTotal, CPrintLog& log) override {
        std::wstring name, why;
        std::unique_ptr<CRecordProgress> record =
            OpenPublishedRecord(registry_, os_, memory_, expectedTotal, name, why);
        if (!record) {
            log.Note(L"Progress: not reported, " + why + L".");
            return std::make_unique<CNoProgress>();
        }
        log.Note(L"Progress: reported through the record " + name + L".");
        return record;
    }

  private:
    IRegistry& registry_;
    IOsVersion& os_;
    ISharedMemory& memory_;
};

std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::wstring text(path, n);
    const std::size_t slash = text.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : text.substr(0, slash);
}

// Where the module's save dialog opens for a new job: the folder of the last
// job saved, else the default job folder named after the resource module's
// product and version (its last level created, as the module does).
std::wstring DefaultJobFolder(IRegistry& registry, IOsVersion& os) {
    {
        CSystemVersion version(os);
        CSettingsKey key(registry);
        if (OpenPrintingKey(key, registry, version, kProductName) == 0 && key.HasKey()) {
            std::wstring buffer(4096, L'\0');
            std::uint32_t count = 4096;
            if (ReadStringValue(key, kLastJobFolderValue, buffer.data(), &count)) {
                buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
                if (!buffer.empty()) return buffer;
            }
        }
    }
    Win32ShellFolders shell;
    const std::optional<std::wstring> appData = shell.LocalAppDataFolder(true);
    if (!appData) return {};
    Win32ModuleInfo info;
    const std::wstring resources = ExecutableFolder() + L"\\en-US\\SheafBatchPrintRes.dll";
    const std::wstring product =
        info.VersionText(resources, L"\\StringFileInfo\\040904e4\\ProductName").value_or(L"");
    std::wstring version =
        info.VersionText(resources, L"\\StringFileInfo\\040904e4\\FileVersion").value_or(L"");
    const std::size_t first = version.find(L'.');
    const std::size_t second = first == std::wstring::npos ? first : version.find(L'.', first + 1);
    version = second == std::wstring::npos ? std::wstring() : version.substr(0, second);
    const std::wstring folder =
        *appData + L"\\Vantrel\\" + product + L"\\" + version + L"\\userdata\\batchprintjobs";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Says text on the console unattended printing was started from: its error
// output when the caller gave it one (a pipe or a file), else the console of
// the parent process. A program of the windowed kind has no console of its
// own, and nothing is said when there is none to attach to.
void SayOnConsole(const std::wstring& text) {
    if (text.empty()) return;
    HANDLE output = ::GetStdHandle(STD_ERROR_HANDLE);
    UniqueKernelHandle console;
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
        console.reset(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr));
        if (console.get() == INVALID_HANDLE_VALUE) {
            console.release();
            return;
        }
        output = console.get();
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(output, &mode)) {
        ::WriteConsoleW(output, text.c_str(), static_cast<DWORD>(text.size()), &written, nullptr);
        return;
    }
    // Redirected: the bytes a text tool reads, UTF-8.
    const std::string bytes = ToUtf8(text);
    ::WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// COM for the XML parser, for the length of the run.
class CComApartment {
  public:
    CComApartment() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~CComApartment() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;

  private:
    HRESULT hr_;
};

}  // namespace

int RunPrintingInstance(const std::wstring& jobPath, bool unattended) {
    const CComApartment com;
    Win32FileSystem files;
    Win32XmlDocuments xml;
    CGdiPrintSpooler spooler;
    CShellNameOrder order;
    CWin32PrintClock clock;
    Win32Registry registry;
    Win32OsVersion os;
    Win32SharedMemory memory;

    PrintJobOptions options;
    options.defaultJobFolder = DefaultJobFolder(registry, os);
    CNoProgressSource noRecord;
    CPublishedRecordSource published(registry, os, memory);
    IProgressSource& progress = unattended ? static_cast<IProgressSource&>(noRecord) : published;
    const PrintJobResult result =
        RunPrintJob(jobPath, {files, xml, spooler, order, clock}, progress, options);
    // Unattended, there is nobody to open a log: without one, the console
    // hears why.
    if (unattended) SayOnConsole(UnattendedExitText(result));
    return result.exitCode;
}
