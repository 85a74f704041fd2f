// The spooler over the platform's printing services: a printer device
// context per document (CreateDCW "WINSPOOL"), its paper and orientation set
// through DocumentPropertiesW and changed between pages with ResetDCW, the
// pages drawn with the GDI canvas, and the job asked about with GetJobW.
#pragma once

#include "print_job/print_spooler.h"

class CGdiPrintSpooler : public IPrintSpooler {
  public:
    std::optional<std::wstring> DefaultPrinter() override;
    bool IsInstalled(const std::wstring& printer) override;
    std::unique_ptr<IPrintDocument> StartDocument(const std::wstring& printer,
                                                  const std::wstring& title,
                                                  const PageSetup& firstPage,
                                                  std::wstring& error) override;
};
