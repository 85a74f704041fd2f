// What one document's print looks like under a job entry's settings: the
// sheets in the order they come out of the printer, and each page's paper
// and orientation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/print_properties.h"
#include "print_job/print_spooler.h"
#include "sheaf/sheaf_document.h"

// More copies than this are printed as this many (the field is 16 bits from
// a file).
inline constexpr std::int32_t kMaxCopies = 999;

// The copies to print: below 1 gives 1, above kMaxCopies gives kMaxCopies.
std::int32_t CopiesToPrint(std::int16_t copies);

// The selected sheets (1-based, ascending) as printed: reversed when asked,
// then repeated for the copies, each copy whole when collated (1 2 3 1 2 3),
// else each sheet's copies together (1 1 2 2 3 3). Returns 0-based indexes.
std::vector<std::size_t> PrintSequence(const std::vector<std::size_t>& selected,
                                       std::int32_t copies, bool collate, bool reverseOrder);

// The page setup for a sheet. With useSheafPaperSize a sheet whose paper has
// known units gets a paper of its own size, in the orientation of the sheet;
// otherwise the entry's paper (identifier, then name, then size) and its
// orientation, where an orientation that is not set suits the sheet.
PageSetup PageSetupFor(const SheafSheet& sheet, const CommonPrintProperties& settings);
