/*
 * Makes id texts a test can predict, from a queue or from a counter that queued texts and failures
 * do not advance.
 */
#pragma once

#include <deque>

#include "platform/unique_ids.h"

class FakeUniqueIds : public IUniqueIds {
  public:
    // Hands out the queued texts, then numbered ones; none when failing.
    std::optional<std::wstring> CreateUniqueIdText() override {
        if (fail) return std::nullopt;
        if (!queued.empty()) {
            std::wstring next = queued.front();
            queued.pop_front();
            return next;
        }
        wchar_t tail[13];
        // Fills twelve hex digits from the right, padding with zeros: a counter of 26 gives
        // 00000000001a.
        for (int i = 11, n = ++counter; i >= 0; --i, n /= 16) tail[i] = L"0123456789abcdef"[n % 16];
        tail[12] = L'\0';
        return std::wstring(L"6f9619ff-8b86-d011-b42d-") + tail;
    }
    std::deque<std::wstring> queued;
    bool fail = false;
    int counter = 0;
};
