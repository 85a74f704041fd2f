/*
 * Finds the shared progress record by its published name and writes the printing progress into it.
 * OpenPublishedRecord reads the name, opens and maps the record, and hands both to a
 * CRecordProgress, which releases them when destroyed. During printing RaiseCount writes the count
 * and StopRequested reads the done byte; Finish writes the last values. Since the memory is shared
 * with another process, the fields are accessed through atomic references with release stores and
 * acquire loads.
 */
#include "print_job/print_progress.h"

#include <atomic>
#include <cstddef>
#include <vector>

#include "contract/published_record_name.h"
#include "model/print_properties.h"
#include "settings/printing_key.h"

#if defined(_WIN32) && !defined(_WIN64)
// The offsets the instance writes are the module's record fields.
static_assert(progress_record::kSize == sizeof(CBatchPrintProp));
static_assert(progress_record::kProgressCountOffset == offsetof(CBatchPrintProp, progressCount));
static_assert(progress_record::kPrintDoneOffset == offsetof(CBatchPrintProp, printDone));
static_assert(progress_record::kPrintFailedOffset == offsetof(CBatchPrintProp, printFailed));
#endif

// Takes over the view and the mapping, but only refers to memory, which must outlive this object
// because the destructor calls it.
CRecordProgress::CRecordProgress(ISharedMemory& memory, MappingHandle mapping, void* view,
                                 std::int32_t expectedTotal)
    : memory_(memory),
      mapping_(mapping),
      view_(static_cast<unsigned char*>(view)),
      expectedTotal_(expectedTotal) {}

CRecordProgress::~CRecordProgress() {
    memory_.UnmapView(view_);
    memory_.CloseMapping(mapping_);
}

void CRecordProgress::WriteCount(std::int32_t value) {
    // The view is page aligned, so the field is naturally aligned.
    std::atomic_ref<std::int32_t>(
        *reinterpret_cast<std::int32_t*>(view_ + progress_record::kProgressCountOffset))
        .store(value, std::memory_order_release);
}

void CRecordProgress::RaiseCount() {
    // count_ keeps the true number while the record shows the capped one. With a total of 3 the
    // record gets 1, 2, 2; with a total of 1 or less nothing is written before Finish.
    ++count_;
    // Held below the total: reaching it would end the monitoring.
    const std::int32_t shown = count_ < expectedTotal_ ? count_ : expectedTotal_ - 1;
    if (shown > 0) WriteCount(shown);
}

bool CRecordProgress::StopRequested() {
    // A byte from another process: only the value 1 means done.
    const unsigned char done =
        std::atomic_ref<unsigned char>(view_[progress_record::kPrintDoneOffset])
            .load(std::memory_order_acquire);
    // Finish sets this same byte, so after it this returns true even if nobody asked to stop.
    return done == 1;
}

void CRecordProgress::Finish(bool failed) {
    if (failed) {
        std::atomic_ref<std::int32_t>(
            *reinterpret_cast<std::int32_t*>(view_ + progress_record::kPrintFailedOffset))
            .store(1, std::memory_order_release);
    }
    // Writes the true count without the cap, so with a total of 3 the record can now go from 2 to
    // 3. After an early stop it stays lower, and the done flag below marks the end.
    WriteCount(count_);
    std::atomic_ref<unsigned char>(view_[progress_record::kPrintDoneOffset])
        .store(1, std::memory_order_release);
}

std::unique_ptr<CRecordProgress> OpenPublishedRecord(IRegistry& registry, IOsVersion& osVersion,
                                                     ISharedMemory& memory,
                                                     std::int32_t expectedTotal, std::wstring& name,
                                                     std::wstring& why) {
    CSystemVersion version(osVersion);
    // Fills name as well, which the caller gets back through its reference.
    switch (ReadPublishedRecordName(registry, version, name)) {
        case RecordNameRead::kFound:
            break;
        case RecordNameRead::kNoPrintingKey:
            why = L"the printing settings key cannot be opened";
            return nullptr;
        case RecordNameRead::kUnreadable:
            why = L"the value \"BatchPrint\" cannot be read";
            return nullptr;
        case RecordNameRead::kEmpty:
            why = L"the value \"BatchPrint\" names no record";
            return nullptr;
    }
    bool existed = false;
    const MappingHandle mapping = memory.CreateOrOpen(name, progress_record::kSize, existed);
    if (mapping == 0) {
        why = L"the progress record cannot be opened";
        return nullptr;
    }
    // CreateOrOpen makes a record when there is none. Closing the mapping at once gives up the new
    // one, which has no monitor behind it.
    if (!existed) {
        memory.CloseMapping(mapping);
        why = L"no progress record of that name exists";
        return nullptr;
    }
    // Until the object below is built nothing else owns the mapping, so a failed view has to close
    // it here.
    void* view = memory.MapView(mapping, progress_record::kSize);
    if (view == nullptr) {
        memory.CloseMapping(mapping);
        why = L"the progress record cannot be mapped";
        return nullptr;
    }
    return std::make_unique<CRecordProgress>(memory, mapping, view, expectedTotal);
}
