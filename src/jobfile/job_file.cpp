#include "jobfile/job_file.h"

#include <array>

#include "jobfile/job_documents.h"
#include "jobfile/job_file_text.h"
#include "jobfile/job_number_text.h"
#include "platform/file_queries.h"
#include "settings/resource_ids.h"

namespace {

constexpr wchar_t kRootName[] = L"configuration_file";
constexpr wchar_t kEntryName[] = L"Sheaf_File";

// The attributes of an entry element, in the order they are written and read.
enum Attr {
    kFileName,
    kPageSize,
    kNoOfSections,
    kPrintToScale,
    kPrintStyle,
    kPrintWhat,
    kFitToPaper,
    kPaperSize,
    kPaperSizeWidth,
    kPaperSizeHeight,
    kOrientation,
    kCopies,
    kPrinterName,
    kPageRange,
    kPrintRangeStr,
    kReverseOrder,
    kCollate,
    kPrintColor,
    kMarkupColor,
    kPrintAlignment,
    kUseSheafPaperSize,
    kPrintAsImage,
    kPaperName,
    kUseHpip,
    kHpipMediaId,
    kHpipExcludeEModel,
    kHpipPaperName,
    kAttrCount
};

static_assert(kAttrCount == CJobFile::kAttributeCount);

constexpr std::array<std::wstring_view, kAttrCount> kAttrNames = {
    L"FileName",          L"PageSize",          L"NoOfSections",
    L"Print_to_scale",    L"Print_Style",       L"Print_What",
    L"Fit_To_Paper",      L"Paper_Size",        L"Paper_Size_Width",
    L"Paper_Size_Height", L"Orientation",       L"Number_of_copies",
    L"PrinterName",       L"Page_Range",        L"Print_Range_Str",
    L"Reverse_Order",     L"Collate",           L"printColor",
    L"MarkupColor",       L"printAlignment",    L"Use_Sheaf_Paper_Size",
    L"PrintasImage",      L"PaperName",         L"useHPIP",
    L"HPIPMediaID",       L"HPIPExcludeEModel", L"HPIPPaperName"};

std::wstring Text(const wchar_t* value) { return value != nullptr ? value : L""; }
std::wstring_view TextView(const wchar_t* value) {
    return value != nullptr ? std::wstring_view(value) : std::wstring_view();
}

bool HasName(const CBatchPrintProp& entry) {
    return entry.fileName != nullptr || entry.folder != nullptr;
}

// An attribute of text the reader takes back: a value beyond the reader's
// length limit fails the whole output, so no file is written that would not
// load again.
bool TextAttribute(CXmlSerializer& out, Attr attr, std::wstring_view value) {
    if (!FitsJobValueLimit(value)) {
        out.Fail();
        return false;
    }
    return out.Attribute(kAttrNames[attr], value);
}

// Writes the attributes of entry in table order, each value straight into
// the text; false as soon as one cannot be written.
bool WriteAttributes(CXmlSerializer& out, const std::wstring& path, const CBatchPrintProp& entry) {
    const CommonPrintProperties& c = entry.common;
    JobNumberBuffer n;
    return TextAttribute(out, kFileName, path) &&
           TextAttribute(out, kPageSize, TextView(entry.pageSize)) &&
           out.Attribute(kAttrNames[kNoOfSections], FormatSigned(entry.sectionCount, n)) &&
           out.Attribute(kAttrNames[kPrintToScale], FormatUnsigned32(c.printToScale, n)) &&
           out.Attribute(kAttrNames[kPrintStyle], FormatSigned(c.printStyle, n)) &&
           out.Attribute(kAttrNames[kPrintWhat], FormatSigned(c.printWhat, n)) &&
           out.Attribute(kAttrNames[kFitToPaper], FormatBoolean(c.fitToPaper)) &&
           out.Attribute(kAttrNames[kPaperSize], FormatUnsigned16(c.paperSize, n)) &&
           out.Attribute(kAttrNames[kPaperSizeWidth], FormatSigned(c.paperSizeWidth, n)) &&
           out.Attribute(kAttrNames[kPaperSizeHeight], FormatSigned(c.paperSizeHeight, n)) &&
           out.Attribute(kAttrNames[kOrientation], FormatSigned(c.orientation, n)) &&
           out.Attribute(kAttrNames[kCopies], FormatSigned(c.copies, n)) &&
           TextAttribute(out, kPrinterName, TextView(c.printerName)) &&
           out.Attribute(kAttrNames[kPageRange], FormatSigned(c.pageRange, n)) &&
           TextAttribute(out, kPrintRangeStr, TextView(c.printRangeStr)) &&
           out.Attribute(kAttrNames[kReverseOrder], FormatBoolean(c.reverseOrder)) &&
           out.Attribute(kAttrNames[kCollate], FormatBoolean(c.collate)) &&
           out.Attribute(kAttrNames[kPrintColor], FormatSigned(c.printColor, n)) &&
           out.Attribute(kAttrNames[kMarkupColor], FormatSigned(c.markupColor, n)) &&
           out.Attribute(kAttrNames[kPrintAlignment], FormatSigned(c.printAlignment, n)) &&
           out.Attribute(kAttrNames[kUseSheafPaperSize], FormatBoolean(c.useSheafPaperSize)) &&
           out.Attribute(kAttrNames[kPrintAsImage], FormatBoolean(c.printAsImage)) &&
           TextAttribute(out, kPaperName, TextView(c.paperName)) &&
           out.Attribute(kAttrNames[kUseHpip], FormatBoolean(c.useHPIP)) &&
           out.Attribute(kAttrNames[kHpipMediaId], FormatSigned(c.hpipMediaId, n)) &&
           out.Attribute(kAttrNames[kHpipExcludeEModel], FormatBoolean(c.hpipExcludeEModel)) &&
           TextAttribute(out, kHpipPaperName, TextView(c.hpipPaperName));
}

// Whether the entry read from the file holds what the job's entry would
// store: the settings of attributes 4 to 27 by the rules of IsEqualTo, and
// fileName, folder and pageSize. What the file does not keep (the host's
// fields, the resolution, the section count) is not compared, so a job that
// was just saved compares unchanged.
bool IsSameStoredEntry(const CBatchPrintProp& fromFile, const CBatchPrintProp& entry) {
    const CommonPrintProperties& f = fromFile.common;
    const CommonPrintProperties& e = entry.common;
    auto sameFlag = [](bool a, bool b) { return a == b; };
    if (!SameText(f.printerName, e.printerName) || !sameFlag(f.useHPIP, e.useHPIP) ||
        f.hpipMediaId != e.hpipMediaId || !sameFlag(f.hpipExcludeEModel, e.hpipExcludeEModel) ||
        !SameText(f.hpipPaperName, e.hpipPaperName))
        return false;
    if (f.orientation != e.orientation || f.printColor != e.printColor ||
        f.markupColor != e.markupColor || f.paperSize != e.paperSize ||
        !SameText(f.paperName, e.paperName) || f.paperSizeWidth != e.paperSizeWidth ||
        f.paperSizeHeight != e.paperSizeHeight || f.pageRange != e.pageRange ||
        f.printWhat != e.printWhat || !SameText(f.printRangeStr, e.printRangeStr))
        return false;
    if (f.copies != e.copies || !sameFlag(f.collate, e.collate) ||
        !sameFlag(f.reverseOrder, e.reverseOrder) ||
        !sameFlag(f.useSheafPaperSize, e.useSheafPaperSize) ||
        !sameFlag(f.fitToPaper, e.fitToPaper))
        return false;
    if (!f.fitToPaper) {
        // The file keeps the unsigned form of the scale, which reads back
        // clamped: the job's value is compared as it would read back.
        JobNumberBuffer n;
        if (f.printToScale != ParseJobNumber(FormatUnsigned32(e.printToScale, n))) return false;
    }
    if (f.printStyle != e.printStyle || f.printAlignment != e.printAlignment ||
        !sameFlag(f.printAsImage, e.printAsImage))
        return false;
    return SameText(fromFile.fileName, entry.fileName) && SameText(fromFile.folder, entry.folder) &&
           SameText(fromFile.pageSize, entry.pageSize);
}

// Gives back the storage of the reused attribute values when a whole file
// has been read, so a file of long values does not keep it.
class CReleaseValues {
  public:
    explicit CReleaseValues(std::array<std::wstring, kAttrCount>& values) : values_(values) {}
    ~CReleaseValues() {
        for (std::wstring& value : values_) std::wstring().swap(value);
    }
    CReleaseValues(const CReleaseValues&) = delete;
    CReleaseValues& operator=(const CReleaseValues&) = delete;

