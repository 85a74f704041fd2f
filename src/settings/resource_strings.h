#pragma once

#include <string>

// Strings of the current resource module; a missing string gives "".
class IResourceStrings {
  public:
    virtual ~IResourceStrings() = default;
    virtual std::wstring ResourceString(unsigned id) = 0;
};
