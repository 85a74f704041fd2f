// A static text or placeholder of a dialog (not owned).
#pragma once

#include "ui/window_ref.h"

class CStaticText : public CWindowRef {
  public:
    using CWindowRef::CWindowRef;
};
