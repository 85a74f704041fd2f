// Message boxes answered from a script; every box shown is recorded.
#pragma once

#include <deque>
#include <vector>

#include "platform/message_boxes.h"

class FakeMessageBoxes : public IMessageBoxes {
  public:
    struct Shown {
        WindowHandle owner;
        std::wstring text;
        std::wstring caption;
        std::uint32_t flags;
    };
    int Show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
             std::uint32_t flags) override {
        // Recorded before an answer is picked, so a box with no scripted answer is listed too.
        shown.push_back({owner, text, caption, flags});
        if (answers.empty()) return mb::kAnswerOk;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Used up from the front, one for each box shown; once empty, further boxes are answered with
    // OK.
    std::deque<int> answers;
    std::vector<Shown> shown;
};
