#include "contract/folder_documents.h"

#include <cwchar>

#include "contract/ordinal_case.h"

bool IsSheafFile(const wchar_t* name) {
    if (name == nullptr) return false;
    const wchar_t* dot = std::wcsrchr(name, L'.');
    if (dot == nullptr) return false;
    return SameIgnoringCase(dot, L".sheaf") || SameIgnoringCase(dot, L".sheafx");
}

std::vector<FileEntry> FolderDocuments(IFileSystem& fs, const std::wstring& folder) {
    // Every entry of the folder, so neither the search's own matching of
    // short names nor its idea of an extension decides what counts.
    std::vector<FileEntry> documents;
    for (FileEntry& entry : fs.FindEntries(folder + L"\\*"))
        if (!entry.isDirectory && IsSheafFile(entry.name)) documents.push_back(std::move(entry));
    return documents;
}
