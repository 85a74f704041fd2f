#pragma once

#include <optional>
#include <string>

class IUniqueIds {
  public:
    virtual ~IUniqueIds() = default;
    // A new universally unique identifier in its 36-character text form; none
    // when it cannot be made or is unique only on this computer.
    virtual std::optional<std::wstring> CreateUniqueIdText() = 0;
};
