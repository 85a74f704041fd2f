/*
 * Runs the open and save dialogs for job files and packs the answers into choice records. For a
 * read-only job the save dialog turns down the job's own file with a message, while other names
 * keep the usual overwrite question. The overwrite flag is set while the user picks or types a
 * name; the refusal comes when the name is confirmed.
 */
#include "ui/readonly_file_dialog.h"

#include "settings/resource_ids.h"
#include "text/ordinal_case.h"

CReadonlyFileDialog::CReadonlyFileDialog(const std::wstring& initialName, HWND owner,
                                         bool readOnlyJob, const std::wstring& jobFilePath,
                                         const std::wstring& filter,
                                         const std::wstring& refusalText,
                                         const std::wstring& caption, IMessageBoxes& messageBoxes)
    : CFileDialog(false, kJobFileDefaultExtension, initialName, kSaveJobFileFlags, filter, owner),
      readOnlyJob_(readOnlyJob),
      jobFilePath_(jobFilePath),
      refusalText_(refusalText),
      caption_(caption),
      messageBoxes_(messageBoxes) {}

// An empty path is never the job's own, so a job that has no file path yet does not match an empty
// name.
bool CReadonlyFileDialog::IsJobsOwnFile(const std::wstring& path) const {
    return !path.empty() && SameIgnoringCase(path, jobFilePath_);
}

// The job's own file gets no overwrite question, because OnFileNameOK refuses it anyway and the
// user would have to answer for nothing. The flag is set both ways, since the name can change
// again.
void CReadonlyFileDialog::AdjustOverwritePrompt(const std::wstring& path) {
    SetFlag(OFN_OVERWRITEPROMPT, !IsJobsOwnFile(path));
}

// Typed text wins over the selected file, which counts only while nothing is typed.
std::wstring CReadonlyFileDialog::PendingPath() const {
    std::wstring typed = TypedPath();
    return typed.empty() ? CurrentPath() : typed;
}

LRESULT CReadonlyFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (readOnlyJob_) {
        // A typed name brings no selection change, and the dialog asks its
        // overwrite question before it reports the name as confirmed: decide
        // on the question for the typed name as OK reaches the dialog.
        if (message == WM_CANCELMODE || (message == WM_COMMAND && LOWORD(wParam) == IDOK))
            AdjustOverwritePrompt(PendingPath());
    }
    // Passed on only after the flag is set, since the dialog reads it while handling OK.
    return CFileDialog::WindowProc(message, wParam, lParam);
}

void CReadonlyFileDialog::OnFileNameChange() {
    if (readOnlyJob_) AdjustOverwritePrompt(PendingPath());
}

bool CReadonlyFileDialog::OnFileNameOK() {
    if (!readOnlyJob_) return false;
    // The name being confirmed is in the path buffer by now.
    std::wstring path = GetPathName();
    if (path.empty()) path = CurrentPath();
    // False accepts the name; true, below, is the answer for a refused one.
    if (!IsJobsOwnFile(path)) return false;
    messageBoxes_.Show(reinterpret_cast<WindowHandle>(DialogWindow()),
                       refusalText_ + L"\r\n(" + jobFilePath_ + L")", caption_,
                       mb::kOk | mb::kIconExclamation);
    return true;
}

OpenJobFileChoice CJobFileDialogs::ShowOpenDialog(WindowHandle owner) {
    CFileDialog dialog(true, kJobFileDefaultExtension, L"", kOpenJobFileFlags,
                       strings_.ResourceString(IDS_JOB_FILE_FILTER), reinterpret_cast<HWND>(owner));
    OpenJobFileChoice choice;
    // Without an OK the choice goes back as constructed, with no path filled in.
    if (dialog.DoModal() != IDOK) return choice;
    choice.result = dialog::kOk;
    choice.path = dialog.GetPathName();
    choice.readOnly = dialog.GetReadOnlyPref();
    return choice;
}

SaveJobFileChoice CJobFileDialogs::ShowSaveDialog(const SaveJobFileRequest& request) {
    CReadonlyFileDialog dialog(
        request.initialName, reinterpret_cast<HWND>(request.owner), request.readOnlyJob,
        request.jobFilePath, strings_.ResourceString(IDS_JOB_FILE_FILTER),
        strings_.ResourceString(IDS_READONLY_JOB), request.caption, messageBoxes_);
    if (!request.initialFolder.empty()) dialog.SetInitialFolder(request.initialFolder);
    SaveJobFileChoice choice;
    if (dialog.DoModal() != IDOK) return choice;
    choice.result = dialog::kOk;
    choice.path = dialog.GetPathName();
    return choice;
}
