/*
 * Builds the dialogs before the services, which keep a reference to them; both are locals that
 * last until the modal run returns.
 */
#include "interface/wizard_composition.h"

#include "interface/wizard_services.h"
#include "wizard/win32/readonly_file_dialog.h"
#include "wizard/win32/wizard_run.h"

int RunWizardFor(CSheafBatchPrintApp& app, WindowHandle parent) {
    CJobFileDialogs dialogs(app, *app.platform().messageBoxes);
    CWizardServices services(app, dialogs);
    return RunBatchPrintWizard(services.Context(), app.defaultProps.common,
                               services.PrinterSettings(), parent);
}
