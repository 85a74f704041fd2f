// Tells the installer and the uninstaller whether a program of the product
// runs from the install folder: under Wine files in use are never locked, so
// replacing or removing them would not fail but would break a running
// print. Lists the processes whose image lies inside the folder, one per
// line, and exits 0 when there are none, 1 when there are some, 2 when the
// folder is missing from the command line or the process list cannot be
// read.
//
//   SheafInstallCheck.exe <folder>
#include <windows.h>
// after windows.h, which it needs
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "platform/win32/unique_handles.h"

namespace {

// A snapshot that failed is INVALID_HANDLE_VALUE, not null.
struct SnapshotTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
using UniqueSnapshot = UniqueHandle<HANDLE, SnapshotTraits>;

std::wstring WithoutTrailingSeparators(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// Whether path lies inside folder (folder\…), ignoring case as the file
// system does.
bool IsInside(const std::wstring& path, const std::wstring& folder) {
    if (path.size() <= folder.size() || path[folder.size()] != L'\\') return false;
    return ::CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                  static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

std::wstring ImageOf(DWORD processId) {
    const UniqueKernelHandle process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    if (!::QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
    return std::wstring(path, size);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 || argv[1][0] == L'\0') {
        std::fputs("usage: SheafInstallCheck <install folder>\n", stderr);
        return 2;
    }
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = ::GetFullPathNameW(argv[1], MAX_PATH * 2, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 2) return 2;
    const std::wstring folder = WithoutTrailingSeparators(full);

    const UniqueSnapshot snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return 2;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    if (!::Process32FirstW(snapshot.get(), &entry)) return 2;
    const DWORD self = ::GetCurrentProcessId();
    bool found = false;
    do {
        if (entry.th32ProcessID == self) continue;
        const std::wstring image = ImageOf(entry.th32ProcessID);
        if (!image.empty() && IsInside(image, folder)) {
            std::fwprintf(stdout, L"%ls\n", image.c_str());
            found = true;
        }
    } while (::Process32NextW(snapshot.get(), &entry));
    return found ? 1 : 0;
}
