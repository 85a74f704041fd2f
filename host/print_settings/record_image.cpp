/*
 * Copies a print record field by field out of raw bytes laid out like CBatchPrintProp. A small
 * reader wraps the bytes and the caller's address lookup, and ReadRecordImage takes the common
 * settings through it first, then the entry's own fields, with each offset derived from the struct
 * itself. Numbers and flags overwrite what the record held, while a string replaces its slot only
 * when the lookup yields text.
 */
#include "print_settings/record_image.h"

#include <cstring>

namespace {

// Keeps only references to the image and the lookup, so both must outlive it. Offsets are not
// checked at run time; they have to come from offsetof on the record's types.
class CImageReader {
  public:
    CImageReader(std::span<const std::uint8_t, kRecordImageSize> image,
                 const StringAtAddress& stringAt)
        : image_(image), stringAt_(stringAt) {}

    template <typename Number>
    Number NumberAt(std::size_t offset) const {
        Number value{};
        // Copied because the bytes need not be aligned for Number. The value is taken in the
        // machine's own byte order.
        std::memcpy(&value, image_.data() + offset, sizeof(Number));
        return value;
    }
    bool FlagAt(std::size_t offset) const { return image_[offset] != 0; }
    // The stored pointer is handled as a plain number and not dereferenced here. A zero address or
    // a nullopt from the lookup leaves the slot as it was. The found text lives only until this
    // function returns.
    void StringAt(std::size_t offset, wchar_t*& slot) const {
        const auto address = NumberAt<std::uintptr_t>(offset);
        if (address == 0) return;
        const std::optional<std::wstring> text = stringAt_(address);
        if (text) SetString(slot, text->c_str());
    }

  private:
    std::span<const std::uint8_t, kRecordImageSize> image_;
    const StringAtAddress& stringAt_;
};

}  // namespace

// Common offsets are used without adding the position of common inside CBatchPrintProp, so they
// are right only while common is the record's first member. The writer of the image must also
// share this build's packing and pointer width.
#define SBP_COMMON_OFFSET(field) offsetof(CommonPrintProperties, field)
#define SBP_ENTRY_OFFSET(field) offsetof(CBatchPrintProp, field)

void ReadRecordImage(std::span<const std::uint8_t, kRecordImageSize> image,
                     const StringAtAddress& stringAt, CBatchPrintProp& record) {
    const CImageReader in(image, stringAt);
    CommonPrintProperties& c = record.common;
    in.StringAt(SBP_COMMON_OFFSET(printerName), c.printerName);
    c.usePrinterName = in.FlagAt(SBP_COMMON_OFFSET(usePrinterName));
    c.useHPIP = in.FlagAt(SBP_COMMON_OFFSET(useHPIP));
    c.hostFlag = in.FlagAt(SBP_COMMON_OFFSET(hostFlag));
    in.StringAt(SBP_COMMON_OFFSET(prnFileName), c.prnFileName);
    c.hpipMediaId = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(hpipMediaId));
    c.hpipExcludeEModel = in.FlagAt(SBP_COMMON_OFFSET(hpipExcludeEModel));
    c.hostValue = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(hostValue));
    in.StringAt(SBP_COMMON_OFFSET(hpipPaperName), c.hpipPaperName);
    c.orientation = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(orientation));
    c.printColor = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(printColor));
    c.markupColor = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(markupColor));
    // The width named in each call must match the field: the paper size, length and width codes
    // and copies are read as 16 bits, and a wider read would take in the bytes that follow.
    c.paperSize = in.NumberAt<std::int16_t>(SBP_COMMON_OFFSET(paperSize));
    in.StringAt(SBP_COMMON_OFFSET(paperName), c.paperName);
    c.paperLength = in.NumberAt<std::int16_t>(SBP_COMMON_OFFSET(paperLength));
    c.paperWidth = in.NumberAt<std::int16_t>(SBP_COMMON_OFFSET(paperWidth));
    c.paperSizeWidth = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(paperSizeWidth));
    c.paperSizeHeight = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(paperSizeHeight));
    c.pageRange = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(pageRange));
    c.printWhat = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(printWhat));
    in.StringAt(SBP_COMMON_OFFSET(printRangeStr), c.printRangeStr);
    c.copies = in.NumberAt<std::int16_t>(SBP_COMMON_OFFSET(copies));
    c.collate = in.FlagAt(SBP_COMMON_OFFSET(collate));
    c.reverseOrder = in.FlagAt(SBP_COMMON_OFFSET(reverseOrder));
    c.useSheafPaperSize = in.FlagAt(SBP_COMMON_OFFSET(useSheafPaperSize));
    c.fitToPaper = in.FlagAt(SBP_COMMON_OFFSET(fitToPaper));
    c.printToScale = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(printToScale));
    c.printStyle = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(printStyle));
    c.printAlignment = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(printAlignment));
    c.hostOption = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(hostOption));
    c.resolutionX = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(resolutionX));
    c.resolutionY = in.NumberAt<std::int32_t>(SBP_COMMON_OFFSET(resolutionY));
    c.useDefaultResolution = in.FlagAt(SBP_COMMON_OFFSET(useDefaultResolution));
    c.printAsImage = in.FlagAt(SBP_COMMON_OFFSET(printAsImage));

    in.StringAt(SBP_ENTRY_OFFSET(fileName), record.fileName);
    in.StringAt(SBP_ENTRY_OFFSET(folder), record.folder);
    in.StringAt(SBP_ENTRY_OFFSET(pageSize), record.pageSize);
    record.sectionCount = in.NumberAt<std::int32_t>(SBP_ENTRY_OFFSET(sectionCount));
    record.settingsLoaded = in.FlagAt(SBP_ENTRY_OFFSET(settingsLoaded));
    record.progressCount = in.NumberAt<std::int32_t>(SBP_ENTRY_OFFSET(progressCount));
    record.printDone = in.FlagAt(SBP_ENTRY_OFFSET(printDone));
    // Read as a number, unlike the printDone flag, so its exact value is kept.
    record.printFailed = in.NumberAt<std::int32_t>(SBP_ENTRY_OFFSET(printFailed));
}
