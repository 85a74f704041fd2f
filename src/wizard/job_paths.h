// How the wizard tells a job file by its name.
#pragma once

#include <string>

// path ends in the job file extension, in any case.
bool HasJobFileExtension(const std::wstring& path);
