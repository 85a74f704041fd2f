/*
 * Keeps files and folders as nodes of one map keyed by the case-folded full path, so spellings
 * that differ only in case reach the same node. Searches, file creation and replacement consult
 * the sets of paths marked to fail, while AddFolder and AddFile ignore them and create missing
 * parents. Writing file bytes advances one shared clock, and searches report the stamp, so a test
 * can tell a rewritten file from an untouched one.
 */
#include "platform/fake/fake_file_system.h"

FakeFileSystem::FakeFileSystem() { AddFolder(L"C:"); }

// "C:\Plans\a.txt" gives "C:\Plans", and "C:" gives an empty string, which is what ends the
// recursion in AddFolder.
std::wstring FakeFileSystem::ParentOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring FakeFileSystem::NameOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

namespace {

// Iterative wildcard match with backtracking on the last star.
bool MatchesWildcards(const std::wstring& name, const std::wstring& pattern) {
    // star is the place of the last star in the pattern, and mark is where in the name the text
    // after that star is currently being tried.
    std::size_t n = 0, p = 0, star = std::wstring::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == L'?' || fake::FoldCase(pattern[p]) == fake::FoldCase(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            mark = n;
        } else if (star != std::wstring::npos) {
            // On a mismatch the last star takes one more character and the rest is retried: for
            // "abcb" and "*b" the match at the first b leaves "cb" over, so mark moves on until
            // the final b fits.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesPattern(const std::wstring& name, const std::wstring& pattern) {
    // As the platform's file search does, a name without an extension also
    // matches as if it ended in ".": "*.*" finds "readme" and "Plans".
    if (MatchesWildcards(name, pattern)) return true;
    return name.find(L'.') == std::wstring::npos && MatchesWildcards(name + L".", pattern);
}

std::vector<FileEntry> FakeFileSystem::FindEntries(const std::wstring& pattern) {
    ++searchCount;
    std::vector<FileEntry> found;
    const std::wstring folder = ParentOf(pattern);
    const std::wstring namePattern = NameOf(pattern);
    // Checked before the exact lookup too, so a marked folder hides even a file asked for by its
    // full name.
    if (unsearchable_.count(fake::Folded(folder))) return found;
    if (namePattern.find_first_of(L"*?") == std::wstring::npos) {
        auto it = nodes_.find(fake::Folded(pattern));
        if (it != nodes_.end())
            found.push_back({NameOf(it->second.path), it->second.isFolder, it->second.written});
        return found;
    }
    // The closing backslash keeps "C:\Plans2" out of a search in "C:\Plans".
    const std::wstring prefix = fake::Folded(folder) + L"\\";
    for (const auto& [key, node] : nodes_) {
        if (key.compare(0, prefix.size(), prefix) != 0) continue;
        // A further backslash means the node lies deeper than the folder's direct children.
        if (key.find(L'\\', prefix.size()) != std::wstring::npos) continue;
        const std::wstring name = NameOf(node.path);
        if (MatchesPattern(name, namePattern)) found.push_back({name, node.isFolder, node.written});
    }
    return found;
}

bool FakeFileSystem::FindsAny(const std::wstring& pattern) { return !FindEntries(pattern).empty(); }

bool FakeFileSystem::CanSearchIn(const std::wstring& folder) {
    return IsFolder(folder) && !unsearchable_.count(fake::Folded(folder));
}

bool FakeFileSystem::MakeDirectory(const std::wstring& path) {
    const std::wstring key = fake::Folded(path);
    // An existing file or folder of that name makes this fail, and just one level is created: the
    // parent must already be there.
    if (nodes_.count(key) || !IsFolder(ParentOf(path))) return false;
    nodes_[key] = Node{path, true, {}};
    return true;
}

bool FakeFileSystem::RemoveFile(const std::wstring& path) {
    auto it = nodes_.find(fake::Folded(path));
    if (it == nodes_.end() || it->second.isFolder) return false;
    nodes_.erase(it);
    return true;
}

bool FakeFileSystem::CreateNewFile(const std::wstring& path) {
    const std::wstring key = fake::Folded(path);
    // Never overwrites: a path already taken, even by a folder, is refused.
    if (nodes_.count(key) || unwritable_.count(key) || !IsFolder(ParentOf(path))) return false;
    nodes_[key] = Node{path, false, {}, ++writeClock_};
    return true;
}

std::optional<std::string> FakeFileSystem::ReadFileBytes(const std::wstring& path,
                                                         std::size_t maxBytes) {
    auto it = nodes_.find(fake::Folded(path));
    // A file of exactly maxBytes is still read; a larger one yields nothing rather than a
    // shortened text.
    if (it == nodes_.end() || it->second.isFolder || it->second.bytes.size() > maxBytes)
        return std::nullopt;
    return it->second.bytes;
}

bool FakeFileSystem::ReplaceFileWith(const std::wstring& path, const std::string& bytes) {
    if (unwritable_.count(fake::Folded(path)) || !IsFolder(ParentOf(path))) return false;
    auto it = nodes_.find(fake::Folded(path));
    if (it != nodes_.end() && it->second.isFolder) return false;
    // Creates the file when it is missing; otherwise the whole node is replaced, so its spelling
    // becomes the one given here.
    nodes_[fake::Folded(path)] = Node{path, false, bytes, ++writeClock_};
    return true;
}

void FakeFileSystem::AddFolder(const std::wstring& path) {
    const std::wstring parent = ParentOf(path);
    if (!parent.empty() && !nodes_.count(fake::Folded(parent))) AddFolder(parent);
    // Adding a folder again keeps its contents, because children are separate nodes found by their
    // path prefix.
    nodes_[fake::Folded(path)] = Node{path, true, {}};
}

void FakeFileSystem::AddFile(const std::wstring& path, const std::string& bytes) {
    const std::wstring parent = ParentOf(path);
    if (!parent.empty() && !nodes_.count(fake::Folded(parent))) AddFolder(parent);
    nodes_[fake::Folded(path)] = Node{path, false, bytes, ++writeClock_};
}

bool FakeFileSystem::AppendToFile(const std::wstring& path, std::string_view bytes) {
    auto it = nodes_.find(fake::Folded(path));
    if (it == nodes_.end() || it->second.isFolder) return false;
    it->second.bytes += bytes;
    // The stamp moves on here as well, so an append shows up as a new write time.
    it->second.written = ++writeClock_;
    return true;
}

bool FakeFileSystem::Exists(const std::wstring& path) const {
    return nodes_.count(fake::Folded(path)) != 0;
}

bool FakeFileSystem::IsFolder(const std::wstring& path) const {
    auto it = nodes_.find(fake::Folded(path));
    return it != nodes_.end() && it->second.isFolder;
}

std::optional<std::string> FakeFileSystem::Contents(const std::wstring& path) const {
    auto it = nodes_.find(fake::Folded(path));
    if (it == nodes_.end() || it->second.isFolder) return std::nullopt;
    return it->second.bytes;
}
