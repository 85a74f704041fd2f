#include "host_print_settings.h"

#include <winspool.h>

#include <vector>

namespace {

// The printer's own defaults (paper and orientation); false when the driver
// does not answer.
bool ReadPrinterDefaults(const std::wstring& printer, DEVMODEW& out) {
    HANDLE handle = nullptr;
    std::wstring name = printer;
    if (!::OpenPrinterW(name.data(), &handle, nullptr)) return false;
    bool read = false;
    const LONG size = ::DocumentPropertiesW(nullptr, handle, name.data(), nullptr, nullptr, 0);
    if (size >= static_cast<LONG>(sizeof(DEVMODEW))) {
        std::vector<BYTE> buffer(static_cast<std::size_t>(size));
        auto* mode = reinterpret_cast<DEVMODEW*>(buffer.data());
        if (::DocumentPropertiesW(nullptr, handle, name.data(), mode, nullptr, DM_OUT_BUFFER) ==
            IDOK) {
            out = *mode;
            read = true;
        }
    }
    ::ClosePrinter(handle);
    return read;
}

}  // namespace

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

    DWORD length = 0;
    ::GetDefaultPrinterW(nullptr, &length);
    if (length == 0) {
        Bind();
        return false;
    }
    std::wstring name(length, L'\0');
    if (!::GetDefaultPrinterW(name.data(), &length)) {
        Bind();
        return false;
    }
    name.resize(wcsnlen(name.c_str(), name.size()));
    printerName_ = name;
    record_.usePrinterName = 1;

    DEVMODEW mode{};
    if (ReadPrinterDefaults(printerName_, mode)) {
        if ((mode.dmFields & DM_PAPERSIZE) != 0) record_.paperSize = mode.dmPaperSize;
        if ((mode.dmFields & DM_PAPERLENGTH) != 0) record_.paperLength = mode.dmPaperLength;
        if ((mode.dmFields & DM_PAPERWIDTH) != 0) record_.paperWidth = mode.dmPaperWidth;
        if ((mode.dmFields & DM_ORIENTATION) != 0 &&
            (mode.dmOrientation == DMORIENT_PORTRAIT || mode.dmOrientation == DMORIENT_LANDSCAPE))
            record_.orientation = mode.dmOrientation;
        if ((mode.dmFields & DM_FORMNAME) != 0)
            paperName_.assign(mode.dmFormName, wcsnlen(mode.dmFormName, CCHFORMNAME));
    }
    Bind();
    return true;
}
