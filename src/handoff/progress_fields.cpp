/*
 * Accesses the record's progress fields through atomic acquire loads and a release store, so a
 * reader that sees a released value also sees what its writer stored before it.
 */
#include "handoff/progress_fields.h"

namespace {

// As a byte, a value other than 0 or 1 can be compared safely in C++ terms.
const unsigned char* DoneByte(const CBatchPrintProp& record) {
    return reinterpret_cast<const unsigned char*>(&record.printDone);
}

}  // namespace

std::int32_t ReadProgressCount(const CBatchPrintProp& record) {
    return __atomic_load_n(&record.progressCount, __ATOMIC_ACQUIRE);
}

bool ReadPrintDone(const CBatchPrintProp& record) {
    return __atomic_load_n(DoneByte(record), __ATOMIC_ACQUIRE) == 1;
}

std::int32_t ReadPrintFailedValue(const CBatchPrintProp& record) {
    return __atomic_load_n(&record.printFailed, __ATOMIC_ACQUIRE);
}

bool ReadPrintFailed(const CBatchPrintProp& record) { return ReadPrintFailedValue(record) == 1; }

void WritePrintDone(CBatchPrintProp& record) {
    __atomic_store_n(reinterpret_cast<unsigned char*>(&record.printDone), 1, __ATOMIC_RELEASE);
}
