// Platform handles as the core sees them: opaque numbers, 0 for none.
#pragma once

#include <cstdint>

using ModuleHandle = std::uintptr_t;
using WindowHandle = std::uintptr_t;
using ProcessHandle = std::uintptr_t;
