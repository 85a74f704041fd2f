// The host's callback for one print. The application's CancelBatchPrint and
// the print's monitor share it, so the host hears of each print's end once:
// from whichever of the two comes first.
#pragma once

#include "platform/calling_convention.h"

using HostCallback = void(SBP_CDECL*)();

class CPrintCallback {
  public:
    explicit CPrintCallback(HostCallback callback) : callback_(callback) {}
    CPrintCallback(const CPrintCallback&) = delete;
    CPrintCallback& operator=(const CPrintCallback&) = delete;

    // Calls the host unless this print has called it already. It counts as
    // called before the call, so a host that cancels from inside its callback
    // is not called again.
    void CallOnce() {
        if (called_) return;
        called_ = true;
        if (callback_ != nullptr) callback_();
    }
    bool Called() const { return called_; }

  private:
    HostCallback callback_;
    bool called_ = false;
};
