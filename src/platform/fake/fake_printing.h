// Printers in memory, with every oddity a real driver or spooler can show: no
// default printer, a printer that went away, lists of unequal length, error
// counts, settings sizes a block cannot be built from, a block that cannot be
// allocated, a current paper the driver does not list. Names are compared
// without regard to case, as the spooler does.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_text.h"
#include "platform/printing.h"

struct FakePrinter {
    // What the driver reports. Counts default to the list lengths; set one to
    // a negative number for an error, or lower for a short answer.
    DeviceSettings settings{9, printing::kFieldOrientation | printing::kFieldPaperSize,
                            printing::kOrientationPortrait};
    std::int32_t settingsSize = 228;
    DeviceSettingsRead settingsRead = DeviceSettingsRead::kRead;
    std::optional<std::wstring> port = L"LPT1:";
    std::vector<std::wstring> paperNames;
    std::vector<std::int16_t> paperIds;
    std::vector<PaperDimensions> paperSizes;
    std::optional<std::int32_t> paperNameCount;
    std::optional<std::int32_t> paperIdCount;
    std::optional<std::int32_t> paperSizeCount;
    // The printer is listed but cannot be opened (it no longer exists).
    bool gone = false;
};

class FakePrinting : public IPrinting {
  public:
    // A usable platform by default: one printer, kDefaultPrinter, the default.
    static constexpr wchar_t kDefaultPrinter[] = L"Fake Printer";
    FakePrinting();

    std::optional<std::wstring> DefaultPrinterName() override;
    std::unique_ptr<IOpenPrinter> OpenNamedPrinter(const std::wstring& name) override;
    std::vector<std::wstring> PrinterNames() override;
    std::int32_t PaperNames(const std::wstring& printer, const std::wstring& port,
                            std::vector<PaperNameEntry>& names) override;
    std::int32_t PaperIds(const std::wstring& printer, const std::wstring& port,
                          std::vector<std::int16_t>& ids) override;
    std::int32_t PaperSizes(const std::wstring& printer, const std::wstring& port,
                            std::vector<PaperDimensions>& sizes) override;

    // Set-up. A printer with the usual three papers (Letter 1, Legal 5, A4 9).
    FakePrinter& AddPrinter(const std::wstring& name);
    FakePrinter& Printer(const std::wstring& name) { return printers_.at(name); }

    // nullopt: the platform reports no default printer.
    std::optional<std::wstring> defaultPrinter;

    // What the module did.
    int openPrinters = 0;  // opened and not yet closed
    int opens = 0;
    std::vector<std::wstring> openedNames;   // every name an open was tried with
    std::vector<std::wstring> queriedPorts;  // port of every paper list query
    std::vector<std::int32_t> requestedBlockSizes;

  private:
    const FakePrinter* Find(const std::wstring& name) const;
    std::map<std::wstring, FakePrinter, fake::LessIgnoringCase> printers_;
};
