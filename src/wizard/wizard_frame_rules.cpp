/*
 * Drives the wizard through its pages by turning button events and page messages into calls on the
 * view. Commands other than the log toggle enter through a CommandScope, and most then check the
 * recorded button state before they move between pages, save or open a job. Page changes go
 * through SetActivePage, which may refuse, so callers read currentPage_ again afterwards. Next on
 * the last page compares the job with its file and either closes the frame through End or leaves
 * it open.
 */
#include "wizard/wizard_frame_rules.h"

#include "contract/ordinal_case.h"
#include "model/record_errors.h"
#include "model/scoped_flag.h"
#include "platform/message_boxes.h"
#include "settings/resource_ids.h"
#include "wizard/job_paths.h"
#include "wizard/wizard_messages.h"

namespace {

constexpr std::uint32_t kQuestion = mb::kYesNoCancel | mb::kIconQuestion;

}  // namespace

// Marks a command as running while it may wait for modal windows, so that a
// second command arriving meanwhile is turned away.
class CWizardFrameRules::CommandScope {
  public:
    // A scope enters when no other command runs and the frame has not ended. A nested scope finds
    // inCommand_ already true, stays out, and its destructor leaves the flag to the outer scope
    // that set it.
    explicit CommandScope(CWizardFrameRules& rules)
        : rules_(rules), entered_(!rules.inCommand_ && !rules.ended_) {
        if (entered_) rules_.inCommand_ = true;
    }
    ~CommandScope() {
        if (entered_) rules_.inCommand_ = false;
    }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;
    bool entered() const { return entered_; }

  private:
    CWizardFrameRules& rules_;
    bool entered_;
};

CWizardFrameRules::CWizardFrameRules(const WizardFrameContext& context, IWizardFrameView& view)
    : context_(context), view_(view), locations_(context.locations) {
    // Dialog template 1005 shows OK and Cancel and hides the buttons of the
    // pages, as on the start page.
    buttons_[button::kOk] = {true, true};
    buttons_[button::kCancel] = {true, true};
    for (int id : {IDC_BACK, IDC_OPEN_JOB, IDC_EDIT_PRINT_SETTINGS, IDC_SAVE_JOB, IDC_OPEN_LOG})
        buttons_[id] = {false, true};
}

void CWizardFrameRules::AddPage(unsigned templateId) { pageTemplateIds_.push_back(templateId); }

unsigned CWizardFrameRules::PageTemplateId(std::size_t index) const {
    if (index >= pageTemplateIds_.size()) throw CInvalidArgumentError("no such wizard page");
    return pageTemplateIds_[index];
}

// Without pages LastPage() is -1, so every index raises, 0 included.
void CWizardFrameRules::RequirePage(int index) const {
    if (index < 0 || index > LastPage()) throw CInvalidArgumentError("no such wizard page");
}

void CWizardFrameRules::OnInitDialog() {
    // Asked for here and not in the constructor, because the view must not be called while the
    // frame is still being constructed.
    locations_.SetOwner(view_.FrameWindow());
    if (!pageTemplateIds_.empty()) SetActivePage(page::kStart);
    // The box is never read; each click toggles the choice, so both start
    // from "no".
    context_.openLogWhenDone = false;
    view_.Buttons().SetChecked(IDC_OPEN_LOG, false);
}

// The page being left is validated before anything changes. When it refuses, currentPage_ and both
// windows stay as they were, and the caller learns this only by reading currentPage_. The first
// call finds currentPage_ at -1 and has no page to validate or hide.
void CWizardFrameRules::SetActivePage(int index) {
    RequirePage(index);
    if (currentPage_ >= 0) {
        if (!view_.ValidatePage(currentPage_)) return;
        view_.ShowPage(currentPage_, false);
    }
    currentPage_ = index;
    view_.ShowPage(currentPage_, true);
    // Sent after ShowPage, so the page is already visible when it is told of the waiting report.
    if (currentPage_ == page::kFileSelection && context_.locations.job.missingFilesPending)
        view_.SendToPage(page::kFileSelection, UM_SHOW_MISSING_FILES, 0, 0);
}

