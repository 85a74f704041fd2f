// The module's default print settings: the host's settings completed from the
// printer that will be used, and the part of them every new job entry takes.
#pragma once

#include "model/print_properties.h"
#include "platform/printing.h"

// Copies host into target (printWhat then 0) and completes it from the
// printer: its name, its orientation where the host left it open (0), and its
// current paper with name, identifier and size. A host that asks for
// "Publish to PDF" keeps it with its own paper, and no printer is opened.
// False when no printer can be
// used: none can be opened, there is no default printer, the driver's
// settings cannot be read or a paper list query reports an error. When the
// current paper is not among the papers the driver lists, the paper fields
// keep the host's values.
bool LoadPrinterDefaults(IPrinting& printing, const CommonPrintProperties& host,
                         CommonPrintProperties& target);

// Gives a new job entry the settings it takes from the defaults: printer and
// paper names only where the entry has none, the paper, orientation and
// layout settings always; everything else stays.
void ApplyDefaults(const CommonPrintProperties& defaults, CBatchPrintProp& entry);
