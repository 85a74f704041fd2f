// A page setup put into a printer's device settings.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "print_job/driver_papers.h"
#include "print_job/print_spooler.h"

// The device settings hold a custom paper's sides as 16-bit numbers.
inline constexpr std::int32_t kMaxCustomPaperTenths = 32767;

// Puts the setup into the device settings: the driver's paper of that
// identifier, name or size (within a millimetre, either way round) when it
// lists one, else a custom paper of that size; the orientation; one copy
// (the instance prints copies itself). A custom paper the settings cannot
// hold is refused with the reason in error, and the settings stay as they
// were.
bool ApplyPageSetup(DEVMODEW& mode, const PageSetup& setup, const DriverPapers& papers,
                    std::wstring& error);