// Starts from one base state, Back shown and the page buttons hidden, and then applies the
// differences of the page. Going from the last page to page 2 thus hides Save and the log box
// without either case knowing the other. OK and Cancel are not touched.
void CWizardFrameRules::UpdateButtons(int index) {
    SetButtonVisible(IDC_BACK, true);
    for (int id : {IDC_EDIT_PRINT_SETTINGS, IDC_SAVE_JOB, IDC_OPEN_JOB, IDC_OPEN_LOG})
        SetButtonVisible(id, false);
    switch (index) {
        case page::kStart:
            SetButtonVisible(IDC_BACK, false);
            break;
        case page::kFileSelection:
            SetButtonVisible(IDC_OPEN_JOB, true);
            break;
        case page::kPrinterSettings:
            SetButtonVisible(IDC_EDIT_PRINT_SETTINGS, true);
            break;
        case page::kSaveAndPrint:
            SetButtonVisible(IDC_SAVE_JOB, true);
            SetButtonVisible(IDC_OPEN_LOG, true);
            break;
        default:
            break;
    }
}

void CWizardFrameRules::OnBack() {
    CommandScope command(*this);
    if (!command.entered() || !ButtonUsable(IDC_BACK)) return;
    if (currentPage_ > 0) {
        if (currentPage_ == LastPage())
            view_.Buttons().SetText(button::kOk, String(IDS_NEXT_BUTTON));
        SetActivePage(currentPage_ - 1);
    }
    // On the first page there is nowhere to go back to, and the command merely refreshes the
    // buttons.
    UpdateButtons(currentPage_);
}

void CWizardFrameRules::OnOK() {
    CommandScope command(*this);
    if (!command.entered() || !ButtonUsable(button::kOk)) return;
    if (currentPage_ < LastPage()) {
        SetActivePage(currentPage_ + 1);
        // Tests the page actually reached. With four pages, Next on page 2 gives 3, which equals
        // LastPage(), and the button gets the finish label; if page 2 refuses to be left, the
        // index is still 2 and the label stays.
        if (currentPage_ == LastPage())
            view_.Buttons().SetText(button::kOk, String(IDS_FINISH_BUTTON));
        UpdateButtons(currentPage_);
        return;
    }
    FinishJob();
}

// The wizard closes only when a branch sets close; the job as saved suffices, while a new or
// changed one needs the user's answer first.
void CWizardFrameRules::FinishJob() {
    bool close = false;
    switch (context_.locations.jobFile.CompareJobWithFile()) {
        case IJobFileOperations::kJobUnchanged:
            close = true;
            break;
        case IJobFileOperations::kJobNotSaved:
            close = DecideNeverSavedJob();
            break;
        case IJobFileOperations::kJobChanged:
            close = DecideChangedJob();
            break;
        default:
            // The saved file cannot be read: nothing can be said about the job.
            ShowBox(String(IDS_NOT_A_JOB_FILE), mb::kOk);
            break;
    }
    if (close) End(frame_result::kOk);
}

bool CWizardFrameRules::DecideNeverSavedJob() {
    const int answer = ShowBox(String(IDS_SAVE_NEW_JOB), kQuestion);
    // Starting from kStay makes Cancel, or an answer other than Yes and No, keep the wizard open.
    // Yes and No both go through SaveJob and differ in its argument.
    int saved = CJobLocations::kStay;
    if (answer == mb::kAnswerYes) saved = locations_.SaveJob(false);
    if (answer == mb::kAnswerNo) saved = locations_.SaveJob(true);
    if (saved == CJobLocations::kStay || saved == CJobLocations::kSaveFailed) return false;
    // Nothing was written when no name could be made for the job (its first
    // entry has none): without a file there is nothing to hand to printing.
    if (context_.locations.job.jobFilePath.empty()) {
        locations_.ReportSaveFailure(L"");
        return false;
    }
    return true;
}

