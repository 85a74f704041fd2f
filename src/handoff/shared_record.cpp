#include "handoff/shared_record.h"

#include <atomic>

CSharedRecord::~CSharedRecord() { CloseSharedRecord(*this); }

CSharedRecord::Slots CSharedRecord::SlotsOf(CBatchPrintProp& r) {
    return {&r.common.printerName,
            &r.common.prnFileName,
            &r.common.hpipPaperName,
            &r.common.paperName,
            &r.common.printRangeStr,
            &r.fileName,
            &r.folder,
            &r.pageSize};
}

void CSharedRecord::ForgetForeignStrings() {
    Slots slots = SlotsOf(*view_);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (*slots[i] != stored_[i]) *slots[i] = nullptr;
    }
}

void CSharedRecord::RememberStrings() {
    Slots slots = SlotsOf(*view_);
    for (std::size_t i = 0; i < slots.size(); ++i) stored_[i] = *slots[i];
}

CBatchPrintProp* CSharedRecord::Record() {
    if (view_ == nullptr) return nullptr;
    ForgetForeignStrings();
    return view_;
}

bool CSharedRecord::StoreAll(const CBatchPrintProp& source) {
    if (view_ == nullptr) return false;
    ForgetForeignStrings();
    try {
        CopyAllFrom(*view_, source);
    } catch (...) {
        RememberStrings();
        throw;
    }
    RememberStrings();
    return true;
}

bool CSharedRecord::StoreCommon(const CommonPrintProperties& source) {
    if (view_ == nullptr) return false;
    ForgetForeignStrings();
    try {
        CopyFrom(view_->common, source);
    } catch (...) {
        RememberStrings();
        throw;
    }
    RememberStrings();
    return true;
}

std::int32_t CSharedRecord::ProgressCount() const {
    if (view_ == nullptr) return 0;
    return std::atomic_ref<std::int32_t>(view_->progressCount).load(std::memory_order_acquire);
}

bool CSharedRecord::PrintDone() const {
    if (view_ == nullptr) return false;
    return std::atomic_ref<bool>(view_->printDone).load(std::memory_order_acquire);
}

std::int32_t CSharedRecord::PrintFailed() const {
    if (view_ == nullptr) return 0;
    return std::atomic_ref<std::int32_t>(view_->printFailed).load(std::memory_order_acquire);
}

void CSharedRecord::SetPrintDone() {
    if (view_ == nullptr) return;
    std::atomic_ref<bool>(view_->printDone).store(true, std::memory_order_release);
}

bool OpenSharedRecord(CSharedRecord& holder, const std::wstring& name) {
    CloseSharedRecord(holder);
    bool existed = false;
    MappingHandle mapping = holder.memory_.CreateOrOpen(name, kSharedRecordSize, existed);
    if (mapping == 0) return false;
    void* view = holder.memory_.MapView(mapping, kSharedRecordSize);
    if (view == nullptr) {
        holder.memory_.CloseMapping(mapping);
        return false;
    }
    holder.mapping_ = mapping;
    holder.view_ = static_cast<CBatchPrintProp*>(view);
    holder.existed_ = existed;
    // Nothing found in a fresh mapping was stored by this holder.
    holder.stored_.fill(nullptr);
    return true;
}

void CloseSharedRecord(CSharedRecord& holder) {
    if (holder.view_ != nullptr) {
        holder.ForgetForeignStrings();
        FreeStrings(*holder.view_);
        holder.stored_.fill(nullptr);
        holder.memory_.UnmapView(holder.view_);
        holder.view_ = nullptr;
    }
    if (holder.mapping_ != 0) {
        holder.memory_.CloseMapping(holder.mapping_);
        holder.mapping_ = 0;
    }
}
