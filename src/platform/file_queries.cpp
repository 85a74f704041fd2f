#include "platform/file_queries.h"

bool PathExists(IFileSystem& fs, const std::wstring& path) { return fs.FindsAny(path); }

std::int32_t CountSheafFiles(IFileSystem& fs, const std::wstring& folder) {
    return static_cast<std::int32_t>(fs.FindEntries(folder + L"\\*.sheaf").size());
}