bool CWizardFrameRules::DecideChangedJob() {
    const std::wstring path = context_.locations.job.jobFilePath;
    const std::wstring text =
        String(IDS_JOB_CHANGED_BEFORE) + L" " + path + L" " + String(IDS_JOB_CHANGED_AFTER);
    const int answer = ShowBox(text, kQuestion);
    if (answer == mb::kAnswerYes) {
        if (IsReadOnlyJob(context_.locations.job)) {
            // The save dialog refuses the job's own file. Cancelled, the job
            // prints as last saved; a save that failed keeps the wizard open.
            return locations_.SaveJob(false) != CJobLocations::kSaveFailed;
        }
        // A writable job goes straight back to its own path without a file dialog; a failed write
        // is reported and keeps the wizard open.
        if (!context_.locations.jobFile.SaveJobFile(path, true)) {
            locations_.ReportSaveFailure(path);
            return false;
        }
        return true;
    }
    // No still calls SaveJob, and the wizard closes unless that call stays or fails.
    if (answer == mb::kAnswerNo) {
        const int saved = locations_.SaveJob(true);
        return saved != CJobLocations::kStay && saved != CJobLocations::kSaveFailed;
    }
    return false;
}

// No button state is checked here, since Escape and the close command arrive too, and locking the
// navigation leaves Cancel enabled. Staying at the save question skips the second question.
void CWizardFrameRules::OnCancel() {
    CommandScope command(*this);
    if (!command.entered()) return;
    if (locations_.PromptSaveChanges() == CJobLocations::kStay) return;
    if (ShowBox(String(IDS_CANCEL_WIZARD), mb::kOkCancel | mb::kIconQuestion) == mb::kAnswerOk)
        End(frame_result::kCancel);
}

void CWizardFrameRules::OnSave() {
    CommandScope command(*this);
    if (!command.entered() || !ButtonUsable(IDC_SAVE_JOB)) return;
    locations_.SaveJob(false);
}

void CWizardFrameRules::OnEditPrintSettings() {
    CommandScope command(*this);
    if (!command.entered() || !ButtonUsable(IDC_EDIT_PRINT_SETTINGS)) return;
    RequirePage(page::kPrinterSettings);
    // Posted, not sent, so that this command's scope has closed before the page handles the
    // message.
    view_.PostToPage(page::kPrinterSettings, UM_EDIT_PRINT_SETTINGS, 0, 0);
}

void CWizardFrameRules::OnOpenLog() { context_.openLogWhenDone = !context_.openLogWhenDone; }

void CWizardFrameRules::OnOpenJob() {
    CommandScope command(*this);
    if (!command.entered() || !ButtonUsable(IDC_OPEN_JOB)) return;
    RequirePage(page::kFileSelection);
    CJobState& job = context_.locations.job;

    const int prompt = locations_.PromptSaveChanges();
    // An unreadable job file ends the command just as staying does, before the open dialog
    // appears.
    if (prompt == CJobLocations::kStay || prompt == IJobFileOperations::kJobFileUnreadable) return;

    const OpenJobFileChoice choice = context_.locations.dialogs.ShowOpenDialog(view_.FrameWindow());
    if (choice.result != dialog::kOk) return;
    if (!HasJobFileExtension(choice.path)) return;
    // The file is already the job; only after the user declined to save the
    // changes is it read again, which discards them.
    if (SameIgnoringCase(choice.path, job.jobFilePath) && prompt != mb::kAnswerNo) return;

    // The entry count cannot tell whether the job was replaced, as 0 may also mean an emptied job.
    // A changed load counter does.
    const unsigned loadsBefore = job.jobLoadCount;
    int count = 0;
    {
        const CScopedFlag checkFiles(job.checkFilesOnLoad);
        const CScopedFlag readOnly(job.loadReadOnly, choice.readOnly);
        count = context_.loader.LoadJobFile(choice.path);
    }
    // The load replaced the job (entries were read, or an XML file without
    // entries emptied it) and made the chosen file the job's: only then does
    // the read-only box speak of the job, and the page must show what it
    // now holds, also when that is nothing.
    const bool replaced = job.jobLoadCount != loadsBefore;
    if (replaced) {
        // Cleared for a writable choice, so that the read-only mark of an earlier job does not
        // linger.
        job.readOnlyJobFile = choice.readOnly ? job.jobFilePath : std::wstring();
        // Sent before the page is left, so that its list matches the new job when SetActivePage
        // validates it.
        view_.SendToPage(page::kFileSelection, UM_JOB_LOADED, 0, 0);
    }

    if (count > 0) {
        UpdateButtons(currentPage_ + 1);
        SetActivePage(currentPage_ + 1);
        if (job.missingFilesPending) {
            // Cleared before the box is shown, so nothing can show it twice.
            job.missingFilesPending = false;
            const std::wstring report = job.missingFilesReport;
            ShowBox(report, mb::kOk);
        }
    } else if (count == 0) {
        ShowBox(String(IDS_NOT_A_JOB_FILE), mb::kOk);
    }
}

