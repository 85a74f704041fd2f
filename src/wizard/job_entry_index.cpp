#include "wizard/job_entry_index.h"

std::wstring CJobEntryIndex::Key(const std::wstring& name, const std::wstring& folder) {
    // A file name never holds a NUL, so the pair stays apart in one text,
    // and two keys are the same ignoring case exactly when both parts are.
    std::wstring key;
    key.reserve(name.size() + 1 + folder.size());
    key += name;
    key.push_back(L'\0');
    key += folder;
    return key;
}

void CJobEntryIndex::Rebuild(const CJobEntryList& entries) {
    counts_.clear();
    entryCount_ = 0;
    counts_.reserve(entries.Size());
    for (const CBatchPrintProp& entry : entries) {
        ++entryCount_;
        if (entry.fileName == nullptr) continue;
        ++counts_[Key(entry.fileName, entry.folder ? entry.folder : L"")];
    }
}

void CJobEntryIndex::Add(const std::wstring& name, const std::wstring& folder) {
    ++entryCount_;
    if (name.empty()) return;
    ++counts_[Key(name, folder)];
}

void CJobEntryIndex::Remove(const std::wstring& name, const std::wstring& folder) {
    if (entryCount_ > 0) --entryCount_;
    if (name.empty()) return;
    const auto found = counts_.find(Key(name, folder));
    if (found == counts_.end()) return;
    if (--found->second == 0) counts_.erase(found);
}

bool CJobEntryIndex::Contains(const std::wstring& name, const std::wstring& folder) const {
    return counts_.contains(Key(name, folder));
}
