/*
 * Manages the string blocks that the print records own through raw pointers, and copies, moves,
 * compares and frees the records. A string slot holds null or a block of its own from
 * blockAllocator, and empty text is stored as null. CopyFrom and CopyAllFrom work in two phases:
 * CPendingString objects first make the new strings, then the commits change the target, so a
 * failed allocation leaves it untouched. Moves swap fields and allocate nothing. The comparisons
 * skip values that a flag puts out of use.
 */
#include "model/print_properties.h"

#include <cwchar>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>

#include "model/record_errors.h"

// Adding a virtual function, or mixing public and private fields, would break the standard layout
// and stop the build here.
static_assert(std::is_standard_layout_v<CommonPrintProperties>);
static_assert(std::is_standard_layout_v<CBatchPrintProp>);

namespace {

// Gives null instead of raising when memory runs out; the callers turn that into
// COutOfMemoryError.
wchar_t* DefaultBlockAllocator(std::size_t characters) {
    return new (std::nothrow) wchar_t[characters];
}

// Both SetString and CPendingString allocate through this pointer. Whatever it points to must
// return null or memory from new wchar_t[], because the blocks are freed with delete[].
StringBlockAllocator blockAllocator = &DefaultBlockAllocator;

// Clearing the slot makes a second free harmless, which lets FreeStrings run on a record before
// its destructor does.
void FreeBlock(wchar_t*& slot) {
    delete[] slot;
    slot = nullptr;
}

// A stored prn file name keeps its stem and takes the extension "prn". A name
// shorter than three characters has no extension to replace and stays as it is.
void ApplyPrnExtension(wchar_t* stored, std::size_t length) {
    // The length is unsigned, so for a length of 2 the index length - 3 would wrap to a huge
    // number.
    if (length < 3) return;
    // The characters are overwritten in place, so block and length stay the same: "plot.plt" has
    // length 8, and positions 5 to 7 turn it into "plot.prn".
    stored[length - 3] = L'p';
    stored[length - 2] = L'r';
    stored[length - 1] = L'n';
}

}  // namespace

// Null puts the default allocator back. Blocks made before the switch are still freed with
// delete[].
void SetStringBlockAllocatorForTesting(StringBlockAllocator allocator) {
    blockAllocator = allocator != nullptr ? allocator : &DefaultBlockAllocator;
}

// Returns the number of characters newly stored: "A3" over "A4" gives 2, while an equal, null or
// empty value gives 0. So 0 does not tell whether the slot now holds text.
std::int32_t SetString(wchar_t*& slot, const wchar_t* value) {
    if (slot != nullptr && value != nullptr && std::wcscmp(slot, value) == 0) return 0;
    // The old block goes before the new one is made, so the slot is null if the allocation raises.
    // A value that differs from the slot's text must not point into the slot's block.
    FreeBlock(slot);
    if (value == nullptr || value[0] == L'\0') return 0;
    const std::size_t length = std::wcslen(value);
    wchar_t* block = blockAllocator(length + 1);
    if (block == nullptr) throw COutOfMemoryError();
    std::wmemcpy(block, value, length + 1);
    slot = block;
    return static_cast<std::int32_t>(length);
}

void FreeString(wchar_t*& slot) { FreeBlock(slot); }

void FreeStrings(CommonPrintProperties& r) {
    FreeBlock(r.printerName);
    FreeBlock(r.prnFileName);
    FreeBlock(r.hpipPaperName);
    FreeBlock(r.paperName);
    FreeBlock(r.printRangeStr);
}

// Covers the strings of the nested common settings too; the plain fields keep their values.
void FreeStrings(CBatchPrintProp& e) {
    FreeBlock(e.fileName);
    FreeBlock(e.folder);
    FreeBlock(e.pageSize);
    FreeStrings(e.common);
}

