// How the module shows the log of a job to the user; where the log is
// written is the shared rule of contract/log_path.h.
#pragma once

#include <string>

#include "contract/log_path.h"
#include "platform/file_system.h"
#include "platform/processes.h"

// Opens an existing log in the system's own text editor, started by its full
// path in the system folder (never found by a search that could reach a
// folder of the user's) with the log path quoted as one argument. Nothing
// happens when the log does not exist or the editor cannot be started.
void OpenLogInEditor(IProcesses& processes, IFileSystem& fileSystem, const std::wstring& logPath);
