/*
 * Implements searching, creating, deleting, reading and replacing files over Win32 calls, with no
 * data members to share between calls. Failure shows only as false, an empty result or nullopt;
 * the Win32 error code is not passed on.
 */
#pragma once

#include "platform/file_system.h"

class Win32FileSystem : public IFileSystem {
  public:
    std::vector<FileEntry> FindEntries(const std::wstring& pattern) override;
    bool FindsAny(const std::wstring& pattern) override;
    bool CanSearchIn(const std::wstring& folder) override;
    bool MakeDirectory(const std::wstring& path) override;
    bool RemoveFile(const std::wstring& path) override;
    bool CreateNewFile(const std::wstring& path) override;
    std::wstring TemporaryFolder() override;
    std::optional<std::string> ReadFileBytes(const std::wstring& path,
                                             std::size_t maxBytes) override;
    bool ReplaceFileWith(const std::wstring& path, const std::string& bytes) override;
};
