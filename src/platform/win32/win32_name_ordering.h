/*
 * Name comparison over the shell functions, natural or ignoring case, with no stored state.
 */
#pragma once

#include "platform/name_ordering.h"

class Win32NameOrdering : public INameOrdering {
  public:
    bool NaturalOrderAvailable() override;
    int CompareNaturally(const std::wstring& a, const std::wstring& b) override;
    int CompareIgnoringCase(const std::wstring& a, const std::wstring& b) override;
};
