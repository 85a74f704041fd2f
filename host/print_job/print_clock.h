// Time as the printing instance needs it: a monotonic count for the bounded
// wait on the spooler, a pause, and the local time for the log.
#pragma once

#include <cstdint>
#include <string>

class IPrintClock {
  public:
    virtual ~IPrintClock() = default;
    virtual std::int64_t Milliseconds() = 0;
    virtual void Sleep(std::int32_t milliseconds) = 0;
    // "YYYY-MM-DD hh:mm:ss", local time.
    virtual std::wstring LocalTimeText() = 0;
};