namespace {

// Every field of a record, for the swap behind the moves.
auto Fields(CommonPrintProperties& r) {
    // The tuple holds references, so swapping two of them swaps the records' fields themselves. A
    // new field has to be listed here, or a move would leave it behind in the source.
    return std::tie(r.reserved, r.printerName, r.usePrinterName, r.useHPIP, r.hostFlag, r.padding11,
                    r.prnFileName, r.hpipMediaId, r.hpipExcludeEModel, r.padding21, r.hostValue,
                    r.hpipPaperName, r.orientation, r.printColor, r.markupColor, r.paperSize,
                    r.padding46, r.paperName, r.paperLength, r.paperWidth, r.paperSizeWidth,
                    r.paperSizeHeight, r.pageRange, r.printWhat, r.printRangeStr, r.copies,
                    r.collate, r.reverseOrder, r.useSheafPaperSize, r.fitToPaper, r.padding82,
                    r.printToScale, r.printStyle, r.printAlignment, r.hostOption, r.resolutionX,
                    r.resolutionY, r.useDefaultResolution, r.printAsImage, r.padding110);
}

// The common settings are left out because SwapEntries exchanges them through SwapRecords.
auto EntryFields(CBatchPrintProp& e) {
    return std::tie(e.fileName, e.folder, e.pageSize, e.sectionCount, e.settingsLoaded,
                    e.padding129, e.progressCount, e.printDone, e.padding137, e.printFailed);
}

void SwapRecords(CommonPrintProperties& a, CommonPrintProperties& b) noexcept {
    auto fa = Fields(a);
    auto fb = Fields(b);
    fa.swap(fb);
}

void SwapEntries(CBatchPrintProp& a, CBatchPrintProp& b) noexcept {
    SwapRecords(a.common, b.common);
    auto fa = EntryFields(a);
    auto fb = EntryFields(b);
    fa.swap(fb);
}

// The value a string slot is to take, made before anything of the target
// changes, so a copy that runs out of memory part way leaves the target as it
// was and frees what it had made. The rule is SetString's: an equal value
// keeps the slot's block, null or empty leaves the slot null.
class CPendingString {
  public:
    CPendingString(const wchar_t* slot, const wchar_t* value) {
        // The slot is only read here. An equal value needs no allocation, so it cannot fail.
        keep_ = slot != nullptr && value != nullptr && std::wcscmp(slot, value) == 0;
        if (keep_ || value == nullptr || value[0] == L'\0') return;
        length_ = std::wcslen(value);
        block_.reset(blockAllocator(length_ + 1));
        if (!block_) throw COutOfMemoryError();
        std::wmemcpy(block_.get(), value, length_ + 1);
    }
    CPendingString(const CPendingString&) = delete;
    CPendingString& operator=(const CPendingString&) = delete;

    // Stores the value; the number of characters stored, as SetString gives.
    std::int32_t CommitTo(wchar_t*& slot) noexcept {
        // The 0 tells CommitCommon that nothing new was stored.
        if (keep_) return 0;
        FreeBlock(slot);
        // Ownership passes to the slot. For a null or empty value block_ is null, which clears the
        // slot.
        slot = block_.release();
        return slot != nullptr ? static_cast<std::int32_t>(length_) : 0;
    }

