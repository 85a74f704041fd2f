/*
 * Runs the wizard modally by building the frame and its four pages on the stack, registering the
 * pages in order and returning the frame's modal result as an int. The pages see the caller's job,
 * settings and strings through references, so those must stay alive until the call returns.
 */
#include "wizard/win32/wizard_run.h"

#include "settings/resource_ids.h"
#include "ui/window_ref.h"
#include "wizard/win32/sheaf_main_dlg.h"
#include "wizard/win32/sheaf_page_dlg.h"
#include "wizard/win32/sheaf_printer_settings_dlg.h"
#include "wizard/win32/sheaf_save_print_dlg.h"
#include "wizard/win32/sheaf_selection_dlg.h"
#include "wizard/win32/sheaf_startup_dlg.h"

int RunBatchPrintWizard(const WizardFrameContext& context,
                        const CommonPrintProperties& entryDefaults,
                        const PrinterSettingsContext& printerSettings, WindowHandle parent) {
    // The host's window, wrapped for the run and let go untouched afterwards.
    CWindowRef host(reinterpret_cast<HWND>(parent));

    CSheafMainDlg frame(context);
    // Declared after the frame, so they go first; the frame only points at
    // them.
    CSheafStartupDlg startPage;
    const JobLocationsContext& app = context.locations;
    CSheafSelectionDlg selectionPage(
        SelectionPageServices{app.job, entryDefaults, app.strings, app.caption, app.platform});
    CSheafPrinterSettingsDlg settingsPage(printerSettings);
    CSheafSavePrintDlg savePrintPage;
    // The order of these calls fixes the page indices: the selection page comes second because the
    // frame rules address it as page::kFileSelection, which is 1. Swapping two calls would send
    // messages and buttons to the wrong page.
    frame.AddPage(&startPage, IDD_STARTUP_PAGE);
    frame.AddPage(&selectionPage, IDD_SELECTION_PAGE);
    frame.AddPage(&settingsPage, IDD_PRINTER_SETTINGS_PAGE);
    frame.AddPage(&savePrintPage, IDD_SAVE_PRINT_PAGE);

    const INT_PTR result = frame.DoModal(host.get());
    host.Detach();
    return static_cast<int>(result);
}
