// Runs this thread's message queue for tests that drive windows of their own
// thread: every pump is bounded, so a handler that keeps posting cannot hang
// a test.
#pragma once

#include <windows.h>

#include <chrono>

namespace win32test {

// Dispatches what is queued for this thread's windows, and what their
// handlers queue in turn; false when the queue does not run empty in time.
inline bool PumpPending(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        if (std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

// Dispatches this thread's messages until done holds or the time is up; done
// is asked each time the queue has run empty, and once more at the end.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return done();
        // Wakes for a message that comes in meanwhile.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

}  // namespace win32test
