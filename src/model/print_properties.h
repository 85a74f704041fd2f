// The print settings record exchanged with the host and the job entry derived
// from it. Both have a fixed binary layout: hosts pass them across the module
// boundary and a second process shares one as named memory, so they are
// standard-layout structs whose copy and comparison rules are plain functions.
// Nothing here is virtual; the first slot is a pointer-sized header that is
// never read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct CommonPrintProperties {
    void* reserved = nullptr;
    wchar_t* printerName = nullptr;
    bool usePrinterName = false;
    bool useHPIP = false;
    bool hostFlag = false;
    std::uint8_t padding11 = 0;
    wchar_t* prnFileName = nullptr;
    std::int32_t hpipMediaId = -1;
    bool hpipExcludeEModel = true;
    std::uint8_t padding21[3] = {};
    std::int32_t hostValue = 0;
    wchar_t* hpipPaperName = nullptr;
    std::int32_t orientation = 2;
    std::int32_t printColor = 0;
    std::int32_t markupColor = 0;
    std::int16_t paperSize = -1;
    std::uint8_t padding46[2] = {};
    wchar_t* paperName = nullptr;
    std::int16_t paperLength = 2794;
    std::int16_t paperWidth = 2159;
    std::int32_t paperSizeWidth = -1;
    std::int32_t paperSizeHeight = -1;
    std::int32_t pageRange = 1;
    std::int32_t printWhat = 0;
    wchar_t* printRangeStr = nullptr;
    std::int16_t copies = 1;
    bool collate = false;
    bool reverseOrder = false;
    bool useSheafPaperSize = false;
    bool fitToPaper = true;
    std::uint8_t padding82[2] = {};
    std::int32_t printToScale = 100;
    std::int32_t printStyle = 0;
    std::int32_t printAlignment = 0;
    std::int32_t hostOption = 0;
    std::int32_t resolutionX = 300;
    std::int32_t resolutionY = 300;
    bool useDefaultResolution = true;
    bool printAsImage = false;
    std::uint8_t padding110[2] = {};

    CommonPrintProperties() = default;
    // Copies go through CopyFrom, whose rules are not those of a plain copy.
    CommonPrintProperties(const CommonPrintProperties&) = delete;
    CommonPrintProperties& operator=(const CommonPrintProperties&) = delete;
    // A move hands the string blocks over and leaves the source without any.
    CommonPrintProperties(CommonPrintProperties&& other) noexcept;
    CommonPrintProperties& operator=(CommonPrintProperties&& other) noexcept;
    ~CommonPrintProperties();
};

struct CBatchPrintProp {
    CommonPrintProperties common;
    wchar_t* fileName = nullptr;
    wchar_t* folder = nullptr;
    wchar_t* pageSize = nullptr;
    std::int32_t sectionCount = 0;
    bool settingsLoaded = false;
    std::uint8_t padding129[3] = {};
    std::int32_t progressCount = 0;
    bool printDone = false;
    std::uint8_t padding137[3] = {};
    std::int32_t printFailed = 0;

    CBatchPrintProp() = default;
    // A copy is a default entry followed by CopyAllFrom, so printFailed is 0.
    CBatchPrintProp(const CBatchPrintProp& other);
    // No assignment from another entry: CopyFrom (common settings only) and
    // CopyAllFrom (the whole entry) say which one is meant.
    CBatchPrintProp& operator=(const CBatchPrintProp&) = delete;
    // A move hands the string blocks over (the entry list moves its entries).
    CBatchPrintProp(CBatchPrintProp&& other) noexcept;
    CBatchPrintProp& operator=(CBatchPrintProp&& other) noexcept;
    ~CBatchPrintProp();
};

// Stores a fresh copy of value in slot (null or empty leaves it null) and
// returns the number of characters stored; an equal value changes nothing and
// gives 0. Raises COutOfMemoryError when no block can be had (slot is null).
std::int32_t SetString(wchar_t*& slot, const wchar_t* value);

// Frees a block stored by SetString (or a copy) and leaves the slot null.
void FreeString(wchar_t*& slot);
// Frees every string block of the record and leaves the slots null.
void FreeStrings(CommonPrintProperties& record);
void FreeStrings(CBatchPrintProp& entry);

inline std::int32_t SetPrinterName(CommonPrintProperties& r, const wchar_t* v) {
    return SetString(r.printerName, v);
}
inline std::int32_t SetPaperName(CommonPrintProperties& r, const wchar_t* v) {
    return SetString(r.paperName, v);
}
inline std::int32_t SetHpipPaperName(CommonPrintProperties& r, const wchar_t* v) {
    return SetString(r.hpipPaperName, v);
}
inline std::int32_t SetPrintRangeStr(CommonPrintProperties& r, const wchar_t* v) {
    return SetString(r.printRangeStr, v);
}

