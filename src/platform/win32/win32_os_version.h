/*
 * Operating system version queries over Win32, without caching the answers.
 */
#pragma once

#include "platform/os_version.h"

class Win32OsVersion : public IOsVersion {
  public:
    std::uint32_t PlatformId() override;
    bool MajorVersionAtLeast(std::uint32_t major) override;
};
