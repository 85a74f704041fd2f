// What one document's print looks like under a job entry's settings: the
// sheets in the order they come out of the printer, and each page's paper
// and orientation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/print_copies.h"
#include "model/print_properties.h"
#include "print_job/print_spooler.h"
#include "sheaf/sheaf_document.h"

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
