// Counts the server's live objects and the locks its class factories hold,
// so that DllCanUnloadNow can tell when nothing of the DLL is in use any
// more. The two are counted apart: a caller's unbalanced unlock must not
// hide a live object.
#pragma once

#include <atomic>

class ServerLock {
  public:
    // A live object of the server (a class factory or an object it made).
    static void Add() { ++objects_; }
    static void Remove() { --objects_; }
    // IClassFactory::LockServer. An unlock without a lock is refused (false)
    // and changes nothing.
    static void Lock() { ++locks_; }
    static bool Unlock() {
        long held = locks_.load();
        while (held > 0)
            if (locks_.compare_exchange_weak(held, held - 1)) return true;
        return false;
    }
    static bool InUse() { return objects_.load() > 0 || locks_.load() > 0; }

  private:
    static inline std::atomic<long> objects_{0};
    static inline std::atomic<long> locks_{0};
};
