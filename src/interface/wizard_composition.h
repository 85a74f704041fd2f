// The wizard as the DLL runs it: its frame and pages over the application's
// job, strings, platform and job file dialogs.
#pragma once

#include "interface/batch_print_app.h"

// Runs the wizard modally over parent; the frame's result (1 for OK).
int RunWizardFor(CSheafBatchPrintApp& app, WindowHandle parent);
