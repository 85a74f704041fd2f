/*
 * Loads the batch print module and forwards calls to it through typed function pointers. Load
 * works on locals and commits them to the members only once all three exports are found, so a
 * failed load leaves an earlier module and its pointers in use. Show and Cancel do nothing until a
 * load has succeeded.
 */
#include "batch_print_module.h"

namespace {

template <typename Fn>
Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

}  // namespace

CBatchPrintModule::~CBatchPrintModule() {
    if (module_ != nullptr) ::FreeLibrary(module_);
}

bool CBatchPrintModule::Load(const std::wstring& path) {
    HMODULE module = ::LoadLibraryW(path.c_str());
    if (module == nullptr) {
        error_ = L"The batch print module " + path + L" could not be loaded (error " +
                 std::to_wstring(::GetLastError()) + L").";
        return false;
    }
    const auto show = Export<ShowFn>(module, "ShowBatchPrintUI");
    const auto setProp = Export<SetPropFn>(module, "SetBatchPrintProp");
    const auto cancel = Export<CancelFn>(module, "CancelBatchPrint");
    if (show == nullptr || setProp == nullptr || cancel == nullptr) {
        ::FreeLibrary(module);
        error_ = L"The batch print module " + path + L" lacks one of its exports.";
        return false;
    }
    // The earlier module goes only after the new one is complete. For the same path this merely
    // drops one of the two references LoadLibraryW counted.
    if (module_ != nullptr) ::FreeLibrary(module_);
    module_ = module;
    show_ = show;
    setProp_ = setProp;
    cancel_ = cancel;
    error_.clear();
    return true;
}

bool CBatchPrintModule::Show(HWND parent, const CommonPrintProperties& settings,
                             SheafBatchPrintFinished finished) const {
    return show_ != nullptr && show_(parent, &settings, finished);
}

void CBatchPrintModule::Cancel() const {
    if (cancel_ != nullptr) cancel_();
}
