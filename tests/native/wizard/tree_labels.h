// The folder tree's labels as the en-US resource module has them, for tests
// of the tree without a resource module; a test may change them.
#pragma once

#include <map>
#include <string>

#include "settings/resource_ids.h"
#include "settings/resource_strings.h"

class TreeLabels : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned id) override {
        auto it = texts.find(id);
        return it == texts.end() ? std::wstring() : it->second;
    }
    std::map<unsigned, std::wstring> texts{{IDS_TREE_DESKTOP, L"Desktop"},
                                           {IDS_TREE_DOCUMENTS, L"Documents"},
                                           {IDS_TREE_COMPUTER, L"Computer"},
                                           {IDS_TREE_NETWORK, L"Network"}};
};
