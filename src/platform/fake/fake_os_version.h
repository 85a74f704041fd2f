/*
 * Answers platform id and major version checks from settable fields, counting the version checks
 * but not the id reads.
 */
#pragma once

#include "platform/os_version.h"

class FakeOsVersion : public IOsVersion {
  public:
    std::uint32_t PlatformId() override { return platformId; }
    bool MajorVersionAtLeast(std::uint32_t major) override {
        ++queries;
        return majorVersion >= major;
    }
    std::uint32_t platformId = 2;
    std::uint32_t majorVersion = 10;
    int queries = 0;
};
