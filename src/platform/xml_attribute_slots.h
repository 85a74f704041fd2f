// Matches an element's attributes, in the order the document gives them, to
// the table of names a reader asks for: the first attribute of each name
// fills its slot. Both XML document implementations read through it, so they
// agree on which attribute counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

class CXmlAttributeSlots {
  public:
    // Tables are short: at most this many names.
    static constexpr std::size_t kMaxNames = 256;

    CXmlAttributeSlots(std::span<const std::wstring_view> names, std::size_t valueCount)
        : names_(names), usable_(names.size() <= kMaxNames && valueCount >= names.size()) {}

    // False when the table is too long or there is no room for its values.
    bool usable() const { return usable_; }

    // The slot of an attribute whose name is the one `is` accepts, when the
    // table asks for that name and its slot is still empty; nullopt otherwise.
    // Attributes usually come in the table's order, so each name is first
    // looked for where the last one was found.
    template <typename IsName>
    std::optional<std::size_t> Slot(IsName is) {
        const std::size_t count = names_.size();
        std::size_t k = count;
        if (next_ < count && is(names_[next_])) {
            k = next_;
        } else {
            for (std::size_t i = 0; i < count; ++i)
                if (is(names_[i])) {
                    k = i;
                    break;
                }
        }
        if (k == count) return std::nullopt;
        next_ = k + 1;
        if (Filled(k)) return std::nullopt;
        return k;
    }

    // The slot's value was read.
    void Fill(std::size_t slot) { filled_[slot / 64] |= Bit(slot); }

    // The first name of the table no attribute filled; the table's length
    // when every one was.
    std::size_t FirstEmpty() const {
        for (std::size_t k = 0; k < names_.size(); ++k)
            if (!Filled(k)) return k;
        return names_.size();
    }

  private:
    static std::uint64_t Bit(std::size_t slot) { return std::uint64_t{1} << (slot % 64); }
    bool Filled(std::size_t slot) const { return (filled_[slot / 64] & Bit(slot)) != 0; }

    std::span<const std::wstring_view> names_;
    bool usable_;
    std::size_t next_ = 0;
    std::uint64_t filled_[kMaxNames / 64] = {};
};
