// Tree items as the wizard's rules see them: opaque handles, 0 for none.
#pragma once

#include <cstdint>

using TreeItem = std::uintptr_t;
inline constexpr TreeItem kNoTreeItem = 0;