// Copies the common settings of source into target (never the entry fields).
// All or nothing: when a string block cannot be had, COutOfMemoryError is
// raised and target is unchanged.
void CopyFrom(CommonPrintProperties& target, const CommonPrintProperties& source);
// CopyFrom, then the entry fields and the progress fields; printFailed stays.
// All or nothing, as CopyFrom.
void CopyAllFrom(CBatchPrintProp& target, const CBatchPrintProp& source);

// The records a host passes in and the shared record are written by other
// programs, so their one-byte flags may hold any byte. Every operation here
// reads a flag as a byte (any non-zero byte is true) and writes 0 or 1.
inline bool FlagByte(const bool& flag) {
    unsigned char byte = 0;
    std::memcpy(&byte, &flag, 1);
    return byte != 0;
}

// Two strings are equal when both are null or both hold the same code units.
bool SameText(const wchar_t* a, const wchar_t* b);
bool IsEqualTo(const CommonPrintProperties& a, const CommonPrintProperties& b);
bool IsSameEntry(const CBatchPrintProp& a, const CBatchPrintProp& b);
bool IsSameSettings(const CBatchPrintProp& entry, const CommonPrintProperties& other);

// Test hook: the allocator of string blocks, so the out-of-memory path can be
// exercised. Null restores the default.
using StringBlockAllocator = wchar_t* (*)(std::size_t characters);
void SetStringBlockAllocatorForTesting(StringBlockAllocator allocator);

#if defined(_WIN32) && !defined(_WIN64)
// The layout is part of the contract with hosts and the printing instance.
static_assert(sizeof(CommonPrintProperties) == 112);
static_assert(sizeof(CBatchPrintProp) == 144);
static_assert(offsetof(CommonPrintProperties, printerName) == 4);
static_assert(offsetof(CommonPrintProperties, usePrinterName) == 8);
static_assert(offsetof(CommonPrintProperties, useHPIP) == 9);
static_assert(offsetof(CommonPrintProperties, hostFlag) == 10);
static_assert(offsetof(CommonPrintProperties, prnFileName) == 12);
static_assert(offsetof(CommonPrintProperties, hpipMediaId) == 16);
static_assert(offsetof(CommonPrintProperties, hpipExcludeEModel) == 20);
static_assert(offsetof(CommonPrintProperties, hostValue) == 24);
static_assert(offsetof(CommonPrintProperties, hpipPaperName) == 28);
static_assert(offsetof(CommonPrintProperties, orientation) == 32);
static_assert(offsetof(CommonPrintProperties, printColor) == 36);
static_assert(offsetof(CommonPrintProperties, markupColor) == 40);
static_assert(offsetof(CommonPrintProperties, paperSize) == 44);
static_assert(offsetof(CommonPrintProperties, paperName) == 48);
static_assert(offsetof(CommonPrintProperties, paperLength) == 52);
static_assert(offsetof(CommonPrintProperties, paperWidth) == 54);
static_assert(offsetof(CommonPrintProperties, paperSizeWidth) == 56);
static_assert(offsetof(CommonPrintProperties, paperSizeHeight) == 60);
static_assert(offsetof(CommonPrintProperties, pageRange) == 64);
static_assert(offsetof(CommonPrintProperties, printWhat) == 68);
static_assert(offsetof(CommonPrintProperties, printRangeStr) == 72);
static_assert(offsetof(CommonPrintProperties, copies) == 76);
static_assert(offsetof(CommonPrintProperties, collate) == 78);
static_assert(offsetof(CommonPrintProperties, reverseOrder) == 79);
static_assert(offsetof(CommonPrintProperties, useSheafPaperSize) == 80);
static_assert(offsetof(CommonPrintProperties, fitToPaper) == 81);
static_assert(offsetof(CommonPrintProperties, printToScale) == 84);
static_assert(offsetof(CommonPrintProperties, printStyle) == 88);
static_assert(offsetof(CommonPrintProperties, printAlignment) == 92);
static_assert(offsetof(CommonPrintProperties, hostOption) == 96);
static_assert(offsetof(CommonPrintProperties, resolutionX) == 100);
static_assert(offsetof(CommonPrintProperties, resolutionY) == 104);
static_assert(offsetof(CommonPrintProperties, useDefaultResolution) == 108);
static_assert(offsetof(CommonPrintProperties, printAsImage) == 109);
static_assert(offsetof(CBatchPrintProp, fileName) == 112);
static_assert(offsetof(CBatchPrintProp, folder) == 116);
static_assert(offsetof(CBatchPrintProp, pageSize) == 120);
static_assert(offsetof(CBatchPrintProp, sectionCount) == 124);
static_assert(offsetof(CBatchPrintProp, settingsLoaded) == 128);
static_assert(offsetof(CBatchPrintProp, progressCount) == 132);
static_assert(offsetof(CBatchPrintProp, printDone) == 136);
static_assert(offsetof(CBatchPrintProp, printFailed) == 140);
#endif
