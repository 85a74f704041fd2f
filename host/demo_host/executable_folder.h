// The folder of the demo host's own program, where the module and its
// resource modules are installed beside it.
#pragma once

#include <string>

// Without a trailing backslash; empty when the path cannot be had.
std::wstring ExecutableFolder();
