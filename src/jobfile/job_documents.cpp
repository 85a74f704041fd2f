/*
 * Tells document entries from folder entries by file name alone; a document is checked on disk, a
 * folder is searched through CountSheafFiles.
 */
#include "jobfile/job_documents.h"

#include "platform/file_queries.h"

std::int32_t CountSheafFiles(IFileSystem& fs, const std::wstring& folder) {
    return static_cast<std::int32_t>(FolderDocuments(fs, folder).size());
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
            // Zero also covers a folder that cannot be searched. One existing document, one
            // missing, a folder of three and an empty one give 4, or 5 with the flag.
            if (inFolder == 0 && emptyFolderCountsOne) inFolder = 1;
            total += inFolder;
        }
    }
    return total;
}
