/*
 * Stores and fetches one string value under the printing key of a product. Both directions go
 * through OpenPrintingKey and go on only if it succeeds and the key object then holds a key; the
 * reader gives each stage that can fail its own result.
 */
#include "contract/published_record_name.h"

#include <cstdint>
#include <vector>

#include "settings/settings_key.h"

namespace {

// Record names are made by the module and are far shorter than a path.
constexpr std::uint32_t kNameCharacters = 260;

}  // namespace

bool PublishRecordName(IRegistry& registry, CSystemVersion& version, const std::wstring& name,
                       const std::wstring& productName) {
    CSettingsKey key(registry);
    const long opened = OpenPrintingKey(key, registry, version, productName);
    if (opened != registry::kSuccess || !key.HasKey()) return false;
    return WriteStringValue(key, kBatchPrintValue, name.c_str());
}

RecordNameRead ReadPublishedRecordName(IRegistry& registry, CSystemVersion& version,
                                       std::wstring& name, const std::wstring& productName) {
    // Emptied first, so an early return leaves no older name with the caller.
    name.clear();
    CSettingsKey key(registry);
    if (OpenPrintingKey(key, registry, version, productName) != registry::kSuccess || !key.HasKey())
        return RecordNameRead::kNoPrintingKey;
    std::vector<wchar_t> buffer(kNameCharacters, L'\0');
    // The capacity is counted in characters, not bytes.
    std::uint32_t count = kNameCharacters;
    if (!ReadStringValue(key, kBatchPrintValue, buffer.data(), &count))
        return RecordNameRead::kUnreadable;
    name = buffer.data();
    return name.empty() ? RecordNameRead::kEmpty : RecordNameRead::kFound;
}
