// The viewer control as the pages use it: created hidden on a page, it opens
// a document, tells whether the document can be used, reports its sections
// and shows the host's print settings dialog. CVnMeridanViewer2 speaks this
// to the real control; tests of the pages' rules use a fake.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handles.h"
#include "viewer/viewer_sections.h"

enum class PrintSettingsCall {
    kReturned,  // the dialog ran; settings may or may not have been delivered
    kFailed,    // a dispatch exception, or no control to ask
};

class IDocumentViewer {
  public:
    virtual ~IDocumentViewer() = default;
    // Creates the control as a hidden child of page; false when it cannot be
    // created or lacks its main interface (every other operation then fails).
    virtual bool CreateViewer(WindowHandle page) = 0;
    virtual bool HasViewer() const = 0;
    virtual void DestroyViewer() = 0;
    // Opens the document at path; false when the control could not be asked.
    virtual bool LoadDocument(const std::wstring& path) = 0;
    // The document object's check: 0 when the document cannot be used (also
    // without a control); a control without a document object counts as 1.
    virtual std::int32_t CheckDocument() = 0;
    virtual ViewerSections ReadSections() = 0;
    virtual PrintSettingsCall ShowPrintSettings() = 0;
};
