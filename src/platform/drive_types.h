// Drive types, as the module relies on them.
#pragma once

#include <cstdint>
#include <string>

// The platform's drive type codes.
enum DriveTypeCode : std::uint32_t {
    kDriveUnknown = 0,
    kDriveNoRootDirectory = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

class IDriveTypes {
  public:
    virtual ~IDriveTypes() = default;
    // The type code of the drive whose root is given ("C:\"). The value comes
    // from the platform as it is: callers check its range.
    virtual std::uint32_t DriveType(const std::wstring& root) = 0;
};
