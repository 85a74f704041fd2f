// The shared record as the host's print settings dialog reads it: 144 bytes
// that another party wrote. Every field is read from its offset as bytes of
// its width (a flag is any non-zero byte, never a C++ bool taken on trust);
// the string fields are addresses that are read only through a reader the
// caller gives, which checks them, copies what it finds and frees nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "model/print_properties.h"

inline constexpr std::size_t kRecordImageSize = sizeof(CBatchPrintProp);

// The text at an address of this process; nullopt for none or an address
// that does not hold a readable terminated text.
using StringAtAddress = std::function<std::optional<std::wstring>(std::uintptr_t address)>;

// Fills record, a default record of the caller's own, from the image: every
// common setting, the entry fields and the progress fields (printFailed too).
void ReadRecordImage(std::span<const std::uint8_t, kRecordImageSize> image,
                     const StringAtAddress& stringAt, CBatchPrintProp& record);
