// Holds output files open until it is ended: the output files test starts
// it and terminates it, as the host's Cancel Batch Print ends a printing
// instance, to see that the system removes what was not moved into place.
// It makes <folder>\claim and <folder>\~aside, writes into the latter, then
// makes <folder>\ready (an ordinary file) and waits (at most 60 s).
#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32/win32_output_files.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 1;
    const std::wstring folder = argv[1];
    Win32OutputFiles files;
    const std::unique_ptr<IOutputFile> claim = files.CreateNew(folder + L"\\claim");
    const std::unique_ptr<IOutputFile> aside = files.CreateNew(folder + L"\\~aside");
    if (!claim || !aside || !aside->Write(std::string(200000, 'x'))) return 2;
    const HANDLE ready = ::CreateFileW((folder + L"\\ready").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 3;
    ::CloseHandle(ready);
    ::Sleep(60000);
    return 4;
}
