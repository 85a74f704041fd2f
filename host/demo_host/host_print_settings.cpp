/*
 * Fills the record given to the batch print module, first with fixed starting values and then with
 * the default printer's own settings. LoadFromDefaultPrinter clears the strings and record before
 * it asks for a printer, and calls Bind last on both ways out, because the record holds raw
 * pointers into the strings.
 */
#include "host_print_settings.h"

#include <winspool.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/win32/win32_printing.h"

namespace {

// The printer's own defaults (paper and orientation); false when the driver
// does not answer.
bool ReadPrinterDefaults(IPrinting& printing, const std::wstring& printer, DEVMODEW& out) {
    const std::unique_ptr<IOpenPrinter> opened = printing.OpenNamedPrinter(printer);
    if (!opened) return false;
    std::vector<std::byte> block;
    if (opened->ReadFullDeviceSettings(block) != DeviceSettingsRead::kRead) return false;
    std::memcpy(&out, block.data(), sizeof(out));
    return true;
}

}  // namespace

// Has to run after any change to the three strings, since assigning to one may move its buffer and
// leave the record with a stale pointer. An empty string becomes a null pointer.
void CHostPrintSettings::Bind() {
    record_.printerName = printerName_.empty() ? nullptr : printerName_.data();
    record_.paperName = paperName_.empty() ? nullptr : paperName_.data();
    record_.printRangeStr = rangeText_.empty() ? nullptr : rangeText_.data();
}

bool CHostPrintSettings::LoadFromDefaultPrinter() {
    record_ = CommonPrintProperties{};
    printerName_.clear();
    paperName_.clear();
    rangeText_.clear();
    record_.orientation = DMORIENT_PORTRAIT;
    record_.printColor = 0;
    record_.markupColor = 0;
    record_.copies = 1;
    record_.collate = 1;
    record_.fitToPaper = 1;
    record_.printToScale = 100;
    record_.useDefaultResolution = 1;

    Win32Printing printing;
    const std::optional<std::wstring> name = printing.DefaultPrinterName();
    if (!name || name->empty()) {
        Bind();
        return false;
    }
    printerName_ = *name;
    record_.usePrinterName = 1;

    DEVMODEW mode{};
    if (ReadPrinterDefaults(printing, printerName_, mode)) {
        // dmFields tells which members the driver filled in; a setting without its flag keeps its
        // starting value.
        if ((mode.dmFields & DM_PAPERSIZE) != 0) record_.paperSize = mode.dmPaperSize;
        if ((mode.dmFields & DM_PAPERLENGTH) != 0) record_.paperLength = mode.dmPaperLength;
        if ((mode.dmFields & DM_PAPERWIDTH) != 0) record_.paperWidth = mode.dmPaperWidth;
        if ((mode.dmFields & DM_ORIENTATION) != 0 &&
            (mode.dmOrientation == DMORIENT_PORTRAIT || mode.dmOrientation == DMORIENT_LANDSCAPE))
            record_.orientation = mode.dmOrientation;
        // A form name that takes up all CCHFORMNAME characters has no terminator, hence the
        // bounded length.
        if ((mode.dmFields & DM_FORMNAME) != 0)
            paperName_.assign(mode.dmFormName, wcsnlen(mode.dmFormName, CCHFORMNAME));
    }
    Bind();
    return true;
}
