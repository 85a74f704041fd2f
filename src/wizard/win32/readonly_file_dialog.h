// The job file save dialog: a save dialog that refuses to overwrite the file
// of a job opened read-only, and asks no overwrite question for that file.
// With readOnlyJob false it is a plain save dialog. With OFN_NOREADONLYRETURN
// among its flags it refuses a file marked read-only itself, without an
// overwrite question first (Wine's dialog ignores that flag). Also the job
// file dialogs of the wizard over it and the open dialog.
#pragma once

#include <windows.h>

#include <string>

#include "platform/job_file_dialogs.h"
#include "platform/message_boxes.h"
#include "settings/resource_strings.h"
#include "ui/file_dialog.h"

// Flags of the two job file dialogs. The save dialog leaves out
// OFN_FILEMUSTEXIST: a new job file does not exist yet.
inline constexpr DWORD kOpenJobFileFlags = OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT;
inline constexpr DWORD kSaveJobFileFlags = OFN_NOREADONLYRETURN | OFN_OVERWRITEPROMPT;

class CReadonlyFileDialog : public CFileDialog {
  public:
    // refusalText is shown, followed by the job's path on a line of its own,
    // when the job's own file is chosen; readOnlyFileText likewise with the
    // chosen path for a file marked read-only.
    CReadonlyFileDialog(const std::wstring& initialName, HWND owner, bool readOnlyJob,
                        const std::wstring& jobFilePath, const std::wstring& filter,
                        const std::wstring& refusalText, const std::wstring& readOnlyFileText,
                        const std::wstring& caption, IMessageBoxes& messageBoxes);

  protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnFileNameOK() override;
    void OnFileNameChange() override;

  private:
    // No overwrite question for the job's own file, the usual one for others.
    void AdjustOverwritePrompt(const std::wstring& path);
    bool IsJobsOwnFile(const std::wstring& path) const;
    // An existing file marked read-only, refused as the dialog's flags ask.
    bool IsRefusedReadOnlyFile(const std::wstring& path) const;
    // Shows text with path in parentheses on a line of its own.
    void ShowRefusal(const std::wstring& text, const std::wstring& path);
    // The full path the dialog will take for the name in its file name field
    // (the default extension added), else the path it holds.
    std::wstring PendingPath() const;

    bool readOnlyJob_;
    std::wstring jobFilePath_;
    std::wstring refusalText_;
    std::wstring readOnlyFileText_;
    std::wstring caption_;
    IMessageBoxes& messageBoxes_;
};

// The wizard's job file dialogs, with the texts of the current resource
// module.
class CJobFileDialogs : public IJobFileDialogs {
  public:
    CJobFileDialogs(IResourceStrings& strings, IMessageBoxes& messageBoxes)
        : strings_(strings), messageBoxes_(messageBoxes) {}
    OpenJobFileChoice ShowOpenDialog(WindowHandle owner) override;
    SaveJobFileChoice ShowSaveDialog(const SaveJobFileRequest& request) override;

  private:
    IResourceStrings& strings_;
    IMessageBoxes& messageBoxes_;
};
