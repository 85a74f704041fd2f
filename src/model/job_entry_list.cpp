/*
 * SetAt treats an index past the end as a request to grow the list, while At and RemoveAt raise
 * CInvalidArgumentError for it. Growing or removing can move entries, so a reference from At must
 * not be held across such calls.
 */
#include "model/job_entry_list.h"

#include "model/record_errors.h"

std::size_t CJobEntryList::Append(const CBatchPrintProp& entry) {
    entries_.push_back(entry);
    return entries_.size() - 1;
}

void CJobEntryList::SetAt(std::size_t index, const CBatchPrintProp& entry) {
    if (index < entries_.size()) {
        CopyAllFrom(entries_[index], entry);
        return;
    }
    // The copy and the room for it are had before the list grows; growing
    // and moving in then cannot fail.
    CBatchPrintProp copy(entry);
    // With 2 entries and index 5, this makes room for 6, puts defaults at 2 to 4 and the copy at
    // 5. The entry may belong to this list, hence the copy before reserve moves it.
    entries_.reserve(index + 1);
    entries_.resize(index);
    entries_.push_back(std::move(copy));
}

CBatchPrintProp& CJobEntryList::At(std::size_t index) {
    if (index >= entries_.size()) throw CInvalidArgumentError("job entry index out of range");
    return entries_[index];
}

const CBatchPrintProp& CJobEntryList::At(std::size_t index) const {
    if (index >= entries_.size()) throw CInvalidArgumentError("job entry index out of range");
    return entries_[index];
}

void CJobEntryList::RemoveAt(std::size_t index) {
    if (index >= entries_.size()) throw CInvalidArgumentError("job entry index out of range");
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

void CJobEntryList::RemoveAll() { entries_.clear(); }
