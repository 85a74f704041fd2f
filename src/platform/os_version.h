// What the module asks of the operating system's version.
#pragma once

#include <cstdint>

class IOsVersion {
  public:
    virtual ~IOsVersion() = default;
    // The platform identifier (1 for the Windows 95 family, 2 for NT).
    virtual std::uint32_t PlatformId() = 0;
    // Whether the major version is at least major.
    virtual bool MajorVersionAtLeast(std::uint32_t major) = 0;
};
