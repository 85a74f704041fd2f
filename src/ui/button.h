// A push button or check box of a dialog (not owned).
#pragma once

#include "ui/window_ref.h"

class CButton : public CWindowRef {
  public:
    using CWindowRef::CWindowRef;
    bool IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
    void SetCheck(bool checked) const { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }
};
