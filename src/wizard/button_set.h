// The buttons of a dialog as its rules see them: addressed by control id,
// each shown or hidden, enabled or disabled, with a text. The Win32 side
// implements it over the dialog's child windows.
#pragma once

#include <string>

namespace button {
// The dialog's own OK and Cancel buttons.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
}  // namespace button

class IButtonSet {
  public:
    virtual ~IButtonSet() = default;
    virtual void SetVisible(int buttonId, bool visible) = 0;
    virtual void SetEnabled(int buttonId, bool enabled) = 0;
    virtual void SetText(int buttonId, const std::wstring& text) = 0;
    // For check boxes.
    virtual void SetChecked(int buttonId, bool checked) = 0;
};
