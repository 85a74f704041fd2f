#include "platform/file_queries.h"

bool PathExists(IFileSystem& fs, const std::wstring& path) { return fs.FindsAny(path); }
