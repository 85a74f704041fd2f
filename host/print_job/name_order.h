// The order in which the documents of a folder are printed: natural name
// order, as the platform's file views sort (a2 before a10); and whether two
// paths are the same to the file system.
#pragma once

#include <string>

class INameOrder {
  public:
    virtual ~INameOrder() = default;
    // Negative, zero or positive as a sorts before, with or after b.
    virtual int Compare(const std::wstring& a, const std::wstring& b) = 0;
    // Whether a and b name the same file by their text: equal code unit by
    // code unit once the case of letters is set aside.
    virtual bool SameName(const std::wstring& a, const std::wstring& b) = 0;
};

// Natural order without the platform: runs of digits compare by value,
// everything else by character with ASCII letters folded.
class CPlainNameOrder : public INameOrder {
  public:
    int Compare(const std::wstring& a, const std::wstring& b) override;
    // Letters folded by the C library's case mapping, one code unit at a time.
    bool SameName(const std::wstring& a, const std::wstring& b) override;
};
