// The frame's windows as a test sees them: which page is shown, each
// button's state, the messages sent and posted to the pages, and everything
// in the order it happened.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "wizard/wizard_frame_rules.h"

class FakeButtonSet : public IButtonSet {
  public:
    struct State {
        bool visible = false;
        bool enabled = true;
        bool checked = false;
        std::wstring text;
        int textChanges = 0;
    };
    explicit FakeButtonSet(std::vector<std::string>& events) : events_(events) {
        // As dialog template 1005 creates them.
        for (int id : {3, 1101, 1102, 1118, 1120}) buttons[id].visible = false;
        buttons[1].visible = true;
        buttons[2].visible = true;
        buttons[1].text = L"Next >";
        buttons[1120].checked = true;  // so that unchecking it shows
    }
    void SetVisible(int id, bool visible) override { buttons[id].visible = visible; }
    void SetEnabled(int id, bool enabled) override { buttons[id].enabled = enabled; }
    void SetText(int id, const std::wstring& text) override {
        buttons[id].text = text;
        ++buttons[id].textChanges;
        events_.push_back("text " + std::to_string(id));
    }
    void SetChecked(int id, bool checked) override { buttons[id].checked = checked; }

    std::map<int, State> buttons;

  private:
    std::vector<std::string>& events_;
};

class FakeWizardFrameView : public IWizardFrameView {
  public:
    struct PageMessage {
        int page;
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
        bool posted;
    };

    explicit FakeWizardFrameView(WindowHandle frame) : buttons(events), frame_(frame) {}

    WindowHandle FrameWindow() const override { return frame_; }
    IButtonSet& Buttons() override { return buttons; }
    bool ValidatePage(int index) override {
        events.push_back("validate " + std::to_string(index));
        return refuseToLeave.count(index) == 0;
    }
    void ShowPage(int index, bool visible) override {
        events.push_back((visible ? "show " : "hide ") + std::to_string(index));
        if (visible) {
            shownPages.insert(index);
        } else {
            shownPages.erase(index);
        }
    }
    void SendToPage(int index, unsigned message, std::uintptr_t wParam,
                    std::intptr_t lParam) override {
        events.push_back("send " + std::to_string(message) + " to " + std::to_string(index));
        pageMessages.push_back({index, message, wParam, lParam, false});
        if (onSend) onSend(index, message);
    }
    void PostToPage(int index, unsigned message, std::uintptr_t wParam,
                    std::intptr_t lParam) override {
        events.push_back("post " + std::to_string(message) + " to " + std::to_string(index));
        pageMessages.push_back({index, message, wParam, lParam, true});
    }
    void DestroyPages() override {
        events.push_back("destroy pages");
        ++destroyCalls;
    }
    void EndDialog(int result) override {
        events.push_back("end " + std::to_string(result));
        endResults.push_back(result);
    }

    bool Visible(int id) const { return buttons.buttons.at(id).visible; }
    bool Enabled(int id) const { return buttons.buttons.at(id).enabled; }
    const std::wstring& Text(int id) const { return buttons.buttons.at(id).text; }
    int MessagesTo(int page, unsigned message) const {
        int n = 0;
        for (const PageMessage& m : pageMessages) n += m.page == page && m.message == message;
        return n;
    }

    std::vector<std::string> events;
    FakeButtonSet buttons;
    std::set<int> shownPages;
    std::set<int> refuseToLeave;
    std::vector<PageMessage> pageMessages;
    std::function<void(int page, unsigned message)> onSend;
    int destroyCalls = 0;
    std::vector<int> endResults;

  private:
    WindowHandle frame_;
};
