/*
 * Walks from the current user's registry root down to the printing key, opening one level at a
 * time with the handle of the level above. CSystemVersion picks where the walk starts and
 * ProductKeyName gives the product's level. An early failure returns its error before the caller's
 * holder is touched; only the last step puts a key into it.
 */
#include "settings/printing_key.h"

bool CSystemVersion::IsVistaOrLater() {
    // The optional tells "not asked yet" from a kept "no", so a negative answer is not asked for
    // again either.
    if (!vistaOrLater_) {
        bool later = false;
        for (std::uint32_t major : {6u, 7u, 8u, 9u}) {
            if (os_.MajorVersionAtLeast(major)) {
                later = true;
                break;
            }
        }
        vistaOrLater_ = later;
    }
    return *vistaOrLater_;
}

// "Vantrel Studio" gives "Studio"; a name without the prefix, trailing space included, comes back
// unchanged.
std::wstring ProductKeyName(const std::wstring& productName) {
    const std::wstring prefix = kMakerPrefix;
    if (productName.compare(0, prefix.size(), prefix) == 0)
        return productName.substr(prefix.size());
    return productName;
}

namespace {

// Create with write access, else open read-only; a key that ends up missing
// counts as a bad key.
long CreateElseOpen(CSettingsKey& child, RegistryKey parent, const std::wstring& name) {
    long result = child.Create(parent, name, registry::kKeyRead | registry::kKeyWrite);
    if (result != registry::kSuccess) {
        result = child.Open(parent, name, registry::kKeyRead);
        if (result != registry::kSuccess) return result;
    }
    return child.HasKey() ? registry::kSuccess : registry::kBadKey;
}

// Has no read-only fallback, unlike CreateElseOpen: a level that cannot be had with write access
// ends the walk.
long CreateOnly(CSettingsKey& child, RegistryKey parent, const std::wstring& name) {
    long result = child.Create(parent, name, registry::kKeyRead | registry::kKeyWrite);
    if (result != registry::kSuccess) return result;
    return child.HasKey() ? registry::kSuccess : registry::kBadKey;
}

}  // namespace

long OpenPrintingKey(CSettingsKey& holder, IRegistry& registry, CSystemVersion& version,
                     const std::wstring& productName) {
    CSettingsKey base(registry);
    RegistryKey baseKey = registry::kCurrentUser;
    if (version.IsVistaOrLater()) {
        if (base.Create(registry::kCurrentUser, L"Software\\AppDataLow",
                        registry::kKeyRead | registry::kKeyWrite) != registry::kSuccess ||
            !base.HasKey())
            return registry::kBadKey;
        // This handle is borrowed from base, so base must stay open until the Software level below
        // it has been opened.
        baseKey = base.key();
    }

    CSettingsKey software(registry);
    if (long r = CreateElseOpen(software, baseKey, L"Software"); r != registry::kSuccess) return r;
    CSettingsKey vendor(registry);
    if (long r = CreateElseOpen(vendor, software.key(), L"Vantrel"); r != registry::kSuccess)
        return r;
    software.Close();
    base.Close();

    CSettingsKey product(registry);
    if (long r = CreateElseOpen(product, vendor.key(), ProductKeyName(productName));
        r != registry::kSuccess)
        return r;
    vendor.Close();

    CSettingsKey preferences(registry);
    if (long r = CreateOnly(preferences, product.key(), L"Preferences"); r != registry::kSuccess)
        return r;
    product.Close();

    return holder.Create(preferences.key(), L"Printing", registry::kKeyRead | registry::kKeyWrite);
}
