// Name order by our own comparisons, with the platform version a test sets.
#pragma once

#include "platform/name_ordering.h"
#include "platform/natural_order.h"

class FakeNameOrdering : public INameOrdering {
  public:
    bool NaturalOrderAvailable() override {
        ++versionQueries;
        return naturalOrderAvailable;
    }
    int CompareNaturally(const std::wstring& a, const std::wstring& b) override {
        return CompareNaturalOrder(a, b);
    }
    int CompareIgnoringCase(const std::wstring& a, const std::wstring& b) override {
        return CompareIgnoringCaseOrder(a, b);
    }

    bool naturalOrderAvailable = true;
    int versionQueries = 0;
};
