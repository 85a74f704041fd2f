// The dialog framework's module state: which module dialogs, strings and
// pictures are looked up in, and the activation context that gives windows
// the version 6 common controls. Each export makes the module's own state
// current for the length of the call and restores the caller's on every exit.
#pragma once

#include <windows.h>

// The module resources are looked up in now (null: none set).
HINSTANCE CurrentResourceHandle();

class CResourceHandleScope {
  public:
    explicit CResourceHandleScope(HINSTANCE resources);
    ~CResourceHandleScope();
    CResourceHandleScope(const CResourceHandleScope&) = delete;
    CResourceHandleScope& operator=(const CResourceHandleScope&) = delete;

  private:
    HINSTANCE previous_;
};

class CActivationScope {
  public:
    // Does nothing for INVALID_HANDLE_VALUE.
    explicit CActivationScope(HANDLE context);
    ~CActivationScope();
    CActivationScope(const CActivationScope&) = delete;
    CActivationScope& operator=(const CActivationScope&) = delete;

  private:
    ULONG_PTR cookie_ = 0;
    bool active_ = false;
};

// OLE on the calling thread, initialised here only when the caller had not.
class COleScope {
  public:
    COleScope();
    ~COleScope();
    COleScope(const COleScope&) = delete;
    COleScope& operator=(const COleScope&) = delete;
    bool Available() const { return available_; }

  private:
    bool initialized_ = false;
    bool available_ = false;
};
