// An in-memory file system with Windows-style case-insensitive paths and the
// failures the module must survive.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/fake/fake_text.h"
#include "platform/file_system.h"

class FakeFileSystem : public IFileSystem {
  public:
    FakeFileSystem();

    std::vector<FileEntry> FindEntries(const std::wstring& pattern) override;
    bool FindsAny(const std::wstring& pattern) override;
    bool CanSearchIn(const std::wstring& folder) override;
    bool MakeDirectory(const std::wstring& path) override;
    bool RemoveFile(const std::wstring& path) override;
    bool CreateNewFile(const std::wstring& path) override;
    std::wstring TemporaryFolder() override { return temporaryFolder; }
    std::optional<std::string> ReadFileBytes(const std::wstring& path,
                                             std::size_t maxBytes) override;
    bool ReplaceFileWith(const std::wstring& path, const std::string& bytes) override;

    // Set-up: parent folders are created as needed.
    void AddFolder(const std::wstring& path);
    void AddFile(const std::wstring& path, const std::string& bytes = {});
    // Adds bytes to the end of a file that is there; false when there is none.
    bool AppendToFile(const std::wstring& path, std::string_view bytes);
    bool Exists(const std::wstring& path) const;
    bool IsFolder(const std::wstring& path) const;
    std::optional<std::string> Contents(const std::wstring& path) const;
    // A search inside this folder finds nothing.
    void FailSearchesIn(const std::wstring& folder) { unsearchable_.insert(fake::Folded(folder)); }
    // Writes to this path fail.
    void FailWritesTo(const std::wstring& path) { unwritable_.insert(fake::Folded(path)); }

    std::wstring temporaryFolder = L"C:\\Temp\\";
    int searchCount = 0;

  private:
    struct Node {
        std::wstring path;  // as first given
        bool isFolder = false;
        std::string bytes;
        std::uint64_t written = 0;  // the write clock at its last write
    };
    static std::wstring ParentOf(const std::wstring& path);
    static std::wstring NameOf(const std::wstring& path);

    std::map<std::wstring, Node> nodes_;  // keyed by folded path
    std::set<std::wstring> unsearchable_;
    std::set<std::wstring> unwritable_;
    // Moves on at every write, so each write has a time of its own.
    std::uint64_t writeClock_ = 0;
};

// Whether name matches a file search pattern with * and ?, ignoring case.
bool MatchesPattern(const std::wstring& name, const std::wstring& pattern);
