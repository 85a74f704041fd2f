// The spooler as the printing instance relies on it: the default printer,
// whether a printer is installed, and one spool job per document, page by
// page, handed on with EndDoc and then asked about until it is done.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sheaf/sheaf_canvas.h"
#include "sheaf/sheaf_page_transform.h"

// The paper and orientation of one page. The paper is chosen in this order:
// a driver paper identifier (> 0), a paper name, a size; with none of them
// the printer's own paper is kept.
struct PageSetup {
    std::int16_t paperId = 0;
    std::wstring paperName;
    std::int32_t paperWidth = 0;  // tenths of a millimetre, portrait (width <= height)
    std::int32_t paperHeight = 0;
    std::int32_t orientation = kSheafOrientationPortrait;
    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

// What the spooler says about a job it was handed.
enum class SpoolerJobState {
    kQueued,      // still in the queue
    kPrinted,     // reported printed
    kFailed,      // reported in error or deleted
    kGone,        // no longer in the queue: the spooler finished it
    kCannotTell,  // the spooler cannot be asked about it
};

// One spool job. Dropping it before Finish aborts the job.
class IPrintDocument {
  public:
    virtual ~IPrintDocument() = default;
    // Starts a page with the given setup; asImage renders the page to a
    // bitmap first. False when the device refuses the page.
    virtual bool StartPage(const PageSetup& setup, bool asImage) = 0;
    // The page in device units and the canvas to draw it on, valid between
    // StartPage and EndPage.
    virtual SheafPageArea PageArea() = 0;
    virtual ISheafCanvas& Canvas() = 0;
    virtual bool EndPage() = 0;
    // Hands the document on to the spooler; false when it refuses it.
    virtual bool Finish() = 0;
    // Asked after Finish, as often as needed.
    virtual SpoolerJobState QueryJob() = 0;
};

class IPrintSpooler {
  public:
    virtual ~IPrintSpooler() = default;
    virtual std::optional<std::wstring> DefaultPrinter() = 0;
    virtual bool IsInstalled(const std::wstring& printer) = 0;
    // Starts a spool job titled `title` on the printer, set up for its first
    // page (some drivers take the paper only at the start of a job); null
    // with the reason in error when the printer cannot start one.
    virtual std::unique_ptr<IPrintDocument> StartDocument(const std::wstring& printer,
                                                          const std::wstring& title,
                                                          const PageSetup& firstPage,
                                                          std::wstring& error) = 0;
};
