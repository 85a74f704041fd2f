/*
 * Answers drive type queries through Win32 and holds no state.
 */
#pragma once

#include "platform/drive_types.h"

class Win32DriveTypes : public IDriveTypes {
  public:
    std::uint32_t DriveType(const std::wstring& root) override;
};
