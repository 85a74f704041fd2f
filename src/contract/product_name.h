// The name of the host product: the printing key, the locale setting and the
// "BatchPrint" value are found under it, by the module and the host programs
// alike.
#pragma once

inline constexpr wchar_t kProductName[] = L"Vantrel Plansight";
