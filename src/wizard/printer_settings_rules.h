// The rules of the printer settings page, apart from its windows: the list
// built from the job on show, the settings button set by the selection, and
// the settings request that hands the first selected document's settings to
// the host's print settings dialog and gives what the host confirms to every
// selected row.
//
// The Win32 page (CSheafPrinterSettingsDlg) owns one CPrinterSettingsRules,
// implements IPrinterSettingsView over its list and windows and forwards:
//
//   WM_INITDIALOG            OnInitDialog() once the list has its columns and
//                            the viewer control has been asked for
//   WM_SHOWWINDOW (shown)    OnShow()
//   NM_CLICK on the list     OnListClick()
//   NM_DBLCLK on the list    OnListDoubleClick()
//   UM_EDIT_PRINT_SETTINGS   OnEditPrintSettings()
//   WM_DESTROY               OnDestroy()
//
// The host's dialog runs modally inside OnEditPrintSettings and dispatches
// window messages meanwhile, further requests among them: those are dropped
// while one runs.
#pragma once

#include <string>
#include <vector>

#include "handoff/shared_record.h"
#include "model/job_state.h"
#include "platform/file_system.h"
#include "platform/handles.h"
#include "platform/message_boxes.h"
#include "settings/resource_strings.h"
#include "viewer/document_viewer.h"
#include "wizard/report_list.h"

// The page's report list: row i stands for job entry i.
// The settings list: one row per job entry, its name in column 0 and the
// summary of its settings in columns 1 to 6.
class ISettingsList : public IReportList {
  public:
    // Appends a row with its column-0 text and image.
    virtual void AppendRow(const std::wstring& name, int image) = 0;
    // The selected rows in ascending order.
    virtual std::vector<int> SelectedRows() const = 0;
};

// What the rules ask of the page's windows.
class IPrinterSettingsView {
  public:
    virtual ~IPrinterSettingsView() = default;
    virtual ISettingsList& List() = 0;
    // The page: parent of the viewer control and owner of its messages.
    virtual WindowHandle PageWindow() const = 0;
    // Tells the frame to enable or disable its settings button.
    virtual void EnableSettingsButton(bool enabled) = 0;
    // Removes every settings request waiting in the page's message queue.
    virtual void RemoveQueuedRequests() = 0;
    // Queues a settings request to the page itself.
    virtual void PostSettingsRequest() = 0;
};

// The application's shared record as the page uses it.
class ISharedRecordOwner {
  public:
    virtual ~ISharedRecordOwner() = default;
    // The holder, or null when the application has none.
    virtual CSharedRecord* SharedRecord() = 0;
    // Without a holder: opens a fresh record and publishes its name in
    // "BatchPrint", as the hand-off does; failures leave a holder without a
    // view, or none.
    virtual void PublishSharedRecord() = 0;
    // Closes and releases the holder, if any.
    virtual void CloseSharedRecord() = 0;
};

// Everything the page's rules work with besides its view. The references
// must outlive the rules.
struct PrinterSettingsContext {
    CJobState& job;
    IResourceStrings& strings;
    const std::wstring& caption;
    IMessageBoxes& messageBoxes;
    IFileSystem& fileSystem;
    ISharedRecordOwner& record;
    // Set by SetBatchPrintProp while the host's dialog runs.
    bool& propsReceived;
};

class CPrinterSettingsRules {
  public:
    CPrinterSettingsRules(const PrinterSettingsContext& context, IPrinterSettingsView& view,
                          IDocumentViewer& viewer);
    CPrinterSettingsRules(const CPrinterSettingsRules&) = delete;
    CPrinterSettingsRules& operator=(const CPrinterSettingsRules&) = delete;

    // Creates the viewer control and closes the record of an earlier use.
    void OnInitDialog();
    // Rebuilds the list: a row for every job entry.
    void OnShow();
    // The settings button follows the selection: enabled only when every
    // selected row is a Sheaf document.
    void OnListClick();
    // A Sheaf document at the selection mark asks for a settings request.
    void OnListDoubleClick();
    void OnEditPrintSettings();
    // Destroys the viewer control and closes the record.
    void OnDestroy();

    // Whether every selected row is a Sheaf document (false with none).
    bool SelectionIsAllDocuments() const;
    const std::wstring& loadedPath() const { return loadedPath_; }
    bool busy() const { return busy_; }

  private:
    void RunRequest();
    void WriteSummary(int row);
    void Tell(const std::wstring& path, unsigned stringId);

    PrinterSettingsContext context_;
    IPrinterSettingsView& view_;
    IDocumentViewer& viewer_;
    std::wstring loadedPath_;
    bool busy_ = false;
};
