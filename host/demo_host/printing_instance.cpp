#include "printing_instance.h"

#include <objbase.h>
#include <windows.h>

#include <memory>

#include "contract/default_job_folder.h"
#include "executable_folder.h"
#include "platform/win32/unique_handles.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_module_info.h"
#include "platform/win32/win32_os_version.h"
#include "platform/win32/win32_output_files.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shared_memory.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_xml_documents.h"
#include "print_job/print_job_runner.h"
#include "print_job/print_progress.h"
#include "print_job/win32/gdi_print_spooler.h"
#include "print_job/win32/win32_print_services.h"
#include "settings/printing_key.h"

namespace {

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

// Where the module's save dialog opens for a new job, as the module finds
// it, from the resource module the module would read it from.
std::wstring JobFolderOfModule(IRegistry& registry, IOsVersion& os, IFileSystem& files) {
    Win32ShellFolders shell;
    Win32ModuleInfo info;
    Platform platform;
    platform.registry = &registry;
    platform.fileSystem = &files;
    platform.moduleInfo = &info;
    platform.shellFolders = &shell;
    CSystemVersion version(os);
    const std::wstring folder = ExecutableFolder();
    if (folder.empty()) return {};
    return DefaultJobFolder(platform, version, ResourceModuleIn(registry, files, folder + L"\\"));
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
    Win32Printing printing;
    CGdiPrintSpooler spooler(printing);
    CShellNameOrder order;
    CWin32PrintClock clock;
    Win32Registry registry;
    Win32OsVersion os;
    Win32SharedMemory memory;
    Win32OutputFiles outputs;  // the job's PDF

    PrintJobOptions options;
    options.defaultJobFolder = JobFolderOfModule(registry, os, files);
    CNoProgressSource noRecord;
    CPublishedRecordSource published(registry, os, memory);
    IProgressSource& progress = unattended ? static_cast<IProgressSource&>(noRecord) : published;
    const PrintJobResult result =
        RunPrintJob(jobPath, {files, xml, spooler, order, clock, &outputs}, progress, options);
    // Unattended, there is nobody to open a log: without one, the console
    // hears why.
    if (unattended) SayOnConsole(UnattendedExitText(result));
    return result.exitCode;
}
