// The batch print module as a host loads it: SheafBatchPrint.dll from beside
// the executable, its three exports looked up by name through the public
// header's declarations. The module stays loaded until this object goes,
// which the demo host keeps for the life of its process (the progress dialog
// and its timer live in the module).
#pragma once

#include <windows.h>

#include <string>

#include "SheafBatchPrint.h"

class CBatchPrintModule {
  public:
    using ShowFn = decltype(&ShowBatchPrintUI);
    using SetPropFn = decltype(&SetBatchPrintProp);
    using CancelFn = decltype(&CancelBatchPrint);

    CBatchPrintModule() = default;
    ~CBatchPrintModule();
    CBatchPrintModule(const CBatchPrintModule&) = delete;
    CBatchPrintModule& operator=(const CBatchPrintModule&) = delete;

    // Loads the module from path; false with a message for the user in
    // Error() when the file or one of the exports is missing.
    bool Load(const std::wstring& path);
    bool Loaded() const { return show_ != nullptr; }
    const std::wstring& Error() const { return error_; }

    bool Show(HWND parent, const CommonPrintProperties& settings,
              SheafBatchPrintFinished finished) const;
    void Cancel() const;

  private:
    HMODULE module_ = nullptr;
    ShowFn show_ = nullptr;
    SetPropFn setProp_ = nullptr;
    CancelFn cancel_ = nullptr;
    std::wstring error_;
};
