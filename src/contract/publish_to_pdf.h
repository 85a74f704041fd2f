// The destination that publishes a job's documents into one PDF instead of
// printing them. It is stored in an entry's printer name like any printer,
// so a saved job keeps it and the job file format stays as it is; the host's
// print settings dialog offers it beside the spooler's printers, and the
// printing instance writes every entry naming it into "<job name>.pdf".
#pragma once

#include <string_view>

#include "contract/ordinal_case.h"

inline constexpr wchar_t kPublishToPdfPrinter[] = L"Publish to PDF";

// Printer names are compared as the spooler compares them, ignoring case.
inline bool IsPublishToPdf(std::wstring_view printerName) {
    return SameIgnoringCase(printerName, kPublishToPdfPrinter);
}
