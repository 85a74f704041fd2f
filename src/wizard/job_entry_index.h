// The names and folders of the job's entries, for telling at once whether a
// candidate would duplicate one: a job of thousands of entries is checked
// without comparing with each of them. Names and folders are compared
// ignoring case, as paths are everywhere (SameIgnoringCase).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "model/job_entry_list.h"
#include "text/ordinal_case.h"

class CJobEntryIndex {
  public:
    // Forgets everything and indexes every named entry of entries.
    void Rebuild(const CJobEntryList& entries);
    void Add(const std::wstring& name, const std::wstring& folder);
    // Forgets one entry of this name and folder (others like it stay).
    void Remove(const std::wstring& name, const std::wstring& folder);
    bool Contains(const std::wstring& name, const std::wstring& folder) const;
    // Makes room for count entries in all.
    void Reserve(std::size_t count) { counts_.reserve(count); }
    // The number of entries indexed, named or not.
    std::size_t entryCount() const { return entryCount_; }

  private:
    static std::wstring Key(const std::wstring& name, const std::wstring& folder);

    // Key to the number of entries with it (a loaded job may repeat one).
    std::unordered_map<std::wstring, std::size_t, IgnoringCaseHash, IgnoringCaseEqual> counts_;
    std::size_t entryCount_ = 0;
};
