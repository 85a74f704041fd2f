// The two job file dialogs: the open dialog and the save dialog that refuses
// to overwrite a job opened read-only. Answers have the platform's values.
#pragma once

#include <string>

#include "platform/handles.h"

namespace dialog {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
}  // namespace dialog

struct OpenJobFileChoice {
    int result = dialog::kCancel;
    std::wstring path;      // the chosen full path (OK only)
    bool readOnly = false;  // the state of the dialog's read-only box
};

struct SaveJobFileRequest {
    WindowHandle owner = 0;
    std::wstring initialName;  // a bare file name or a full path
    // The folder the dialog opens in; empty leaves it to the platform.
    std::wstring initialFolder;
    // The current job was opened read-only: its own file is refused.
    bool readOnlyJob = false;
    std::wstring jobFilePath;
    // Caption of the refusal message.
    std::wstring caption;
};

struct SaveJobFileChoice {
    int result = dialog::kCancel;
    std::wstring path;  // the confirmed full path (OK only)
};

class IJobFileDialogs {
  public:
    virtual ~IJobFileDialogs() = default;
    virtual OpenJobFileChoice ShowOpenDialog(WindowHandle owner) = 0;
    virtual SaveJobFileChoice ShowSaveDialog(const SaveJobFileRequest& request) = 0;
};
