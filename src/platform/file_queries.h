// Questions the module asks of the file system through file searches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_system.h"

// A file search for path finds a file or a folder.
bool PathExists(IFileSystem& fs, const std::wstring& path);

// When the file at path was last written, as a file search reports it;
// nullopt when the search finds nothing there.
std::optional<std::uint64_t> LastWriteTimeOf(IFileSystem& fs, const std::wstring& path);
