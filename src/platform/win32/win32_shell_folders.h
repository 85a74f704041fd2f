/*
 * Declares the stateless Win32 implementation of IShellFolders, where nullopt means no path was
 * found.
 */
#pragma once

#include "platform/shell_folders.h"

class Win32ShellFolders : public IShellFolders {
  public:
    std::optional<std::wstring> LocalAppDataFolder(bool create) override;
    std::optional<std::wstring> DesktopFolder() override;
    std::optional<std::wstring> DocumentsFolder() override;
};
