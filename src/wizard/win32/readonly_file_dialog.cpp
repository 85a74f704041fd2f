/*
 * Runs the job file's open and save dialogs. While the save dialog is up, each name change and
 * each OK first switches its overwrite question on or off for the pending path; OnFileNameOK then
 * turns down a refused path with a message box. Both steps use the same two tests, so a file that
 * will be refused is not asked about first. CJobFileDialogs builds the dialogs and turns their
 * outcome into a choice, which says kOk only after a confirmed dialog.
 */
#include "wizard/win32/readonly_file_dialog.h"

#include "contract/job_file_extension.h"
#include "contract/ordinal_case.h"
#include "settings/resource_ids.h"

CReadonlyFileDialog::CReadonlyFileDialog(const std::wstring& initialName, HWND owner,
                                         bool readOnlyJob, const std::wstring& jobFilePath,
                                         const std::wstring& filter,
                                         const std::wstring& refusalText,
                                         const std::wstring& readOnlyFileText,
                                         const std::wstring& caption, IMessageBoxes& messageBoxes)
    : CFileDialog(false, kJobFileDefaultExtension, initialName, kSaveJobFileFlags, filter, owner),
      readOnlyJob_(readOnlyJob),
      jobFilePath_(jobFilePath),
      refusalText_(refusalText),
      readOnlyFileText_(readOnlyFileText),
      caption_(caption),
      messageBoxes_(messageBoxes) {}

bool CReadonlyFileDialog::IsJobsOwnFile(const std::wstring& path) const {
    // An empty path is no match even when the job has no path yet and both strings are empty.
    return !path.empty() && SameIgnoringCase(path, jobFilePath_);
}

bool CReadonlyFileDialog::IsRefusedReadOnlyFile(const std::wstring& path) const {
    if ((Flags() & OFN_NOREADONLYRETURN) == 0 || path.empty()) return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a file that does not
    // exist yet would count as read-only. Folders are left out because the attribute does not stop
    // writing into them.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CReadonlyFileDialog::AdjustOverwritePrompt(const std::wstring& path) {
    const bool refused = (readOnlyJob_ && IsJobsOwnFile(path)) || IsRefusedReadOnlyFile(path);
    // Set as well as cleared, because the flag outlasts one choice: picking the read-only job's
    // own file turns the question off, and picking another writable file next must turn it on
    // again.
    SetFlag(OFN_OVERWRITEPROMPT, !refused);
}

void CReadonlyFileDialog::ShowRefusal(const std::wstring& text, const std::wstring& path) {
    messageBoxes_.Show(reinterpret_cast<WindowHandle>(DialogWindow()),
                       text + L"\r\n(" + path + L")", caption_, mb::kOk | mb::kIconExclamation);
}

std::wstring CReadonlyFileDialog::PendingPath() const {
    std::wstring typed = TypedPath();
    // The typed name wins, since the current selection can still be an earlier file.
    return typed.empty() ? CurrentPath() : typed;
}

LRESULT CReadonlyFileDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A typed name brings no selection change, and the dialog asks its
    // overwrite question before it reports the name as confirmed: decide on
    // the question for the typed name as OK reaches the dialog.
    if (message == WM_CANCELMODE || (message == WM_COMMAND && LOWORD(wParam) == IDOK))
        AdjustOverwritePrompt(PendingPath());
    // The base class comes second, so the flag already fits the name when it handles OK.
    return CFileDialog::WindowProc(message, wParam, lParam);
}

void CReadonlyFileDialog::OnFileNameChange() { AdjustOverwritePrompt(PendingPath()); }

// True turns the name down and false accepts it. The job's own file is tested first, so a
// read-only job whose file is also marked read-only gets the job's text, not the general one.
bool CReadonlyFileDialog::OnFileNameOK() {
    // The name being confirmed is in the path buffer by now.
    std::wstring path = GetPathName();
    if (path.empty()) path = CurrentPath();
    if (readOnlyJob_ && IsJobsOwnFile(path)) {
        ShowRefusal(refusalText_, jobFilePath_);
        return true;
    }
    if (IsRefusedReadOnlyFile(path)) {
        ShowRefusal(readOnlyFileText_, path);
        return true;
    }
    return false;
}

OpenJobFileChoice CJobFileDialogs::ShowOpenDialog(WindowHandle owner) {
    CFileDialog dialog(true, kJobFileDefaultExtension, L"", kOpenJobFileFlags,
                       strings_.ResourceString(IDS_JOB_FILE_FILTER), reinterpret_cast<HWND>(owner));
    OpenJobFileChoice choice;
    // On cancel the choice goes back as it was constructed, with no path filled in.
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
        strings_.ResourceString(IDS_READONLY_JOB), strings_.ResourceString(IDS_READONLY_FILE),
        request.caption, messageBoxes_);
    if (!request.initialFolder.empty()) dialog.SetInitialFolder(request.initialFolder);
    SaveJobFileChoice choice;
    if (dialog.DoModal() != IDOK) return choice;
    choice.result = dialog::kOk;
    choice.path = dialog.GetPathName();
    return choice;
}
