// The documents of a folder entry: the module counts them and the printing
// instance prints them, so both take them from here.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

// True when the text from the last "." to the end is ".sheaf" or ".sheafx",
// compared without regard to case.
bool IsSheafFile(const wchar_t* name);
inline bool IsSheafFile(const std::wstring& name) { return IsSheafFile(name.c_str()); }

// The Sheaf documents directly inside folder: its files (not folders) whose
// names pass IsSheafFile, in the order the search gives them. Empty when the
// folder cannot be searched.
std::vector<FileEntry> FolderDocuments(IFileSystem& fs, const std::wstring& folder);
