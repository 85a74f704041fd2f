// A small ActiveX control container: the client and in-place sites a control
// needs to be created by class id and activated in place as a child window
// of a dialog. The container owns the control and its site; destroying it
// deactivates and closes the control.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <oaidl.h>
#include <oleidl.h>

#include <string>

#include "platform/win32/com_types.h"

class CControlSite;

class CControlContainer {
  public:
    CControlContainer();
    ~CControlContainer();
    CControlContainer(const CControlContainer&) = delete;
    CControlContainer& operator=(const CControlContainer&) = delete;

    // Creates the control as a child of parent at area (client coordinates of
    // parent), gives its window the id and name, and shows it only when style
    // holds WS_VISIBLE. Replaces a control held before. False (with the
    // reason in LastError) when the class cannot be created, has no window
    // or cannot be activated in place; nothing is held then.
    bool Create(const CLSID& clsid, HWND parent, int id, const std::wstring& name, DWORD style,
                const RECT& area);
    void Destroy();

    HWND Window() const { return window_; }
    // The control's IDispatch; null when it has none or none is held.
    IDispatch* Dispatch() const { return dispatch_.get(); }
    HRESULT LastError() const { return lastError_; }

  private:
    ComPtr<IOleObject> control_;
    ComPtr<IDispatch> dispatch_;
    ComPtr<CControlSite> site_;
    HWND window_ = nullptr;
    HRESULT lastError_ = S_OK;
};
