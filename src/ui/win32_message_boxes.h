/*
 * Declares the message box service that shows real Windows message boxes.
 */
#pragma once

#include "platform/message_boxes.h"

class Win32MessageBoxes : public IMessageBoxes {
  public:
    int Show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
             std::uint32_t flags) override;
};
