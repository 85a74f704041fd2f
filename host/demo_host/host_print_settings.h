// The demo host's own current print settings, as a viewer keeps them between
// prints: taken from the default printer (its name, paper and orientation),
// the rest as a user starts out (all sheets, one copy, fit to paper, colour).
// The record's strings point into this object, so it outlives every call
// that is given the record.
#pragma once

#include <windows.h>

#include <string>

#include "SheafBatchPrint.h"

class CHostPrintSettings {
  public:
    CHostPrintSettings() { Bind(); }
    CHostPrintSettings(const CHostPrintSettings&) = delete;
    CHostPrintSettings& operator=(const CHostPrintSettings&) = delete;

    // Reads the default printer again; false when there is none (the record
    // then names no printer, and the module tells the user so).
    bool LoadFromDefaultPrinter();

    const CommonPrintProperties& Record() const { return record_; }
    const std::wstring& PrinterName() const { return printerName_; }

  private:
    void Bind();

    std::wstring printerName_;
    std::wstring paperName_;
    std::wstring rangeText_;
    CommonPrintProperties record_{};
};
