// Where the printing instance writes the log of a job, and how the module
// shows it to the user.
#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/processes.h"

// The job file path without its last four characters, followed by ".log"
// (c:\jobs\week.bpj gives c:\jobs\week.log; a shorter path gives ".log").
std::wstring LogPathFor(const std::wstring& jobFilePath);

// Opens an existing log in the system's own text editor, started by its full
// path in the system folder (never found by a search that could reach a
// folder of the user's) with the log path quoted as one argument. Nothing
// happens when the log does not exist or the editor cannot be started.
void OpenLogInEditor(IProcesses& processes, IFileSystem& fileSystem, const std::wstring& logPath);