  private:
    std::array<std::wstring, kAttrCount>& values_;
};

}  // namespace

CJobFile::CJobFile(CJobState& state, IFileSystem& fileSystem, IXmlDocuments& xmlDocuments,
                   IMessageBoxes& messageBoxes, IResourceStrings& strings,
                   const std::wstring& caption)
    : state_(state),
      fileSystem_(fileSystem),
      xmlDocuments_(xmlDocuments),
      messageBoxes_(messageBoxes),
      strings_(strings),
      caption_(caption) {}

void CJobFile::AppendReportLine(std::wstring& report, int number, const CBatchPrintProp& entry) {
    report += L"      ";
    report += FormatJobNumber(number);
    report += L". ";
    report += Text(entry.folder);
    report += L'\\';
    report += Text(entry.fileName);
    report += L" \n";
}

void CJobFile::RefreshSectionCount(std::size_t index) {
    CBatchPrintProp& entry = state_.jobEntries.At(index);
    if (entry.fileName == nullptr || IsSheafFile(entry.fileName)) return;
    entry.sectionCount = CountSheafFiles(fileSystem_, JoinEntryPath(entry));
}

bool CJobFile::WriteJobEntry(CXmlSerializer& out, const CBatchPrintProp& entry, bool& exists) {
    out.StartElement(kEntryName);
    bool written = false;
    if (HasName(entry)) {
        const std::wstring path = JoinEntryPath(entry);
        exists = PathExists(fileSystem_, path);
        written = WriteAttributes(out, path, entry);
    }
    out.EndElement();
    return written;
}

