#include "handoff/shared_record.h"

#include "handoff/progress_fields.h"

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
        if (*slots[i] == stored_[i]) continue;
        // Someone else wrote this slot: the value there is not ours to read or
        // free, and the block we stored there is no longer held by anything.
        *slots[i] = nullptr;
        FreeString(stored_[i]);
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
    // Taken before any slot of the record changes, since source may be the
    // record seen through another view; the copy's own printFailed is unused.
    const CBatchPrintProp own(source);
    ForgetForeignStrings();
    // All or nothing: on failure the record keeps what it held.
    CopyAllFrom(*view_, own);
    RememberStrings();
    return true;
}

bool CSharedRecord::StoreCommon(const CommonPrintProperties& source) {
    if (view_ == nullptr) return false;
    CommonPrintProperties own;
    CopyFrom(own, source);
    ForgetForeignStrings();
    CopyFrom(view_->common, own);
    RememberStrings();
    return true;
}

std::int32_t CSharedRecord::ProgressCount() const {
    return view_ != nullptr ? ReadProgressCount(*view_) : 0;
}

bool CSharedRecord::PrintDone() const { return view_ != nullptr && ReadPrintDone(*view_); }

std::int32_t CSharedRecord::PrintFailed() const {
    return view_ != nullptr ? ReadPrintFailedValue(*view_) : 0;
}

bool CSharedRecord::Failed() const { return view_ != nullptr && ReadPrintFailed(*view_); }

void CSharedRecord::SetPrintDone() {
    if (view_ != nullptr) WritePrintDone(*view_);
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
