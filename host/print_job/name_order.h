// The order in which the documents of a folder are printed: natural name
// order, as the platform's file views sort (a2 before a10).
#pragma once

#include <string>

class INameOrder {
  public:
    virtual ~INameOrder() = default;
    // Negative, zero or positive as a sorts before, with or after b.
    virtual int Compare(const std::wstring& a, const std::wstring& b) = 0;
};

// Natural order without the platform: runs of digits compare by value,
// everything else by character with ASCII letters folded.
class CPlainNameOrder : public INameOrder {
  public:
    int Compare(const std::wstring& a, const std::wstring& b) override;
};
