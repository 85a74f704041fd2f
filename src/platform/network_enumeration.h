// Network resources, one level at a time, as the module relies on them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One network resource record: the four numbers and the four texts of the
// platform's record, each text possibly absent.
struct NetworkResource {
    std::uint32_t scope = 0;
    std::uint32_t type = 0;
    std::uint32_t displayType = 0;
    std::uint32_t usage = 0;
    std::optional<std::wstring> localName;
    std::optional<std::wstring> remoteName;
    std::optional<std::wstring> comment;
    std::optional<std::wstring> provider;

    bool operator==(const NetworkResource&) const = default;
};

// Enumeration scopes.
inline constexpr std::uint32_t kNetworkScopeGlobal = 2;   // below a given resource
inline constexpr std::uint32_t kNetworkScopeContext = 5;  // the network context
// Display types the model tells apart.
inline constexpr std::uint32_t kNetworkDisplayShare = 3;
inline constexpr std::uint32_t kNetworkDisplayRoot = 7;
// Error codes the platform gives.
inline constexpr std::uint32_t kNetworkNoMoreItems = 259;
inline constexpr std::uint32_t kNetworkNoNetwork = 1222;

struct NetworkListing {
    // 0 when the enumeration ran; otherwise the platform's error code
    // (opening failed, or the one request failed, no-more-items included).
    std::uint32_t error = 0;
    std::vector<NetworkResource> entries;
};

class INetworkEnumeration {
  public:
    virtual ~INetworkEnumeration() = default;
    // The resources of every type and usage below parent (parent null: at the
    // network context), read with one single request into one large buffer;
    // entries beyond what that request returns are not read.
    virtual NetworkListing ListResources(std::uint32_t scope, const NetworkResource* parent) = 0;
};