  private:
    bool keep_ = false;
    std::size_t length_ = 0;
    std::unique_ptr<wchar_t[]> block_;
};

// The string values of the common settings, made in field order.
struct CPendingCommonStrings {
    // If a later member raises, the members already built are destroyed and free their blocks.
    CPendingCommonStrings(const CommonPrintProperties& t, const CommonPrintProperties& s)
        : printerName(t.printerName, s.printerName),
          prnFileName(t.prnFileName, s.prnFileName),
          hpipPaperName(t.hpipPaperName, s.hpipPaperName),
          paperName(t.paperName, s.paperName),
          printRangeStr(t.printRangeStr, s.printRangeStr) {}
    CPendingString printerName;
    CPendingString prnFileName;
    CPendingString hpipPaperName;
    CPendingString paperName;
    CPendingString printRangeStr;
};

// Stores the prepared strings and the plain fields of s; nothing can fail.
void CommitCommon(CommonPrintProperties& t, const CommonPrintProperties& s,
                  CPendingCommonStrings& strings) noexcept {
    strings.printerName.CommitTo(t.printerName);
    t.usePrinterName = FlagByte(s.usePrinterName);
    t.useHPIP = FlagByte(s.useHPIP);
    t.hostFlag = FlagByte(s.hostFlag);
    const std::int32_t stored = strings.prnFileName.CommitTo(t.prnFileName);
    // Only a newly stored name gets the extension; a kept or cleared slot reports 0 and is passed
    // over.
    if (stored >= 1) ApplyPrnExtension(t.prnFileName, static_cast<std::size_t>(stored));
    t.hpipMediaId = s.hpipMediaId;
    t.hpipExcludeEModel = FlagByte(s.hpipExcludeEModel);
    t.hostValue = s.hostValue;
    strings.hpipPaperName.CommitTo(t.hpipPaperName);
    t.orientation = s.orientation;
    t.printColor = s.printColor;
    t.markupColor = s.markupColor;
    t.paperSize = s.paperSize;
    strings.paperName.CommitTo(t.paperName);
    t.paperLength = s.paperLength;
    t.paperWidth = s.paperWidth;
    t.paperSizeWidth = s.paperSizeWidth;
    t.paperSizeHeight = s.paperSizeHeight;
    t.pageRange = s.pageRange;
    t.printWhat = s.printWhat;
    strings.printRangeStr.CommitTo(t.printRangeStr);
    t.copies = s.copies;
    t.collate = FlagByte(s.collate);
    t.reverseOrder = FlagByte(s.reverseOrder);
    t.useSheafPaperSize = FlagByte(s.useSheafPaperSize);
    t.fitToPaper = FlagByte(s.fitToPaper);
    t.printToScale = s.printToScale;
    t.printStyle = s.printStyle;
    t.printAlignment = s.printAlignment;
    t.printAsImage = FlagByte(s.printAsImage);
    const bool sourceUsesDefaultResolution = FlagByte(s.useDefaultResolution);
    t.useDefaultResolution = sourceUsesDefaultResolution;
    t.hostOption = s.hostOption;
    // A source on default resolution leaves the target's numbers alone: a target at 600 by 600
    // keeps them, whatever the source holds. IsEqualTo ignores both numbers in that case.
    if (!sourceUsesDefaultResolution) {
        t.resolutionX = s.resolutionX;
        t.resolutionY = s.resolutionY;
    }
}

}  // namespace

// The source ends up with this new record's initial values, so its destructor has none of the
// moved blocks to free.
CommonPrintProperties::CommonPrintProperties(CommonPrintProperties&& other) noexcept {
    SwapRecords(*this, other);
}

CommonPrintProperties& CommonPrintProperties::operator=(CommonPrintProperties&& other) noexcept {
    // The source takes this record's old blocks and frees them when it goes.
    if (this != &other) SwapRecords(*this, other);
    return *this;
}

CommonPrintProperties::~CommonPrintProperties() { FreeStrings(*this); }

// The copy starts as a default entry; CopyAllFrom leaves it so when it raises,
// and the entry then holds no block of its own to lose.
CBatchPrintProp::CBatchPrintProp(const CBatchPrintProp& other) { CopyAllFrom(*this, other); }

CBatchPrintProp::CBatchPrintProp(CBatchPrintProp&& other) noexcept { SwapEntries(*this, other); }

CBatchPrintProp& CBatchPrintProp::operator=(CBatchPrintProp&& other) noexcept {
    if (this != &other) SwapEntries(*this, other);
    return *this;
}

// Frees only the entry's own three strings; the destructor of common runs afterwards and frees the
// rest.
CBatchPrintProp::~CBatchPrintProp() {
    FreeBlock(fileName);
    FreeBlock(folder);
    FreeBlock(pageSize);
}

// Copying a record onto itself is harmless, as equal strings keep their blocks.
void CopyFrom(CommonPrintProperties& t, const CommonPrintProperties& s) {
    CPendingCommonStrings strings(t, s);
    CommitCommon(t, s, strings);
}

