// The names and folders of the job's entries, for telling at once whether a
// candidate would duplicate one: a job of thousands of entries is checked
// without comparing with each of them. Names and folders are compared
// ignoring case, as paths are everywhere (SameIgnoringCase).
//
// An open-addressed table of hashes and counts, with the texts kept apart:
// a lookup reads one small slot and touches a text only when its hash
// matches, so the check costs the same for a job of ten thousand entries as
// for one of ten (a table of linked nodes would reach into memory scattered
// across the whole job).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/job_entry_list.h"

class CJobEntryIndex {
  public:
    // Forgets everything and indexes every named entry of entries.
    void Rebuild(const CJobEntryList& entries);
    void Add(const std::wstring& name, const std::wstring& folder);
    // Forgets one entry of this name and folder (others like it stay).
    void Remove(const std::wstring& name, const std::wstring& folder);
    bool Contains(const std::wstring& name, const std::wstring& folder) const;
    // Makes room for count entries in all.
    void Reserve(std::size_t count);
    // The number of entries indexed, named or not.
    std::size_t entryCount() const { return entryCount_; }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    // A slot is empty (key kEmpty), holds a key (count > 0: the entries with
    // it, as a loaded job may repeat one) or held one that was removed
    // (count 0): its text is gone, its place in keys_ is taken again.
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t key = kEmpty;  // index into keys_
        std::uint32_t count = 0;
    };

    static std::wstring Key(const std::wstring& name, const std::wstring& folder);
    // The slot that holds key, else npos.
    std::size_t Find(const std::wstring& key, std::size_t hash) const;
    // Makes the table large enough for distinct more keys, dropping removed
    // slots and texts.
    void Grow(std::size_t distinct);

    std::vector<Slot> slots_;         // a power of two in size, or empty
    std::vector<std::wstring> keys_;  // texts of the keys, by the slots' key
    std::size_t usedSlots_ = 0;       // slots that are not empty
    std::size_t liveKeys_ = 0;
    std::size_t entryCount_ = 0;
};
