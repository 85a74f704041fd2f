#include "wizard/job_entry_index.h"

#include <utility>

#include "contract/ordinal_case.h"

namespace {

constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
constexpr std::size_t kSmallestTable = 16;

}  // namespace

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

std::size_t CJobEntryIndex::Find(const std::wstring& key, std::size_t hash) const {
    if (slots_.empty()) return kNotFound;
    const std::size_t mask = slots_.size() - 1;
    // The table never fills up, so the probe ends at an empty slot.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.key == kEmpty) return kNotFound;
        if (slot.count > 0 && slot.hash == hash && SameIgnoringCase(keys_[slot.key], key))
            return at;
    }
}

void CJobEntryIndex::Grow(std::size_t distinct) {
    // At most three quarters of the slots in use, removed ones included.
    std::size_t size = kSmallestTable;
    while (size / 4 * 3 < liveKeys_ + distinct) size *= 2;

    std::vector<Slot> slots(size);
    std::vector<std::wstring> keys;
    keys.reserve(liveKeys_ + distinct);
    const std::size_t mask = size - 1;
    for (const Slot& slot : slots_) {
        if (slot.count == 0) continue;
        std::size_t at = slot.hash & mask;
        while (slots[at].key != kEmpty) at = (at + 1) & mask;
        slots[at] = Slot{slot.hash, static_cast<std::uint32_t>(keys.size()), slot.count};
        keys.push_back(std::move(keys_[slot.key]));
    }
    slots_ = std::move(slots);
    keys_ = std::move(keys);
    usedSlots_ = liveKeys_;
}

void CJobEntryIndex::Reserve(std::size_t count) {
    if (count > liveKeys_ && (slots_.empty() || slots_.size() / 4 * 3 < count))
        Grow(count - liveKeys_);
}

void CJobEntryIndex::Rebuild(const CJobEntryList& entries) {
    slots_.clear();
    keys_.clear();
    usedSlots_ = liveKeys_ = entryCount_ = 0;
    Reserve(entries.Size());
    for (const CBatchPrintProp& entry : entries) {
        if (entry.fileName == nullptr) {
            ++entryCount_;
            continue;
        }
        Add(entry.fileName, entry.folder ? entry.folder : L"");
    }
}

void CJobEntryIndex::Add(const std::wstring& name, const std::wstring& folder) {
    ++entryCount_;
    if (name.empty()) return;
    std::wstring key = Key(name, folder);
    const std::size_t hash = IgnoringCaseHash{}(key);
    const std::size_t found = Find(key, hash);
    if (found != kNotFound) {
        ++slots_[found].count;
        return;
    }
    if (slots_.empty() || (usedSlots_ + 1) > slots_.size() / 4 * 3) Grow(1);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    // A removed slot on the way is taken again, with its place for the text.
    while (slots_[at].count > 0) at = (at + 1) & mask;
    Slot& slot = slots_[at];
    if (slot.key == kEmpty) {
        keys_.push_back(std::move(key));
        slot.key = static_cast<std::uint32_t>(keys_.size() - 1);
        ++usedSlots_;
    } else {
        keys_[slot.key] = std::move(key);
    }
    slot.hash = hash;
    slot.count = 1;
    ++liveKeys_;
}

void CJobEntryIndex::Remove(const std::wstring& name, const std::wstring& folder) {
    if (entryCount_ > 0) --entryCount_;
    if (name.empty()) return;
    const std::wstring key = Key(name, folder);
    const std::size_t found = Find(key, IgnoringCaseHash{}(key));
    if (found == kNotFound) return;
    Slot& slot = slots_[found];
    if (--slot.count > 0) return;
    // The slot stays in use, so later probes go on past it.
    keys_[slot.key] = std::wstring();
    --liveKeys_;
}

bool CJobEntryIndex::Contains(const std::wstring& name, const std::wstring& folder) const {
    const std::wstring key = Key(name, folder);
    return Find(key, IgnoringCaseHash{}(key)) != kNotFound;
}
