// The driver's papers of a printer, for matching a page setup's paper by
// identifier, name or size. They are read through the module's printing
// services, so the printing instance sizes and trims the driver's lists
// exactly as the module does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/printing.h"

struct DriverPapers {
    std::vector<std::int16_t> ids;
    std::vector<std::wstring> names;
    std::vector<PaperDimensions> sizes;  // tenths of a millimetre
};

// A list the driver cannot give stays empty; the lists may differ in length.
DriverPapers ReadDriverPapers(IPrinting& printing, const std::wstring& printer,
                              const std::wstring& port);
