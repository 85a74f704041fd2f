// Drive types as a test sets them; a root not set has no root directory.
#pragma once

#include <map>
#include <vector>

#include "platform/drive_types.h"
#include "platform/fake/fake_text.h"

class FakeDriveTypes : public IDriveTypes {
  public:
    std::uint32_t DriveType(const std::wstring& root) override {
        asked.push_back(root);
        auto it = types.find(fake::Folded(root));
        return it == types.end() ? kDriveNoRootDirectory : it->second;
    }
    // Sets the type of a drive by its name ("C:").
    void Set(const std::wstring& drive, std::uint32_t type) {
        types[fake::Folded(drive) + L"\\"] = type;
    }

    std::map<std::wstring, std::uint32_t> types;  // keyed by folded root
    std::vector<std::wstring> asked;              // every root asked, in order
};
