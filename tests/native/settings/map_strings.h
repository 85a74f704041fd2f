// Resource strings from a map the test fills; an id it has not set reads as
// empty, as a string missing from a resource module does.
#pragma once

#include <map>
#include <string>

#include "settings/resource_strings.h"

namespace nativetest {

class MapStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned id) override {
        auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
    std::map<unsigned, std::wstring> texts;
};

}  // namespace nativetest
