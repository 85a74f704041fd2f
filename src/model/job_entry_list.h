// The ordered job entries of one job, indexed from 0.
#pragma once

#include <cstddef>
#include <vector>

#include "model/print_properties.h"

class CJobEntryList {
  public:
    // Appends a copy and returns its index.
    std::size_t Append(const CBatchPrintProp& entry);
    // Stores a copy at index, growing the list with default entries first.
    // All or nothing: when the copy cannot be made the list is unchanged.
    void SetAt(std::size_t index, const CBatchPrintProp& entry);
    // Raise CInvalidArgumentError for an index outside the list.
    CBatchPrintProp& At(std::size_t index);
    const CBatchPrintProp& At(std::size_t index) const;
    void RemoveAt(std::size_t index);
    void RemoveAll();
    // Exchanges the entries of two lists, so a job read aside replaces this
    // one only once it is complete.
    void Swap(CJobEntryList& other) noexcept { entries_.swap(other.entries_); }

    // Makes room for count entries in all, so that appending many does not
    // move the entries again and again.
    void Reserve(std::size_t count) { entries_.reserve(count); }
    std::size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<CBatchPrintProp> entries_;
};
