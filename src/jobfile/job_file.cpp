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

const std::array<std::wstring, kAttrCount> kAttrNames = {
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

bool HasName(const CBatchPrintProp& entry) {
    return entry.fileName != nullptr || entry.folder != nullptr;
}

// The attribute values of entry in table order.
std::array<std::wstring, kAttrCount> AttributeValues(const CBatchPrintProp& entry) {
    const CommonPrintProperties& c = entry.common;
    return {JoinEntryPath(entry),
            Text(entry.pageSize),
            FormatSigned(entry.sectionCount),
            FormatUnsigned32(c.printToScale),
            FormatSigned(c.printStyle),
            FormatSigned(c.printWhat),
            FormatBoolean(c.fitToPaper),
            FormatUnsigned16(c.paperSize),
            FormatSigned(c.paperSizeWidth),
            FormatSigned(c.paperSizeHeight),
            FormatSigned(c.orientation),
            FormatSigned(c.copies),
            Text(c.printerName),
            FormatSigned(c.pageRange),
            Text(c.printRangeStr),
            FormatBoolean(c.reverseOrder),
            FormatBoolean(c.collate),
            FormatSigned(c.printColor),
            FormatSigned(c.markupColor),
            FormatSigned(c.printAlignment),
            FormatBoolean(c.useSheafPaperSize),
            FormatBoolean(c.printAsImage),
            Text(c.paperName),
            FormatBoolean(c.useHPIP),
            FormatSigned(c.hpipMediaId),
            FormatBoolean(c.hpipExcludeEModel),
            Text(c.hpipPaperName)};
}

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

bool CJobFile::WriteJobEntry(IXmlDocument& /*document*/, IXmlElement& root,
                             const CBatchPrintProp& entry, bool& exists) {
    IXmlElement* element = root.AppendElement(kEntryName);
    if (element == nullptr) return false;
    if (!HasName(entry)) return false;
    exists = PathExists(fileSystem_, JoinEntryPath(entry));
    const std::array<std::wstring, kAttrCount> values = AttributeValues(entry);
    for (std::size_t i = 0; i < kAttrCount; ++i)
        if (!element->SetAttribute(kAttrNames[i], values[i])) return false;
    return true;
}

bool CJobFile::SaveJobFile(const std::wstring& path, bool showMissingReport) {
    std::unique_ptr<IXmlDocument> document = xmlDocuments_.CreateDocument();
    if (!document) return false;
    IXmlElement* root = document->CreateRoot(kRootName);
    if (root == nullptr) return false;

    std::wstring report = strings_.ResourceString(IDS_MISSING_REPORT_HEADING);
    int missing = 0;
    for (std::size_t i = 0; i < state_.jobEntries.Size(); ++i) {
        RefreshSectionCount(i);
        const CBatchPrintProp& entry = state_.jobEntries.At(i);
        bool exists = false;
        WriteJobEntry(*document, *root, entry, exists);
        if (!exists && HasName(entry)) AppendReportLine(report, ++missing, entry);
    }
    if (missing > 0 && showMissingReport) messageBoxes_.Show(0, report, caption_, mb::kOk);

    // The file on disk is replaced only by a complete new one.
    const std::optional<std::string> bytes = document->Save();
    if (!bytes || !fileSystem_.ReplaceFileWith(path, *bytes)) return false;
    state_.jobFilePath = path;
    return true;
}

bool CJobFile::ReadJobEntry(const std::vector<IXmlElement*>& elements, std::size_t index,
                            CBatchPrintProp& entry, bool& exists) {
    if (index >= elements.size() || elements[index] == nullptr) return false;
    IXmlElement& element = *elements[index];
    std::array<std::wstring, kAttrCount> v;
    for (std::size_t i = 0; i < kAttrCount; ++i) {
        std::optional<std::wstring> value = element.Attribute(kAttrNames[i]);
        if (!value) return false;
        v[i] = std::move(*value);
    }

    // "folder\fileName", split at the last backslash; empty parts are absent.
    const std::wstring& whole = v[kFileName];
    const std::size_t slash = whole.rfind(L'\\');
    if (slash != std::wstring::npos) {
        SetString(entry.folder, whole.substr(0, slash).c_str());
        SetString(entry.fileName, whole.substr(slash + 1).c_str());
    }
    if (state_.checkFilesOnLoad) exists = PathExists(fileSystem_, whole);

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

    state_.jobEntries.RemoveAll();
    std::wstring report = strings_.ResourceString(IDS_MISSING_REPORT_HEADING);
    int missing = 0;
    int count = 0;
    for (std::size_t j = 0; j < elements->size(); ++j) {
        CBatchPrintProp entry;
        bool exists = false;
        if (!ReadJobEntry(*elements, j, entry, exists)) continue;
        state_.jobEntries.Append(entry);
        ++count;
        if (!exists && HasName(entry)) AppendReportLine(report, ++missing, entry);
    }
    if (missing > 0) {
        state_.missingFilesPending = true;
        state_.missingFilesReport = report;
    }
    state_.jobFilePath = path;
    if (state_.sectionCountChanged) {
        state_.sectionCountChanged = false;
        SaveJobFile(state_.jobFilePath, false);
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
    for (std::size_t i = 0; i < elements->size(); ++i) {
        CBatchPrintProp entry;
        bool exists = false;
        if (!ReadJobEntry(*elements, i, entry, exists)) continue;
        if (!IsSameEntry(entry, state_.jobEntries.At(i))) return JobChanged;
    }
    return JobUnchanged;
}
