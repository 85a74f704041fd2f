// The host's print settings dialog. It finds the batch print module's shared
// record through the "BatchPrint" value of the printing key, starts from the
// settings in it, and on OK hands the chosen settings back to the module by
// calling its SetBatchPrintProp with a record of its own, before it returns.
// Cancel hands nothing back. Besides the spooler's printers it offers
// "Publish to PDF", whose papers are the standard papers of our own table;
// no driver is asked about it. Its texts are English only.
#pragma once

#include <windows.h>

#include <memory>

#include "platform/printing.h"
#include "sheaf/sheaf_document.h"

enum class PrintSettingsOutcome {
    kConfirmed,  // the settings were handed back
    kCancelled,  // the user cancelled; nothing was handed back
    kNoRecord,   // no batch print waits for settings; the user was told
    kFailed,     // the dialog could not be shown
};

// owner: the window the dialog is owned by (and disables while it runs).
// document: the open document, for the preview of its first sheet (may be
// null).
PrintSettingsOutcome ShowPrintSettingsDialog(HWND owner,
                                             std::shared_ptr<const SheafDocument> document);
// The same over the given printing services, with the dialog's template
// from resources. An exception raised while the dialog runs (while it starts
// included) ends it and reaches the caller.
PrintSettingsOutcome ShowPrintSettingsDialog(HWND owner,
                                             std::shared_ptr<const SheafDocument> document,
                                             IPrinting& printing, HINSTANCE resources);
