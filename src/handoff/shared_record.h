// The holder of the named 144-byte record shared with the host's print dialog
// and the printing instance. The record's string slots hold addresses that
// mean something only in the process that stored them, so the holder keeps
// track of the values it stored in the current mapping: it never reads or
// frees any other value found there, frees its own before unmapping, and
// frees its own when something else overwrote the slot that held them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/print_properties.h"
#include "platform/shared_memory.h"

class CSharedRecord {
  public:
    explicit CSharedRecord(ISharedMemory& memory) : memory_(memory) {}
    ~CSharedRecord();
    CSharedRecord(const CSharedRecord&) = delete;
    CSharedRecord& operator=(const CSharedRecord&) = delete;

    bool HasView() const { return view_ != nullptr; }
    // The named object existed already when it was last opened.
    bool Existed() const { return existed_; }

    // The record for record operations of this process: string slots that
    // this holder did not store are cleared first. Null without a view.
    CBatchPrintProp* Record();
    // CopyAllFrom into the record (printFailed keeps its value). The source
    // may lie in the record itself (a host may pass its own view of it): it
    // is copied whole into a record of the holder's own first.
    bool StoreAll(const CBatchPrintProp& source);
    // CopyFrom of common settings into the record, the same way.
    bool StoreCommon(const CommonPrintProperties& source);

    // Progress fields, read and written whole: another process writes them
    // (see progress_fields.h). PrintDone is the byte 1 only.
    std::int32_t ProgressCount() const;
    bool PrintDone() const;
    // The stored value, and whether it says that printing failed (1 only).
    std::int32_t PrintFailed() const;
    bool Failed() const;
    void SetPrintDone();

  private:
    friend bool OpenSharedRecord(CSharedRecord& holder, const std::wstring& name);
    friend void CloseSharedRecord(CSharedRecord& holder);

    using Slots = std::array<wchar_t**, 8>;
    Slots SlotsOf(CBatchPrintProp& record);
    void ForgetForeignStrings();
    void RememberStrings();

    ISharedMemory& memory_;
    MappingHandle mapping_ = 0;
    CBatchPrintProp* view_ = nullptr;
    bool existed_ = false;
    std::array<wchar_t*, 8> stored_{};
};

// 144 bytes on the 32-bit platform, where the layout is the contract; the
// native build has wider pointers.
inline constexpr std::uint32_t kSharedRecordSize = sizeof(CBatchPrintProp);

bool OpenSharedRecord(CSharedRecord& holder, const std::wstring& name);
void CloseSharedRecord(CSharedRecord& holder);
