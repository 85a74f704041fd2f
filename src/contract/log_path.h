// Where the printing instance writes the log of a job: the module looks for
// it there, so both take it from here.
#pragma once

#include <string>

// The job file path without its last four characters, followed by ".log"
// (c:\jobs\week.bpj gives c:\jobs\week.log; a shorter path gives ".log").
std::wstring LogPathFor(const std::wstring& jobFilePath);
