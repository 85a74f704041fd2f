#include "jobfile/job_documents.h"

#include <cwchar>

#include "platform/file_queries.h"
#include "text/ordinal_case.h"

bool IsSheafFile(const wchar_t* name) {
    if (name == nullptr) return false;
    const wchar_t* dot = std::wcsrchr(name, L'.');
    if (dot == nullptr) return false;
    return SameIgnoringCase(dot, L".sheaf") || SameIgnoringCase(dot, L".sheafx");
}

std::int32_t CountSheafFiles(IFileSystem& fs, const std::wstring& folder) {
    // Every entry of the folder, so neither the search's own matching of
    // short names nor its idea of an extension decides what counts.
    std::int32_t count = 0;
    for (const FileEntry& entry : fs.FindEntries(folder + L"\\*"))
        if (!entry.isDirectory && IsSheafFile(entry.name)) ++count;
    return count;
}

std::wstring JoinEntryPath(const CBatchPrintProp& entry) {
    std::wstring path = entry.folder != nullptr ? entry.folder : L"";
    path += L'\\';
    if (entry.fileName != nullptr) path += entry.fileName;
    return path;
}

std::int32_t CountJobDocuments(const CJobEntryList& entries, IFileSystem& fs,
                               bool emptyFolderCountsOne) {
    std::int32_t total = 0;
    for (const CBatchPrintProp& entry : entries) {
        const std::wstring path = JoinEntryPath(entry);
        if (IsSheafFile(entry.fileName)) {
            if (PathExists(fs, path)) ++total;
        } else {
            std::int32_t inFolder = CountSheafFiles(fs, path);
            if (inFolder == 0 && emptyFolderCountsOne) inFolder = 1;
            total += inFolder;
        }
    }
    return total;
}
