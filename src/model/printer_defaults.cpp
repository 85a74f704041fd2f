#include "model/printer_defaults.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contract/publish_to_pdf.h"

namespace {

// Names longer than the spooler's buffer cannot be had.
constexpr std::size_t kPrinterNameBuffer = 1024;
constexpr std::size_t kPortNameBuffer = 1024;

std::optional<std::wstring> DefaultPrinter(IPrinting& printing) {
    std::optional<std::wstring> name = printing.DefaultPrinterName();
    // An empty name is no printer: opening it would open whatever the
    // platform makes of an empty name.
    if (!name || name->empty() || name->size() >= kPrinterNameBuffer) return std::nullopt;
    return name;
}

// The printer to use, opened; the name it was opened by is stored in name.
std::unique_ptr<IOpenPrinter> OpenPrinterFor(IPrinting& printing,
                                             const CommonPrintProperties& target,
                                             std::wstring& name) {
    if (target.usePrinterName && target.printerName != nullptr) {
        name = target.printerName;
        if (std::unique_ptr<IOpenPrinter> printer = printing.OpenNamedPrinter(name)) return printer;
    }
    // The named printer is gone, or none was asked for: the default printer.
    std::optional<std::wstring> fallback = DefaultPrinter(printing);
    if (!fallback) return nullptr;
    name = *fallback;
    return printing.OpenNamedPrinter(name);
}

std::wstring EntryText(const PaperNameEntry& entry) {
    const auto end = std::find(entry.begin(), entry.end(), L'\0');
    return std::wstring(entry.begin(), end);
}

}  // namespace

bool LoadPrinterDefaults(IPrinting& printing, const CommonPrintProperties& host,
                         CommonPrintProperties& target) {
    CopyFrom(target, host);
    target.printWhat = 0;

    // "Publish to PDF" has no driver to open or ask: opening the name would
    // fail and put the default printer in its place, or find a queue that
    // happens to bear it. The host's destination and paper stand as given;
    // an orientation left open is portrait, as a page is unless turned.
    if (target.usePrinterName && target.printerName != nullptr &&
        IsPublishToPdf(target.printerName)) {
        if (target.orientation == 0) target.orientation = printing::kOrientationPortrait;
        return true;
    }

    std::wstring name;
    std::unique_ptr<IOpenPrinter> printer = OpenPrinterFor(printing, target, name);
    if (!printer) return false;
    // From here on the printer is closed by its owner on every return.

    // A block smaller than the base structure cannot be marked as one, and a
    // driver that cannot tell its size cannot be asked for its settings.
    const std::int32_t blockSize = printer->DeviceSettingsSize();
    if (blockSize < printing::kDeviceSettingsBaseSize) return false;
    DeviceSettings settings;
    if (printer->ReadDeviceSettings(blockSize, settings) != DeviceSettingsRead::kRead) return false;
    const std::int16_t currentPaper = settings.paper;
    // Stored once the printer proved usable, so a failure before leaves the
    // host's settings as they were copied.
    SetPrinterName(target, name.c_str());

    if (target.orientation == 0) {
        const bool stated = (settings.fields & printing::kFieldOrientation) != 0;
        target.orientation = stated && settings.orientation == printing::kOrientationPortrait
                                 ? printing::kOrientationPortrait
                                 : printing::kOrientationLandscape;
    }

    std::wstring port = printer->PortName().value_or(std::wstring());
    if (port.size() >= kPortNameBuffer) port.resize(kPortNameBuffer - 1);

    std::vector<PaperNameEntry> names;
    std::vector<std::int16_t> ids;
    const std::int32_t nameCount = printing.PaperNames(name, port, names);
    if (nameCount < 0) return false;
    const std::int32_t idCount = printing.PaperIds(name, port, ids);
    if (idCount < 0) return false;
    // The lists are parallel only as far as both reach.
    const std::size_t n = std::min({static_cast<std::size_t>(nameCount),
                                    static_cast<std::size_t>(idCount), names.size(), ids.size()});

    const auto first = ids.begin();
    const auto found = std::find(first, first + static_cast<std::ptrdiff_t>(n), currentPaper);
    if (found != first + static_cast<std::ptrdiff_t>(n)) {
        const std::size_t i = static_cast<std::size_t>(found - first);
        std::vector<PaperDimensions> sizes;
        const std::int32_t sizeCount = printing.PaperSizes(name, port, sizes);
        if (sizeCount < 0) return false;
        SetPaperName(target, EntryText(names[i]).c_str());
        target.paperSize = ids[i];
        if (i < static_cast<std::size_t>(sizeCount) && i < sizes.size()) {
            target.paperSizeWidth = sizes[i].width;
            target.paperSizeHeight = sizes[i].height;
        }
    }
    // A current paper the driver does not list leaves the host's paper.
    return true;
}

void ApplyDefaults(const CommonPrintProperties& defaults, CBatchPrintProp& entry) {
    CommonPrintProperties& e = entry.common;
    if (defaults.printerName != nullptr && e.printerName == nullptr)
        SetPrinterName(e, defaults.printerName);
    if (defaults.paperName != nullptr && e.paperName == nullptr)
        SetPaperName(e, defaults.paperName);
    e.paperSize = defaults.paperSize;
    e.paperSizeWidth = defaults.paperSizeWidth;
    e.paperSizeHeight = defaults.paperSizeHeight;
    e.orientation = defaults.orientation;
    e.printWhat = defaults.printWhat;
    e.printStyle = defaults.printStyle;
    e.fitToPaper = defaults.fitToPaper;
    e.printToScale = defaults.printToScale;
    e.printColor = defaults.printColor;
    e.markupColor = defaults.markupColor;
    e.printAlignment = defaults.printAlignment;
    e.useSheafPaperSize = defaults.useSheafPaperSize;
    e.printAsImage = defaults.printAsImage;
}
