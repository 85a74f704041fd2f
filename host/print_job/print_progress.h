// The progress the printing instance reports to the module's monitor through
// the shared record, and the record found by the name the module publishes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/os_version.h"
#include "platform/registry.h"
#include "platform/shared_memory.h"

class IPrintProgress {
  public:
    virtual ~IPrintProgress() = default;
    // Raises the documents-handled count by one.
    virtual void RaiseCount() = 0;
    // The monitor (or the user through it) asked printing to stop.
    virtual bool StopRequested() = 0;
    // Ends the monitoring: the failure flag first when failed, then the
    // final count, then the done flag, so the monitor never sees the end
    // before the failure.
    virtual void Finish(bool failed) = 0;
};

// Nothing to report to: unattended printing, or no record found.
class CNoProgress : public IPrintProgress {
  public:
    void RaiseCount() override {}
    bool StopRequested() override { return false; }
    void Finish(bool) override {}
};

// The record's progress fields, at their offsets in the 144 bytes the module
// shares (the same on every platform: the record's layout is 32-bit).
namespace progress_record {
inline constexpr std::uint32_t kSize = 144;
inline constexpr std::uint32_t kProgressCountOffset = 132;
inline constexpr std::uint32_t kPrintDoneOffset = 136;
inline constexpr std::uint32_t kPrintFailedOffset = 140;
}  // namespace progress_record

// The progress fields of a mapped record. The monitor ends when the count
// reaches the total it expects, so the count is held one below that total
// until Finish: the failure flag can then always be set first.
class CRecordProgress : public IPrintProgress {
  public:
    // view: the 144 mapped bytes; expectedTotal: the module's document total
    // for this job.
    CRecordProgress(ISharedMemory& memory, MappingHandle mapping, void* view,
                    std::int32_t expectedTotal);
    ~CRecordProgress() override;
    CRecordProgress(const CRecordProgress&) = delete;
    CRecordProgress& operator=(const CRecordProgress&) = delete;

    void RaiseCount() override;
    bool StopRequested() override;
    void Finish(bool failed) override;

    std::int32_t count() const { return count_; }

  private:
    void WriteCount(std::int32_t value);

    ISharedMemory& memory_;
    MappingHandle mapping_;
    unsigned char* view_;
    std::int32_t expectedTotal_;
    std::int32_t count_ = 0;
};

// Opens the record named in the "BatchPrint" value of the product's printing
// key. Null when the value is missing or empty or no record of that name
// exists (nobody would watch a new one); why in `why`.
std::unique_ptr<CRecordProgress> OpenPublishedRecord(IRegistry& registry, IOsVersion& osVersion,
                                                     ISharedMemory& memory,
                                                     std::int32_t expectedTotal, std::wstring& name,
                                                     std::wstring& why);
