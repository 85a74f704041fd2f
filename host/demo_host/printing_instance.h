// The demo host as the printing instance: prints the job the module handed
// over (progress through the shared record the module published), or a job
// named after "/print" with no record at all.
#pragma once

#include <string>

// The instance's exit code: 0 everything printed, 1 some documents did not
// print, 2 the job could not be read.
int RunPrintingInstance(const std::wstring& jobPath, bool unattended);
