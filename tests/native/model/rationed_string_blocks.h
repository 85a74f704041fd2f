// Runs out of memory on purpose: while one lives, the model's string blocks
// come from an allocator that gives out a number of them, then fails every
// later request, and counts the blocks asked for. The allocator is the whole
// process's, so only one lives at a time.
#pragma once

#include <cstddef>
#include <new>

#include "model/print_properties.h"

namespace modeltest {

class RationedBlocks {
  public:
    // blocks: how many to give out; -1, all that are asked for.
    explicit RationedBlocks(int blocks) {
        left_ = blocks;
        asked_ = 0;
        SetStringBlockAllocatorForTesting(&Allocate);
    }
    ~RationedBlocks() {
        SetStringBlockAllocatorForTesting(nullptr);
        left_ = -1;
    }
    RationedBlocks(const RationedBlocks&) = delete;
    RationedBlocks& operator=(const RationedBlocks&) = delete;

    // The blocks asked for so far, given or refused.
    int asked() const { return asked_; }

  private:
    static wchar_t* Allocate(std::size_t characters) {
        ++asked_;
        if (left_ == 0) return nullptr;
        if (left_ > 0) --left_;
        // The model frees its blocks with delete[], as it does its own.
        return new (std::nothrow) wchar_t[characters];
    }

    static inline int left_ = -1;
    static inline int asked_ = 0;
};

}  // namespace modeltest
