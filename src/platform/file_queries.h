// Questions the module asks of the file system through file searches.
#pragma once

#include <string>

#include "platform/file_system.h"

// A file search for path finds a file or a folder.
bool PathExists(IFileSystem& fs, const std::wstring& path);
