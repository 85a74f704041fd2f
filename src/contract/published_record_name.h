// The "BatchPrint" value of the product's printing key: the module publishes
// there the name of the shared record it watches, and the host's printing
// instance and print settings dialog find the record by it.
#pragma once

#include <string>

#include "contract/product_name.h"
#include "platform/registry.h"
#include "settings/printing_key.h"

// Writes name into the value, creating the printing key as needed. False
// when the key cannot be opened or the value not written.
bool PublishRecordName(IRegistry& registry, CSystemVersion& version, const std::wstring& name,
                       const std::wstring& productName = kProductName);

enum class RecordNameRead {
    kFound,
    kNoPrintingKey,  // the printing key cannot be opened
    kUnreadable,     // the value is missing or cannot be read
    kEmpty,          // the value names no record
};

// The record name in the value into name (emptied unless kFound).
RecordNameRead ReadPublishedRecordName(IRegistry& registry, CSystemVersion& version,
                                       std::wstring& name,
                                       const std::wstring& productName = kProductName);
