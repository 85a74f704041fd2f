// The line the progress dialog shows under its bar: which document is being
// printed and, once one is done, about how long the rest will take at the
// pace so far.
#pragma once

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "settings/resource_strings.h"

// Replaces %1 to %9 in format by the given arguments; other text stays.
std::wstring FillPlaceholders(const std::wstring& format, std::initializer_list<std::wstring> args);

// The estimate of the time left, rounded as the dialog says it: up to 90
// seconds in steps of 5 seconds (at least 5), above that in whole minutes.
struct TimeLeft {
    bool inMinutes = false;
    std::int64_t amount = 0;
};
TimeLeft RoundTimeLeft(std::chrono::milliseconds left);

// The time left when the first done of total documents took untilLastDone and
// sinceLastDone has passed since the last of them was done.
std::chrono::milliseconds EstimateTimeLeft(std::int32_t done, std::int32_t total,
                                           std::chrono::milliseconds untilLastDone,
                                           std::chrono::milliseconds sinceLastDone);

// "Document k of n" (k the one being printed) and, with a pace known, the
// time left. Empty for a job without documents.
std::wstring ProgressStatusText(IResourceStrings& strings, std::int32_t done, std::int32_t total,
                                std::chrono::milliseconds untilLastDone,
                                std::chrono::milliseconds sinceLastDone);
