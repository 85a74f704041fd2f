// CRC-32 (IEEE 802.3, reflected, polynomial 0xEDB88320), the checksum of the
// binary form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

std::uint32_t SheafCrc32(std::span<const std::uint8_t> bytes);
