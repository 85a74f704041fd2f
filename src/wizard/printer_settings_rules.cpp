#include "wizard/printer_settings_rules.h"

#include "contract/ordinal_case.h"
#include "jobfile/job_documents.h"
#include "model/scoped_flag.h"
#include "platform/file_queries.h"
#include "settings/resource_ids.h"
#include "wizard/settings_summary.h"

CPrinterSettingsRules::CPrinterSettingsRules(const PrinterSettingsContext& context,
                                             IPrinterSettingsView& view, IDocumentViewer& viewer)
    : context_(context), view_(view), viewer_(viewer) {}

void CPrinterSettingsRules::OnInitDialog() {
    // A control that cannot be made is tried again at the first request.
    viewer_.CreateViewer(view_.PageWindow());
    context_.record.CloseSharedRecord();
}

void CPrinterSettingsRules::OnDestroy() {
    if (viewer_.HasViewer()) viewer_.DestroyViewer();
    loadedPath_.clear();
    context_.record.CloseSharedRecord();
}

void CPrinterSettingsRules::OnShow() {
    ISettingsList& list = view_.List();
    list.DeleteAllRows();
    // Every entry gets its row, one without a name too: the job prints it,
    // so the user sees it here.
    const CJobEntryList& entries = context_.job.jobEntries;
    for (std::size_t i = 0; i < entries.Size(); ++i) {
        list.AppendRow(EntryNameText(entries.At(i)), EntryImage(entries.At(i)));
        WriteSummary(static_cast<int>(i));
    }
    if (list.RowCount() == 0) return;
    list.SelectOnly(0);
    list.Focus();
    view_.EnableSettingsButton(IsSheafFile(list.CellText(0, 0)));
}

bool CPrinterSettingsRules::SelectionIsAllDocuments() const {
    const std::vector<int> rows = view_.List().SelectedRows();
    if (rows.empty()) return false;
    for (int row : rows) {
        if (!IsSheafFile(view_.List().CellText(row, 0))) return false;
    }
    return true;
}

void CPrinterSettingsRules::OnListClick() { view_.EnableSettingsButton(SelectionIsAllDocuments()); }

void CPrinterSettingsRules::OnListDoubleClick() {
    const int mark = view_.List().SelectionMark();
    if (mark < 0 || mark >= view_.List().RowCount()) return;
    if (IsSheafFile(view_.List().CellText(mark, 0))) view_.PostSettingsRequest();
}

void CPrinterSettingsRules::OnEditPrintSettings() {
    // A burst of requests is one request.
    view_.RemoveQueuedRequests();
    // One posted from inside the host's dialog of a running request is dropped.
    if (busy_) return;
    const CScopedFlag running(busy_);
    RunRequest();
}

void CPrinterSettingsRules::RunRequest() {
    CJobEntryList& entries = context_.job.jobEntries;
    const std::vector<int> rows = view_.List().SelectedRows();
    if (rows.empty()) return;
    // Rows are built from the job; a list out of step with it asks nothing.
    const auto first = static_cast<std::size_t>(rows.front());
    if (rows.front() < 0 || first >= entries.Size()) return;
    const CBatchPrintProp& entry = entries.At(first);
    if (entry.fileName == nullptr || entry.folder == nullptr || !IsSheafFile(entry.fileName))
        return;
    const std::wstring path = std::wstring(entry.folder) + L"\\" + entry.fileName;

    if (context_.record.SharedRecord() == nullptr) context_.record.PublishSharedRecord();

    if (!SameIgnoringCase(path, loadedPath_)) {
        if (!PathExists(context_.fileSystem, path)) {
            Tell(path, IDS_DOCUMENT_MISSING);
            return;
        }
        loadedPath_.clear();
        // Without a control nothing can show the host's dialog.
        if (!viewer_.HasViewer() && !viewer_.CreateViewer(view_.PageWindow())) {
            Tell(path, IDS_PRINT_SETTINGS_FAILED);
            return;
        }
        if (!viewer_.LoadDocument(path)) {
            Tell(path, IDS_PRINT_SETTINGS_FAILED);
            return;
        }
        if (viewer_.CheckDocument() == 0) return;
        loadedPath_ = path;
    }

    // The host's dialog starts from the record and answers into it: without
    // one it could neither start from the document's settings nor hand any
    // back.
    CSharedRecord* holder = context_.record.SharedRecord();
    if (holder == nullptr || !holder->HasView() || !holder->StoreCommon(entry.common)) {
        Tell(path, IDS_PRINT_SETTINGS_FAILED);
        return;
    }

    // Only what the host hands back during this dialog counts.
    context_.propsReceived = false;
    if (viewer_.ShowPrintSettings() == PrintSettingsCall::kFailed) {
        Tell(path, IDS_PRINT_SETTINGS_FAILED);
        return;
    }
    if (!context_.propsReceived) return;
    context_.propsReceived = false;

    // The confirmed settings are taken aside first: the record is another
    // party's memory, and the entries are written only from this copy.
    holder = context_.record.SharedRecord();
    const CBatchPrintProp* shared = holder != nullptr ? holder->Record() : nullptr;
    if (shared == nullptr) return;
    CommonPrintProperties chosen;
    CopyFrom(chosen, shared->common);

    for (int row : view_.List().SelectedRows()) {
        if (row < 0 || static_cast<std::size_t>(row) >= entries.Size()) continue;
        CBatchPrintProp& target = entries.At(static_cast<std::size_t>(row));
        if (IsSameSettings(target, chosen)) continue;
        CopyFrom(target.common, chosen);
        WriteSummary(row);
    }
}

void CPrinterSettingsRules::WriteSummary(int row) {
    const std::array<std::wstring, 6> texts =
        SettingsSummary(context_.job.jobEntries.At(static_cast<std::size_t>(row)));
    for (std::size_t column = 0; column < texts.size(); ++column)
        view_.List().SetCellText(row, static_cast<int>(column + 1), texts[column]);
}

void CPrinterSettingsRules::Tell(const std::wstring& path, unsigned stringId) {
    context_.messageBoxes.Show(view_.PageWindow(),
                               path + L" " + context_.strings.ResourceString(stringId),
                               context_.caption, mb::kOk | mb::kIconInformation);
}
