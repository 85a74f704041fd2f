/*
 * Builds the status line from a document count and two durations. ProgressStatusText limits the
 * count to the job's range, has EstimateTimeLeft extend the average pace over the remaining
 * documents, rounds the result with RoundTimeLeft and fills a resource string through
 * FillPlaceholders.
 */
#include "handoff/progress_status.h"

#include <algorithm>

#include "settings/resource_ids.h"

using std::chrono::milliseconds;

std::wstring FillPlaceholders(const std::wstring& format,
                              std::initializer_list<std::wstring> args) {
    std::wstring text;
    text.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const wchar_t c = format[i];
        if (c == L'%' && i + 1 < format.size() && format[i + 1] >= L'1' && format[i + 1] <= L'9') {
            const std::size_t index = static_cast<std::size_t>(format[i + 1] - L'1');
            // A placeholder without a matching argument is dropped from the text.
            if (index < args.size()) text += *(args.begin() + index);
            ++i;
            continue;
        }
        text += c;
    }
    return text;
}

TimeLeft RoundTimeLeft(milliseconds left) {
    // Both steps round up: 61200 ms becomes 62 seconds, shown as 65.
    const std::int64_t seconds = std::max<std::int64_t>(0, (left.count() + 999) / 1000);
    if (seconds <= 90) return {false, std::max<std::int64_t>(5, (seconds + 4) / 5 * 5)};
    // Rounds to the nearest minute: 149 seconds gives 2, 150 gives 3.
    return {true, (seconds + 30) / 60};
}

milliseconds EstimateTimeLeft(std::int32_t done, std::int32_t total, milliseconds untilLastDone,
                              milliseconds sinceLastDone) {
    if (done <= 0 || done >= total) return milliseconds(0);
    const std::int64_t pace = untilLastDone.count() / done;
    // With 3 of 10 done in 60 s, the pace is 20 s; 15 s later, 140 - 15 leaves 125 s.
    const std::int64_t left = pace * (total - done) - sinceLastDone.count();
    return milliseconds(std::max<std::int64_t>(0, left));
}

std::wstring ProgressStatusText(IResourceStrings& strings, std::int32_t done, std::int32_t total,
                                milliseconds untilLastDone, milliseconds sinceLastDone) {
    if (total <= 0) return {};
    const std::int32_t finished = std::clamp(done, 0, total);
    // Capped so that a finished job still names its last document, not one past it.
    const std::wstring current = std::to_wstring(std::min(finished + 1, total));
    const std::wstring count = std::to_wstring(total);
    if (finished == 0 || finished == total)
        return FillPlaceholders(strings.ResourceString(IDS_PROGRESS_DOCUMENT), {current, count});
    const TimeLeft left =
        RoundTimeLeft(EstimateTimeLeft(finished, total, untilLastDone, sinceLastDone));
    const unsigned id = left.inMinutes ? IDS_PROGRESS_MINUTES_LEFT : IDS_PROGRESS_SECONDS_LEFT;
    return FillPlaceholders(strings.ResourceString(id),
                            {current, count, std::to_wstring(left.amount)});
}
