// One run of the wizard: the frame over the host's window with its four
// pages, modal, and everything gone again when it returns.
#pragma once

#include "model/print_properties.h"
#include "platform/handles.h"
#include "wizard/printer_settings_rules.h"
#include "wizard/wizard_frame_rules.h"

// The result the frame ended with (1 OK, 2 Cancel, -1 when it could not be
// shown). The host's window is only borrowed: it is never destroyed. An
// exception raised while the frame runs ends the run and passes on from
// here, after the pages and the frame have gone. New job entries take their
// settings from entryDefaults; the printer settings page works on
// printerSettings.
int RunBatchPrintWizard(const WizardFrameContext& context,
                        const CommonPrintProperties& entryDefaults,
                        const PrinterSettingsContext& printerSettings, WindowHandle parent);