// The strings of both levels are prepared before the first commit. If pageSize, the last one, runs
// out of memory, t is still unchanged.
void CopyAllFrom(CBatchPrintProp& t, const CBatchPrintProp& s) {
    CPendingCommonStrings strings(t.common, s.common);
    CPendingString fileName(t.fileName, s.fileName);
    CPendingString folder(t.folder, s.folder);
    CPendingString pageSize(t.pageSize, s.pageSize);
    CommitCommon(t.common, s.common, strings);
    fileName.CommitTo(t.fileName);
    folder.CommitTo(t.folder);
    pageSize.CommitTo(t.pageSize);
    t.sectionCount = s.sectionCount;
    t.settingsLoaded = FlagByte(s.settingsLoaded);
    t.progressCount = s.progressCount;
    t.printDone = FlagByte(s.printDone);
}

// Null equals only null, not an empty string. Slots filled by SetString or a copy hold null for
// empty text, so the two do not mix there.
bool SameText(const wchar_t* a, const wchar_t* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return std::wcscmp(a, b) == 0;
}

// Text is compared by content and flags through FlagByte. The reserved and padding fields do not
// count.
bool IsEqualTo(const CommonPrintProperties& a, const CommonPrintProperties& b) {
    auto sameFlag = [](const bool& x, const bool& y) { return FlagByte(x) == FlagByte(y); };
    if (!SameText(a.printerName, b.printerName) || !sameFlag(a.usePrinterName, b.usePrinterName) ||
        !sameFlag(a.useHPIP, b.useHPIP) || !sameFlag(a.hostFlag, b.hostFlag))
        return false;
    if (!SameText(a.prnFileName, b.prnFileName) || a.hpipMediaId != b.hpipMediaId ||
        !sameFlag(a.hpipExcludeEModel, b.hpipExcludeEModel) || a.hostValue != b.hostValue ||
        !SameText(a.hpipPaperName, b.hpipPaperName))
        return false;
    if (a.orientation != b.orientation || a.printColor != b.printColor ||
        a.markupColor != b.markupColor || a.paperSize != b.paperSize ||
        !SameText(a.paperName, b.paperName) || a.paperLength != b.paperLength ||
        a.paperWidth != b.paperWidth || a.paperSizeWidth != b.paperSizeWidth ||
        a.paperSizeHeight != b.paperSizeHeight || a.pageRange != b.pageRange ||
        a.printWhat != b.printWhat || !SameText(a.printRangeStr, b.printRangeStr))
        return false;
    if (a.copies != b.copies || !sameFlag(a.collate, b.collate) ||
        !sameFlag(a.reverseOrder, b.reverseOrder) ||
        !sameFlag(a.useSheafPaperSize, b.useSheafPaperSize) ||
        !sameFlag(a.fitToPaper, b.fitToPaper))
        return false;
    // The fitToPaper flags are known to be equal by now, so testing one is enough. With fit to
    // paper on, scales of 1 and 2 still compare equal.
    if (!FlagByte(a.fitToPaper) && a.printToScale != b.printToScale) return false;
    if (a.printStyle != b.printStyle || a.printAlignment != b.printAlignment ||
        !sameFlag(a.printAsImage, b.printAsImage) || a.hostOption != b.hostOption ||
        !sameFlag(a.useDefaultResolution, b.useDefaultResolution))
        return false;
    if (!FlagByte(a.useDefaultResolution)) {
        if (a.resolutionX != b.resolutionX) return false;
        // The first test has made resolutionX equal on both sides. When it is 0 or negative,
        // resolutionY does not count: 0 by 300 equals 0 by 600.
        if (a.resolutionX > 0 && a.resolutionY != b.resolutionY) return false;
    }
    return true;
}

// Section count, settingsLoaded and the progress fields are left out, so printing an entry does
// not make it differ from its earlier copy.
bool IsSameEntry(const CBatchPrintProp& a, const CBatchPrintProp& b) {
    return IsEqualTo(a.common, b.common) && SameText(a.fileName, b.fileName) &&
           SameText(a.folder, b.folder) && SameText(a.pageSize, b.pageSize);
}

// Looks at the common settings alone, so entries for different documents can match the same
// settings.
bool IsSameSettings(const CBatchPrintProp& entry, const CommonPrintProperties& other) {
    return IsEqualTo(entry.common, other);
}
