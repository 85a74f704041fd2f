// Job file dialogs answered from a script; every request is recorded. With
// nothing scripted a dialog is cancelled.
#pragma once

#include <deque>
#include <vector>

#include "platform/job_file_dialogs.h"

class FakeJobFileDialogs : public IJobFileDialogs {
  public:
    OpenJobFileChoice ShowOpenDialog(WindowHandle owner) override {
        openOwners.push_back(owner);
        if (openChoices.empty()) return {};
        OpenJobFileChoice choice = openChoices.front();
        openChoices.pop_front();
        return choice;
    }
    SaveJobFileChoice ShowSaveDialog(const SaveJobFileRequest& request) override {
        saveRequests.push_back(request);
        if (saveChoices.empty()) return {};
        SaveJobFileChoice choice = saveChoices.front();
        saveChoices.pop_front();
        return choice;
    }

    std::deque<OpenJobFileChoice> openChoices;
    std::deque<SaveJobFileChoice> saveChoices;
    std::vector<WindowHandle> openOwners;
    std::vector<SaveJobFileRequest> saveRequests;
};
