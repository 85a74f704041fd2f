// Files and folders, as the module relies on them. Paths are Windows paths;
// implementations compare them without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct FileEntry {
    std::wstring name;
    bool isDirectory = false;
    // When the entry was last written, in the platform's own units (100
    // nanoseconds on Windows); 0 when the search does not tell.
    std::uint64_t lastWriteTime = 0;
};

class IFileSystem {
  public:
    virtual ~IFileSystem() = default;

    // The entries a file search for pattern returns (wildcards * and ? in the
    // last component, "." and ".." included where the folder has them), in the
    // order the search gives them. Empty when the search finds nothing or
    // cannot run.
    virtual std::vector<FileEntry> FindEntries(const std::wstring& pattern) = 0;
    // Whether a file search for pattern returns at least one entry.
    virtual bool FindsAny(const std::wstring& pattern) = 0;
    // Whether a search inside folder can run: the folder exists and its
    // entries may be listed (an empty folder can be searched). A search that
    // finds nothing cannot tell an empty folder from one it may not list;
    // without a way to ask, a folder that exists counts as searchable.
    virtual bool CanSearchIn(const std::wstring& folder) { return FindsAny(folder); }

    // Creates one folder level; false when it cannot (also when it exists).
    virtual bool MakeDirectory(const std::wstring& path) = 0;
    virtual bool RemoveFile(const std::wstring& path) = 0;
    // Creates an empty file at path; false when anything of that name exists
    // already (nothing is then touched) or the file cannot be made.
    virtual bool CreateNewFile(const std::wstring& path) = 0;
    // The temporary folder, ending in a backslash; empty when unavailable.
    virtual std::wstring TemporaryFolder() = 0;

    // Reads a whole file; nullopt when it cannot be read or is larger than
    // maxBytes.
    virtual std::optional<std::string> ReadFileBytes(const std::wstring& path,
                                                     std::size_t maxBytes) = 0;
    // Writes bytes to a new file beside path and, once it is complete,
    // replaces path with it in one step. The old file is untouched on failure.
    virtual bool ReplaceFileWith(const std::wstring& path, const std::string& bytes) = 0;
};
