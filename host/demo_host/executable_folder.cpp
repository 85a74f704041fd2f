/*
 * Cuts the file name off the running program's path; a path that fills the buffer counts as a
 * failure.
 */
#include "executable_folder.h"

#include <windows.h>

std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    const std::wstring text(path, n);
    const std::size_t slash = text.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : text.substr(0, slash);
}
