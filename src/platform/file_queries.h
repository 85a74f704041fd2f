// Questions the module asks of the file system through file searches.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

// A file search for path finds a file or a folder.
bool PathExists(IFileSystem& fs, const std::wstring& path);
// The number of entries a search for folder + "\*.sheaf" returns.
std::int32_t CountSheafFiles(IFileSystem& fs, const std::wstring& folder);
