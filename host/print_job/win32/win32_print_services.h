// The small services of the printing instance on the platform: natural name
// order as the shell sorts, and time.
#pragma once

#include "print_job/name_order.h"
#include "print_job/print_clock.h"

class CShellNameOrder : public INameOrder {
  public:
    int Compare(const std::wstring& a, const std::wstring& b) override;
};

class CWin32PrintClock : public IPrintClock {
  public:
    std::int64_t Milliseconds() override;
    void Sleep(std::int32_t milliseconds) override;
    std::wstring LocalTimeText() override;
};
