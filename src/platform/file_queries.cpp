/*
 * Answers both queries by passing path on as a search pattern, wildcards included.
 */
#include "platform/file_queries.h"

bool PathExists(IFileSystem& fs, const std::wstring& path) { return fs.FindsAny(path); }

std::optional<std::uint64_t> LastWriteTimeOf(IFileSystem& fs, const std::wstring& path) {
    const std::vector<FileEntry> found = fs.FindEntries(path);
    if (found.empty()) return std::nullopt;
    // Of several matches, the first in search order counts.
    return found.front().lastWriteTime;
}
