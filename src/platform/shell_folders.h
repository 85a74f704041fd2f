// The user's special folders, as the module relies on them.
#pragma once

#include <optional>
#include <string>

class IShellFolders {
  public:
    virtual ~IShellFolders() = default;
    // The user's local application data folder, created first when create is
    // true; none when the platform cannot give it.
    virtual std::optional<std::wstring> LocalAppDataFolder(bool create) = 0;
    // The user's Desktop folder and Documents folder (never created); none on
    // failure.
    virtual std::optional<std::wstring> DesktopFolder() = 0;
    virtual std::optional<std::wstring> DocumentsFolder() = 0;
};