// Takes no CommandScope, so pages can switch buttons even while a command waits for a modal
// window.
std::optional<std::intptr_t> CWizardFrameRules::OnWizardMessage(unsigned message,
                                                                std::uintptr_t /*wParam*/,
                                                                std::intptr_t lParam) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    switch (message) {
        case UM_ENABLE_NEXT:
            // Just the low word counts: lParam 0x10000 disables OK and 1 enables it.
            // UM_ENABLE_SETTINGS_BUTTON tests the whole value, so there 0x10000 enables.
            SetButtonEnabled(button::kOk, (bits & 0xFFFFu) != 0);
            return 0;
        case UM_LOCK_NAVIGATION:
            SetButtonEnabled(button::kOk, false);
            SetButtonEnabled(IDC_BACK, false);
            SetButtonEnabled(IDC_OPEN_JOB, false);
            return 1;
        case UM_UNLOCK_NAVIGATION:
            SetButtonEnabled(IDC_BACK, true);
            SetButtonEnabled(IDC_OPEN_JOB, true);
            return 1;
        case UM_ENABLE_SETTINGS_BUTTON:
            SetButtonEnabled(IDC_EDIT_PRINT_SETTINGS, bits != 0);
            return 0;
        default:
            return std::nullopt;
    }
}

void CWizardFrameRules::End(int result) {
    // Set before the windows go, so a command arriving during their destruction finds the frame
    // ended and is turned away.
    ended_ = true;
    view_.DestroyPages();
    view_.EndDialog(result);
}

// The record in buttons_ and the real control change together, because ButtonUsable judges by the
// record and never asks the window. Visibility and enabling are kept apart: a button disabled
// while hidden is still disabled when shown.
void CWizardFrameRules::SetButtonVisible(int buttonId, bool visible) {
    buttons_[buttonId].visible = visible;
    view_.Buttons().SetVisible(buttonId, visible);
}

void CWizardFrameRules::SetButtonEnabled(int buttonId, bool enabled) {
    buttons_[buttonId].enabled = enabled;
    view_.Buttons().SetEnabled(buttonId, enabled);
}

bool CWizardFrameRules::ButtonUsable(int buttonId) const {
    // Looked up with find, so an id without a record counts as unusable and no entry is created
    // for it.
    const auto it = buttons_.find(buttonId);
    return it != buttons_.end() && it->second.visible && it->second.enabled;
}

int CWizardFrameRules::ShowBox(const std::wstring& text, std::uint32_t flags) {
    return context_.locations.platform.messageBoxes->Show(view_.FrameWindow(), text,
                                                          context_.locations.caption, flags);
}

std::wstring CWizardFrameRules::String(unsigned id) {
    return context_.locations.strings.ResourceString(id);
}
