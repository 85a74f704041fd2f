/*
 * Asks for the driver's identifiers, names and sizes one after another, so a list that fails
 * leaves the others usable.
 */
#include "print_job/driver_papers.h"

#include <algorithm>

DriverPapers ReadDriverPapers(IPrinting& printing, const std::wstring& printer,
                              const std::wstring& port) {
    DriverPapers papers;
    // A negative result means failure; clearing drops anything the call may have left in the list.
    if (printing.PaperIds(printer, port, papers.ids) < 0) papers.ids.clear();
    std::vector<PaperNameEntry> names;
    if (printing.PaperNames(printer, port, names) < 0) names.clear();
    papers.names.reserve(names.size());
    // An entry of full length has no terminator.
    for (const PaperNameEntry& entry : names)
        papers.names.emplace_back(entry.begin(), std::find(entry.begin(), entry.end(), L'\0'));
    if (printing.PaperSizes(printer, port, papers.sizes) < 0) papers.sizes.clear();
    return papers;
}
