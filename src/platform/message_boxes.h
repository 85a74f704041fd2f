// Message boxes. Answers and flags have the platform's values.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"

namespace mb {
inline constexpr std::uint32_t kOk = 0x0;
inline constexpr std::uint32_t kOkCancel = 0x1;
inline constexpr std::uint32_t kYesNoCancel = 0x3;
inline constexpr std::uint32_t kIconQuestion = 0x20;
inline constexpr std::uint32_t kIconExclamation = 0x30;  // also the warning icon
inline constexpr std::uint32_t kIconInformation = 0x40;

inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
}  // namespace mb

class IMessageBoxes {
  public:
    virtual ~IMessageBoxes() = default;
    // Shows a message box and returns the answer; owner 0 means no owner.
    virtual int Show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
                     std::uint32_t flags) = 0;
};