bool CJobFile::SaveJobFile(const std::wstring& path, bool showMissingReport) {
    // A job is only written where it can be read back.
    if (!xmlDocuments_.CreateDocument()) return false;
    // The text is written straight from the job with the shared serializer,
    // not through a platform document, so both trees write the same bytes.
    CXmlSerializer out;
    out.Reserve(lastSaveBytes_);
    out.StartElement(kRootName);

    std::wstring report = strings_.ResourceString(IDS_MISSING_REPORT_HEADING);
    int missing = 0;
    for (std::size_t i = 0; i < state_.jobEntries.Size(); ++i) {
        RefreshSectionCount(i);
        const CBatchPrintProp& entry = state_.jobEntries.At(i);
        bool exists = false;
        WriteJobEntry(out, entry, exists);
        if (!exists && HasName(entry)) AppendReportLine(report, ++missing, entry);
    }
    out.EndElement();
    if (missing > 0 && showMissingReport) messageBoxes_.Show(0, report, caption_, mb::kOk);

    // The file on disk is replaced only by a complete new one, and only by
    // one the reader takes.
    const std::optional<std::string> bytes = out.Finish();
    if (!bytes || bytes->size() > job_file_limits::kMaxFileBytes) return false;
    lastSaveBytes_ = bytes->size() + bytes->size() / 8;
    if (!fileSystem_.ReplaceFileWith(path, *bytes)) return false;
    state_.jobFilePath = path;
    return true;
}

bool CJobFile::ReadJobEntry(const std::vector<IXmlElement*>& elements, std::size_t index,
                            CBatchPrintProp& entry, bool& exists) {
    if (index >= elements.size() || elements[index] == nullptr) return false;
    // One pass over the element's attributes; the first one of the table
    // that is missing rejects the element.
    std::array<std::wstring, kAttrCount>& v = values_;
    if (elements[index]->ReadAttributes(kAttrNames, v) != kAttrCount) return false;

    // "folder\fileName", split at the last backslash; empty parts are absent.
    std::wstring& whole = v[kFileName];
    if (state_.checkFilesOnLoad) exists = PathExists(fileSystem_, whole);
    const std::size_t slash = whole.rfind(L'\\');
    if (slash != std::wstring::npos) {
        // The value is ours to cut: the folder ends where the backslash was.
        whole[slash] = L'\0';
        SetString(entry.folder, whole.c_str());
        SetString(entry.fileName, whole.c_str() + slash + 1);
    }

    SetString(entry.pageSize, v[kPageSize].c_str());
    entry.sectionCount = ParseJobNumber(v[kNoOfSections]);
    if (!IsSheafFile(entry.fileName)) {
        const std::int32_t count = CountSheafFiles(fileSystem_, JoinEntryPath(entry));
        if (count != entry.sectionCount) {
            entry.sectionCount = count;
            state_.sectionCountChanged = true;
        }
    }

    CommonPrintProperties& c = entry.common;
    c.printToScale = ParseJobNumber(v[kPrintToScale]);
    c.printStyle = ParseJobNumber(v[kPrintStyle]);
    c.printWhat = ParseJobNumber(v[kPrintWhat]);
    c.fitToPaper = ParseJobBoolean(v[kFitToPaper]);
    c.paperSize = ParseJobShort(v[kPaperSize]);
    c.paperSizeWidth = ParseJobNumber(v[kPaperSizeWidth]);
    c.paperSizeHeight = ParseJobNumber(v[kPaperSizeHeight]);
    c.orientation = ParseJobNumber(v[kOrientation]);
    c.copies = ParseJobShort(v[kCopies]);
    SetString(c.printerName, v[kPrinterName].c_str());
    c.pageRange = ParseJobNumber(v[kPageRange]);
    SetString(c.printRangeStr, v[kPrintRangeStr].c_str());
    c.reverseOrder = ParseJobBoolean(v[kReverseOrder]);
    c.collate = ParseJobBoolean(v[kCollate]);
    c.printColor = ParseJobNumber(v[kPrintColor]);
    c.markupColor = ParseJobNumber(v[kMarkupColor]);
    c.printAlignment = ParseJobNumber(v[kPrintAlignment]);
    c.useSheafPaperSize = ParseJobBoolean(v[kUseSheafPaperSize]);
    c.printAsImage = ParseJobBoolean(v[kPrintAsImage]);
    SetString(c.paperName, v[kPaperName].c_str());
    c.useHPIP = ParseJobBoolean(v[kUseHpip]);
    c.hpipMediaId = ParseJobNumber(v[kHpipMediaId]);
    c.hpipExcludeEModel = ParseJobBoolean(v[kHpipExcludeEModel]);
    SetString(c.hpipPaperName, v[kHpipPaperName].c_str());
    entry.settingsLoaded = true;
    return true;
}

