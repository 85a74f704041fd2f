// The order in which names are listed, as the platform defines it.
#pragma once

#include <string>

class INameOrdering {
  public:
    virtual ~INameOrdering() = default;
    // Whether the platform offers its natural order (version 5.1 or later).
    virtual bool NaturalOrderAvailable() = 0;
    // Negative, zero or positive as a sorts before, with or after b.
    // Natural order: case-insensitive, runs of digits compared by value.
    virtual int CompareNaturally(const std::wstring& a, const std::wstring& b) = 0;
    // Plain case-insensitive order.
    virtual int CompareIgnoringCase(const std::wstring& a, const std::wstring& b) = 0;
};
