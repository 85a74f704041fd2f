// The two exceptions the records and the job entry list raise. Nothing else in
// the module throws; every export contains both.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>

// A string block could not be allocated (the COM code E_OUTOFMEMORY).
class COutOfMemoryError : public std::bad_alloc {
  public:
    static constexpr std::uint32_t kHResult = 0x8007000E;
    const char* what() const noexcept override { return "out of memory (0x8007000E)"; }
};

// An index outside the job entry list.
class CInvalidArgumentError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};