std::optional<std::string> CJobFile::ReadJobText(const std::wstring& path) {
    std::optional<std::string> bytes =
        fileSystem_.ReadFileBytes(path, job_file_limits::kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return PrepareJobFileText(std::move(*bytes));
}

int CJobFile::LoadJobFile(const std::wstring& path) {
    std::unique_ptr<IXmlDocument> document = xmlDocuments_.CreateDocument();
    if (!document) return -1;
    const std::optional<std::string> text = ReadJobText(path);
    if (!text || !document->Load(*text)) return 0;
    const std::optional<std::vector<IXmlElement*>> elements =
        document->ElementsByTagName(kEntryName);
    if (!elements) return 0;

    const CReleaseValues release(values_);
    // The job is read aside and replaces the current one only once the read is
    // complete: when reading raises (out of memory), the job, its path and
    // the flags stay as they were.
    const bool sectionCountWasChanged = state_.sectionCountChanged;
    // Only a count this load corrects is written back: a flag left by an
    // earlier comparison speaks of what was read then, and this file would
    // be rewritten for nothing.
    state_.sectionCountChanged = false;
    CJobEntryList read;
    std::wstring report;
    std::wstring readPath;
    int missing = 0;
    int count = 0;
    bool refused = false;
    try {
        report = strings_.ResourceString(IDS_MISSING_REPORT_HEADING);
        readPath = path;
        for (std::size_t j = 0; j < elements->size(); ++j) {
            // Read in place into a fresh entry at the end, so it is not copied.
            const std::size_t last = read.Append(CBatchPrintProp());
            CBatchPrintProp& entry = read.At(last);
            bool exists = false;
            if (!ReadJobEntry(*elements, j, entry, exists)) {
                read.RemoveAt(last);
                refused = true;
                continue;
            }
            ++count;
            if (!exists && HasName(entry)) AppendReportLine(report, ++missing, entry);
        }
    } catch (...) {
        state_.sectionCountChanged = sectionCountWasChanged;
        throw;
    }
    state_.jobEntries.Swap(read);
    if (missing > 0) {
        state_.missingFilesPending = true;
        state_.missingFilesReport.swap(report);
    }
    state_.jobFilePath.swap(readPath);
    ++state_.jobLoadCount;
    if (state_.sectionCountChanged) {
        state_.sectionCountChanged = false;
        // The recounted values are written back unasked only where that
        // loses nothing: never into a file opened read-only, and never over
        // elements the reader refused, which the job no longer holds.
        if (!state_.loadReadOnly && !refused) SaveJobFile(state_.jobFilePath, false);
    }
    return count;
}

int CJobFile::CompareJobWithFile() {
    if (state_.jobFilePath.empty()) return state_.jobEntries.Empty() ? JobUnchanged : JobNotSaved;
    std::unique_ptr<IXmlDocument> document = xmlDocuments_.CreateDocument();
    if (!document) return JobFileUnreadable;
    const std::optional<std::string> text = ReadJobText(state_.jobFilePath);
    if (!text || !document->Load(*text)) return JobFileUnreadable;
    const std::optional<std::vector<IXmlElement*>> elements =
        document->ElementsByTagName(kEntryName);
    if (!elements) return JobFileUnreadable;
    if (elements->size() != state_.jobEntries.Size()) return JobChanged;
    const CReleaseValues release(values_);
    for (std::size_t i = 0; i < elements->size(); ++i) {
        CBatchPrintProp entry;
        bool exists = false;
        if (!ReadJobEntry(*elements, i, entry, exists)) continue;
        if (!IsSameStoredEntry(entry, state_.jobEntries.At(i))) return JobChanged;
    }
    return JobUnchanged;
}
