// The spooler over the platform's printing services: the printer, its device
// settings, its papers and the state of its jobs through IPrinting, a printer
// device context per document (CreateDCW "WINSPOOL") with its paper and
// orientation merged by the driver and changed between pages with ResetDCW,
// and the pages drawn with the GDI canvas.
#pragma once

#include "platform/printing.h"
#include "print_job/print_spooler.h"

class CGdiPrintSpooler : public IPrintSpooler {
  public:
    // printing outlives the spooler and every document it starts.
    explicit CGdiPrintSpooler(IPrinting& printing) : printing_(printing) {}
    std::optional<std::wstring> DefaultPrinter() override;
    bool IsInstalled(const std::wstring& printer) override;
    std::unique_ptr<IPrintDocument> StartDocument(const std::wstring& printer,
                                                  const std::wstring& title,
                                                  const PageSetup& firstPage,
                                                  std::wstring& error) override;

  private:
    IPrinting& printing_;
};
