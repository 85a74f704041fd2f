#include "model/print_properties.h"

#include <cwchar>
#include <new>
#include <type_traits>

#include "model/record_errors.h"

static_assert(std::is_standard_layout_v<CommonPrintProperties>);
static_assert(std::is_standard_layout_v<CBatchPrintProp>);

namespace {

wchar_t* DefaultBlockAllocator(std::size_t characters) {
    return new (std::nothrow) wchar_t[characters];
}

StringBlockAllocator blockAllocator = &DefaultBlockAllocator;

void FreeBlock(wchar_t*& slot) {
    delete[] slot;
    slot = nullptr;
}

// A stored prn file name keeps its stem and takes the extension "prn". A name
// shorter than three characters has no extension to replace and stays as it is.
void ApplyPrnExtension(wchar_t* stored, std::size_t length) {
    if (length < 3) return;
    stored[length - 3] = L'p';
    stored[length - 2] = L'r';
    stored[length - 1] = L'n';
}

}  // namespace

void SetStringBlockAllocatorForTesting(StringBlockAllocator allocator) {
    blockAllocator = allocator != nullptr ? allocator : &DefaultBlockAllocator;
}

std::int32_t SetString(wchar_t*& slot, const wchar_t* value) {
    if (slot != nullptr && value != nullptr && std::wcscmp(slot, value) == 0) return 0;
    FreeBlock(slot);
    if (value == nullptr || value[0] == L'\0') return 0;
    const std::size_t length = std::wcslen(value);
    wchar_t* block = blockAllocator(length + 1);
    if (block == nullptr) throw COutOfMemoryError();
    std::wmemcpy(block, value, length + 1);
    slot = block;
    return static_cast<std::int32_t>(length);
}

void FreeStrings(CommonPrintProperties& r) {
    FreeBlock(r.printerName);
    FreeBlock(r.prnFileName);
    FreeBlock(r.hpipPaperName);
    FreeBlock(r.paperName);
    FreeBlock(r.printRangeStr);
}

void FreeStrings(CBatchPrintProp& e) {
    FreeBlock(e.fileName);
    FreeBlock(e.folder);
    FreeBlock(e.pageSize);
    FreeStrings(e.common);
}

CommonPrintProperties::~CommonPrintProperties() { FreeStrings(*this); }

CBatchPrintProp::CBatchPrintProp(const CBatchPrintProp& other) { CopyAllFrom(*this, other); }

CBatchPrintProp& CBatchPrintProp::operator=(const CBatchPrintProp& other) {
    CopyAllFrom(*this, other);
    return *this;
}

CBatchPrintProp::~CBatchPrintProp() {
    FreeBlock(fileName);
    FreeBlock(folder);
    FreeBlock(pageSize);
}

void CopyFrom(CommonPrintProperties& t, const CommonPrintProperties& s) {
    SetString(t.printerName, s.printerName);
    t.usePrinterName = s.usePrinterName;
    t.useHPIP = s.useHPIP;
    t.hostFlag = s.hostFlag;
    const std::int32_t stored = SetString(t.prnFileName, s.prnFileName);
    if (stored >= 1) ApplyPrnExtension(t.prnFileName, static_cast<std::size_t>(stored));
    t.hpipMediaId = s.hpipMediaId;
    t.hpipExcludeEModel = s.hpipExcludeEModel;
    t.hostValue = s.hostValue;
    SetString(t.hpipPaperName, s.hpipPaperName);
    t.orientation = s.orientation;
    t.printColor = s.printColor;
    t.markupColor = s.markupColor;
    t.paperSize = s.paperSize;
    SetString(t.paperName, s.paperName);
    t.paperLength = s.paperLength;
    t.paperWidth = s.paperWidth;
    t.paperSizeWidth = s.paperSizeWidth;
    t.paperSizeHeight = s.paperSizeHeight;
    t.pageRange = s.pageRange;
    t.printWhat = s.printWhat;
    SetString(t.printRangeStr, s.printRangeStr);
    t.copies = s.copies;
    t.collate = s.collate;
    t.reverseOrder = s.reverseOrder;
    t.useSheafPaperSize = s.useSheafPaperSize;
    t.fitToPaper = s.fitToPaper;
    t.printToScale = s.printToScale;
    t.printStyle = s.printStyle;
    t.printAlignment = s.printAlignment;
    t.printAsImage = s.printAsImage;
    t.useDefaultResolution = s.useDefaultResolution;
    t.hostOption = s.hostOption;
    if (!s.useDefaultResolution) {
        t.resolutionX = s.resolutionX;
        t.resolutionY = s.resolutionY;
    }
}

void CopyAllFrom(CBatchPrintProp& t, const CBatchPrintProp& s) {
    CopyFrom(t.common, s.common);
    SetString(t.fileName, s.fileName);
    SetString(t.folder, s.folder);
    SetString(t.pageSize, s.pageSize);
    t.sectionCount = s.sectionCount;
    t.settingsLoaded = s.settingsLoaded;
    t.progressCount = s.progressCount;
    t.printDone = s.printDone;
}

bool SameText(const wchar_t* a, const wchar_t* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return std::wcscmp(a, b) == 0;
}

bool IsEqualTo(const CommonPrintProperties& a, const CommonPrintProperties& b) {
    if (!SameText(a.printerName, b.printerName) || a.usePrinterName != b.usePrinterName ||
        a.useHPIP != b.useHPIP || a.hostFlag != b.hostFlag)
        return false;
    if (!SameText(a.prnFileName, b.prnFileName) || a.hpipMediaId != b.hpipMediaId ||
        a.hpipExcludeEModel != b.hpipExcludeEModel || a.hostValue != b.hostValue ||
        !SameText(a.hpipPaperName, b.hpipPaperName))
        return false;
    if (a.orientation != b.orientation || a.printColor != b.printColor ||
        a.markupColor != b.markupColor || a.paperSize != b.paperSize ||
        !SameText(a.paperName, b.paperName) || a.paperLength != b.paperLength ||
        a.paperWidth != b.paperWidth || a.paperSizeWidth != b.paperSizeWidth ||
        a.paperSizeHeight != b.paperSizeHeight || a.pageRange != b.pageRange ||
        a.printWhat != b.printWhat || !SameText(a.printRangeStr, b.printRangeStr))
        return false;
    if (a.copies != b.copies || a.collate != b.collate || a.reverseOrder != b.reverseOrder ||
        a.useSheafPaperSize != b.useSheafPaperSize || a.fitToPaper != b.fitToPaper)
        return false;
    if (!a.fitToPaper && a.printToScale != b.printToScale) return false;
    if (a.printStyle != b.printStyle || a.printAlignment != b.printAlignment ||
        a.printAsImage != b.printAsImage || a.hostOption != b.hostOption ||
        a.useDefaultResolution != b.useDefaultResolution)
        return false;
    if (!a.useDefaultResolution) {
        if (a.resolutionX != b.resolutionX) return false;
        if (a.resolutionX > 0 && a.resolutionY != b.resolutionY) return false;
    }
    return true;
}

bool IsSameEntry(const CBatchPrintProp& a, const CBatchPrintProp& b) {
    return IsEqualTo(a.common, b.common) && SameText(a.fileName, b.fileName) &&
           SameText(a.folder, b.folder) && SameText(a.pageSize, b.pageSize);
}

bool IsSameSettings(const CBatchPrintProp& entry, const CommonPrintProperties& other) {
    return IsEqualTo(entry.common, other);
}
