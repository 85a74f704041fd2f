// A progress bar (not owned).
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "ui/window_ref.h"

class CProgressBar : public CWindowRef {
  public:
    using CWindowRef::CWindowRef;
    void SetRange(int lower, int upper) const { Send(PBM_SETRANGE32, lower, upper); }
    void SetPos(int position) const { Send(PBM_SETPOS, static_cast<WPARAM>(position)); }
    int Pos() const { return static_cast<int>(Send(PBM_GETPOS)); }
};
