// Printing services over the spooler: the default printer, printers opened by
// name (each handle closed by its owner), their device settings and port, and
// the driver's paper lists.
#pragma once

#include "platform/printing.h"

class Win32Printing : public IPrinting {
  public:
    std::optional<std::wstring> DefaultPrinterName() override;
    std::unique_ptr<IOpenPrinter> OpenNamedPrinter(const std::wstring& name) override;
    std::vector<std::wstring> PrinterNames() override;
    std::int32_t PaperNames(const std::wstring& printer, const std::wstring& port,
                            std::vector<PaperNameEntry>& names) override;
    std::int32_t PaperIds(const std::wstring& printer, const std::wstring& port,
                          std::vector<std::int16_t>& ids) override;
    std::int32_t PaperSizes(const std::wstring& printer, const std::wstring& port,
                            std::vector<PaperDimensions>& sizes) override;
};
