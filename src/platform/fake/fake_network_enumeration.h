// A network as a test sets it up: the level below each resource (keyed by its
// remote name) and at the network context, or an error for either.
#pragma once

#include <map>
#include <vector>

#include "platform/fake/fake_text.h"
#include "platform/network_enumeration.h"

class FakeNetworkEnumeration : public INetworkEnumeration {
  public:
    NetworkListing ListResources(std::uint32_t scope, const NetworkResource* parent) override {
        requests.push_back(
            {scope, parent ? std::optional<NetworkResource>(*parent) : std::nullopt});
        const std::wstring key = parent ? fake::Folded(parent->remoteName.value_or(L"")) : L"";
        auto it = levels.find(parent ? L"@" + key : std::wstring());
        if (it == levels.end()) return {kNetworkNoMoreItems, {}};
        return it->second;
    }

    // The level at the network context.
    void SetContext(NetworkListing listing) { levels[std::wstring()] = std::move(listing); }
    // The level below the resource with this remote name.
    void SetBelow(const std::wstring& remoteName, NetworkListing listing) {
        levels[L"@" + fake::Folded(remoteName)] = std::move(listing);
    }

    struct Request {
        std::uint32_t scope;
        std::optional<NetworkResource> parent;
    };
    std::vector<Request> requests;

  private:
    std::map<std::wstring, NetworkListing> levels;
};

// A resource record with the given display type and texts.
inline NetworkResource MakeNetworkResource(std::uint32_t displayType,
                                           std::optional<std::wstring> remoteName,
                                           std::optional<std::wstring> comment = std::nullopt) {
    NetworkResource resource;
    resource.scope = kNetworkScopeGlobal;
    resource.type = 1;
    resource.displayType = displayType;
    resource.usage = 2;
    resource.remoteName = std::move(remoteName);
    resource.comment = std::move(comment);
    resource.provider = L"Sheaf Network";
    return resource;
}
