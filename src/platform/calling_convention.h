#pragma once

// The host calls the exports and is called back with the C calling convention
// of 32-bit Windows; other targets have only one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define SBP_CDECL __cdecl
#else
#define SBP_CDECL
#endif
