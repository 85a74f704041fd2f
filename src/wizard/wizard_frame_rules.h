// The rules of the wizard frame, apart from its windows: the pages in order,
// which buttons each page shows, Back and Next, the finishing decision, Cancel
// with its two questions, saving, opening a job file, the log check box and
// the wizard messages of the pages.
//
// The Win32 frame (CSheafMainDlg) owns one CWizardFrameRules, implements
// IWizardFrameView over its windows and forwards its events:
//
//   frame constructed          AddPage(templateId) once per page, in order
//   WM_INITDIALOG              create the page windows in the page area, then
//                              OnInitDialog()
//   IDOK, also Enter           OnOK()
//   IDCANCEL, Escape,          OnCancel()
//     the close command
//   IDC_BACK                   OnBack()
//   IDC_SAVE_JOB               OnSave()
//   IDC_EDIT_PRINT_SETTINGS    OnEditPrintSettings()
//   IDC_OPEN_JOB               OnOpenJob()
//   IDC_OPEN_LOG               OnOpenLog()
//   UM_ENABLE_NEXT,            OnWizardMessage(message, wParam, lParam); a
//     UM_LOCK_NAVIGATION,        value is the message's reply, none means the
//     UM_UNLOCK_NAVIGATION and   message is not the frame's
//     UM_ENABLE_SETTINGS_BUTTON
//
// Every operation may show message boxes and file dialogs (modal windows
// owned by the frame). A command that arrives while another command waits
// for such a window is ignored, and so is every command once the frame has
// ended, and the command of a button that is hidden or disabled (a posted
// click still reaches such a button). The log check box is the exception:
// its click always toggles the choice, since the box itself has toggled. The
// rules take the buttons' visibility at start from dialog template 1005,
// which shows the row of the start page, and all buttons enabled.
//
// A page index outside the pages raises CInvalidArgumentError, a programming
// error; the binding lets no exception unwind through a window procedure.
//
// The rules call the view only from their operations, never while they are
// constructed, so the frame may pass itself as the view from its own
// constructor. The composition root takes the context from CWizardServices
// (interface/wizard_services.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "wizard/button_set.h"
#include "wizard/job_file_loader.h"
#include "wizard/job_locations.h"

// Page indices; the frame relies on this order.
namespace page {
inline constexpr int kStart = 0;
inline constexpr int kFileSelection = 1;
inline constexpr int kPrinterSettings = 2;
inline constexpr int kSaveAndPrint = 3;
}  // namespace page

// Results the frame ends with.
namespace frame_result {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
}  // namespace frame_result

// What the rules ask of the frame's windows.
class IWizardFrameView {
  public:
    virtual ~IWizardFrameView() = default;
    // The frame's window: the owner of every message box and file dialog.
    virtual WindowHandle FrameWindow() const = 0;
    // The frame's buttons, by control id (OK 1, Cancel 2, 3, 1101, 1102,
    // 1118, 1120).
    virtual IButtonSet& Buttons() = 0;
    // Runs the data exchange of page index in the saving direction; false
    // keeps the page shown.
    virtual bool ValidatePage(int index) = 0;
    virtual void ShowPage(int index, bool visible) = 0;
    virtual void SendToPage(int index, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) = 0;
    virtual void PostToPage(int index, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) = 0;
    // Destroys the window of every page, in order.
    virtual void DestroyPages() = 0;
    // Ends the modal run with result; the binding closes the frame.
    virtual void EndDialog(int result) = 0;
};

// Everything the frame's rules work with besides the view. The references
// must outlive the rules.
struct WizardFrameContext {
    // The job, strings, caption, platform (message boxes among it), job file
    // operations and job file dialogs; the frame's job locations are made
    // from it.
    JobLocationsContext locations;
    IJobFileLoader& loader;
    // The application's choice to open the job's log when printing ends.
    bool& openLogWhenDone;
};

class CWizardFrameRules {
  public:
    CWizardFrameRules(const WizardFrameContext& context, IWizardFrameView& view);
    CWizardFrameRules(const CWizardFrameRules&) = delete;
    CWizardFrameRules& operator=(const CWizardFrameRules&) = delete;

    // Appends a page with its dialog template id.
    void AddPage(unsigned templateId);
    unsigned PageTemplateId(std::size_t index) const;

    // Once the page windows exist: shows the first page, and clears the
    // application's choice to open the log, with the box unchecked to match.
    void OnInitDialog();

    // Shows page index; stays when the current page refuses to be left.
    void SetActivePage(int index);
    // Shows the buttons of page index and hides the others.
    void UpdateButtons(int index);

    void OnOK();
    void OnCancel();
    void OnBack();
    void OnSave();
    void OnEditPrintSettings();
    void OnOpenJob();
    void OnOpenLog();
    std::optional<std::intptr_t> OnWizardMessage(unsigned message, std::uintptr_t wParam,
                                                 std::intptr_t lParam);

    int currentPage() const { return currentPage_; }
    // The job's file is one the user opened with the read-only box checked.
    bool readOnlyJob() const { return IsReadOnlyJob(context_.locations.job); }
    // The frame has ended (EndDialog was called).
    bool ended() const { return ended_; }
    CJobLocations& locations() { return locations_; }

  private:
    class CommandScope;
    struct ButtonState {
        bool visible = false;
        bool enabled = true;
    };

    void SetButtonVisible(int buttonId, bool visible);
    void SetButtonEnabled(int buttonId, bool enabled);
    bool ButtonUsable(int buttonId) const;

    int LastPage() const { return static_cast<int>(pageTemplateIds_.size()) - 1; }
    void RequirePage(int index) const;
    // The finishing decision on the last page.
    void FinishJob();
    // The decision for a never-saved and for a changed job; true when the
    // wizard may close.
    bool DecideNeverSavedJob();
    bool DecideChangedJob();
    void End(int result);
    int ShowBox(const std::wstring& text, std::uint32_t flags);
    std::wstring String(unsigned id);

    WizardFrameContext context_;
    IWizardFrameView& view_;
    CJobLocations locations_;
    std::vector<unsigned> pageTemplateIds_;
    std::map<int, ButtonState> buttons_;
    int currentPage_ = -1;
    bool inCommand_ = false;
    bool ended_ = false;
};
