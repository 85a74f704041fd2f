// Special folders as a test sets them; an unset folder is unavailable.
#pragma once

#include <vector>

#include "platform/shell_folders.h"

class FakeShellFolders : public IShellFolders {
  public:
    std::optional<std::wstring> LocalAppDataFolder(bool create) override {
        localAppDataRequests.push_back(create);
        return localAppData;
    }
    std::optional<std::wstring> DesktopFolder() override { return desktop; }
    std::optional<std::wstring> DocumentsFolder() override { return documents; }

    std::optional<std::wstring> localAppData;
    std::optional<std::wstring> desktop;
    std::optional<std::wstring> documents;
    // The create flag of every request for the local application data folder.
    std::vector<bool> localAppDataRequests;
};
