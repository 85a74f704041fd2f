#pragma once

#include "platform/network_enumeration.h"

class Win32NetworkEnumeration : public INetworkEnumeration {
  public:
    // One request into a buffer of this many bytes (100 times 16 KiB).
    static constexpr unsigned long kBufferBytes = 100 * 16384;

    NetworkListing ListResources(std::uint32_t scope, const NetworkResource* parent) override;
};
