// Counts the server's live objects and the locks its class factory holds, so
// that DllCanUnloadNow can tell when nothing of the DLL is in use any more.
#pragma once

#include <atomic>

class ServerLock {
  public:
    static void Add() { ++count_; }
    static void Remove() { --count_; }
    static bool InUse() { return count_ > 0; }

  private:
    static inline std::atomic<long> count_{0};
};
