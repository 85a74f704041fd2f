// How many copies of one document are ever printed. The host's print
// settings dialog accepts no more, the printer settings page shows no more
// and the printing instance prints no more: one limit, so what the user sees
// is what comes out.
#pragma once

#include <algorithm>
#include <cstdint>

// The instance renders every copy itself into one spool job, so the limit
// also bounds the pages it hands to the spooler for one document.
inline constexpr std::int32_t kMaxPrintCopies = 999;

// The copies that print for a copies field as it is stored (16 bits, from a
// file or a host): below 1 gives 1, above the limit gives the limit.
inline std::int32_t CopiesToPrint(std::int32_t copies) {
    return std::clamp<std::int32_t>(copies, 1, kMaxPrintCopies);
}
