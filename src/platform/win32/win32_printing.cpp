/*
 * Reads printer names, paper lists, driver settings and job states from the Windows spooler and
 * printer drivers. OpenNamedPrinter yields an object that owns the printer handle and serves the
 * settings, port and job queries; the paper lists need only printer and port names. Variable-sized
 * results mostly take two calls, one for the size or count and one to fill a block of that size.
 * Texts are copied out before their block is released.
 */
#include "platform/win32/win32_printing.h"

#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <cstddef>
#include <new>

#include "platform/win32/unique_handles.h"

namespace {

// The spooler's buffers for printer and port names, in characters.
constexpr DWORD kNameBuffer = 1024;

using UniquePrinter = UniquePrinterHandle;
// A driver settings block larger than this is taken for a driver's error.
constexpr LONG kMaxFullSettings = 1 << 20;

// The printing constants repeat Windows values so that their users need not include windows.h; a
// mismatch stops the build here.
static_assert(sizeof(DEVMODEW) == printing::kDeviceSettingsBaseSize);
static_assert(DM_ORIENTATION == printing::kFieldOrientation);
static_assert(DM_PAPERSIZE == printing::kFieldPaperSize);
static_assert(DMORIENT_PORTRAIT == printing::kOrientationPortrait);

// A zeroed block of the given size for the spooler to fill; empty when it
// cannot be allocated. The vector owns it, so it is released on every path.
std::vector<std::byte> AllocateBlock(std::size_t bytes) {
    try {
        return std::vector<std::byte>(bytes);
    } catch (const std::bad_alloc&) {
        // Callers read an empty block as lack of memory, so they must not ask for 0 bytes.
        return {};
    }
}

// Keeps the name beside the handle because DocumentPropertiesW wants both, and as a non-const
// pointer, hence name_.data().
class Win32OpenPrinter : public IOpenPrinter {
  public:
    Win32OpenPrinter(UniquePrinter printer, std::wstring name)
        : printer_(std::move(printer)), name_(std::move(name)) {}

    std::int32_t DeviceSettingsSize() override {
        // With no buffers and mode 0 the driver only reports how many bytes its settings need; the
        // result may be negative on failure. It is the blockSize that ReadDeviceSettings expects.
        return ::DocumentPropertiesW(nullptr, printer_.get(), name_.data(), nullptr, nullptr, 0);
    }

    DeviceSettingsRead ReadDeviceSettings(std::int32_t blockSize,
                                          DeviceSettings& settings) override {
        // The driver writes as many bytes as it asked for; a block that
        // cannot even hold the structure is never handed to it.
        if (blockSize < static_cast<std::int32_t>(sizeof(DEVMODEW)))
            return DeviceSettingsRead::kFailed;
        std::vector<std::byte> block = AllocateBlock(static_cast<std::size_t>(blockSize));
        if (block.empty()) return DeviceSettingsRead::kNoMemory;
        auto* mode = reinterpret_cast<DEVMODEW*>(block.data());
        mode->dmSize = sizeof(DEVMODEW);
        // What lies past the structure is the driver's private part: a block of 1000 bytes leaves
        // 1000 - 220 = 780.
        mode->dmDriverExtra =
            static_cast<WORD>(blockSize - static_cast<std::int32_t>(sizeof(DEVMODEW)));
        const LONG filled = ::DocumentPropertiesW(nullptr, printer_.get(), name_.data(), mode,
                                                  nullptr, DM_OUT_BUFFER);
        if (filled != IDOK) return DeviceSettingsRead::kFailed;
        // The caller's settings change only after a successful read.
        settings.paper = mode->dmPaperSize;
        settings.fields = mode->dmFields;
        settings.orientation = mode->dmOrientation;
        return DeviceSettingsRead::kRead;
    }

    std::optional<std::wstring> PortName() override {
        DWORD needed = 0;
        ::GetPrinterW(printer_.get(), 5, nullptr, 0, &needed);
        // The sizing call is expected to fail and just sets needed; a value too small for the
        // structure means there is no answer to fetch.
        if (needed < sizeof(PRINTER_INFO_5W)) return std::nullopt;
        std::vector<std::byte> block = AllocateBlock(needed);
        if (block.empty()) return std::nullopt;
        if (!::GetPrinterW(printer_.get(), 5, reinterpret_cast<BYTE*>(block.data()), needed,
                           &needed))
            return std::nullopt;
        const auto* info = reinterpret_cast<const PRINTER_INFO_5W*>(block.data());
        // A printer without a port gives an empty string, while nullopt means that the query
        // failed.
        if (info->pPortName == nullptr) return std::wstring();
        std::wstring port = info->pPortName;
        // Keeps the name within a buffer of kNameBuffer characters with its terminator: 1024
        // characters or more become 1023.
        if (port.size() >= kNameBuffer) port.resize(kNameBuffer - 1);
        return port;
    }

    DeviceSettingsRead ReadFullDeviceSettings(std::vector<std::byte>& block) override {
        block.clear();
        const LONG size =
            ::DocumentPropertiesW(nullptr, printer_.get(), name_.data(), nullptr, nullptr, 0);
        // Also catches the negative sizes that report an error, before the cast to an unsigned
        // size below.
        if (size < static_cast<LONG>(sizeof(DEVMODEW)) || size > kMaxFullSettings)
            return DeviceSettingsRead::kFailed;
        block = AllocateBlock(static_cast<std::size_t>(size));
        if (block.empty()) return DeviceSettingsRead::kNoMemory;
        if (::DocumentPropertiesW(nullptr, printer_.get(), name_.data(),
                                  reinterpret_cast<DEVMODEW*>(block.data()), nullptr,
                                  DM_OUT_BUFFER) < 0) {
            // The caller never sees a partly filled block after a failure.
            block.clear();
            return DeviceSettingsRead::kFailed;
        }
        return DeviceSettingsRead::kRead;
    }

    // The block is both input and output, so the caller's changes come back merged with the
    // driver's own settings. It should be a block that ReadFullDeviceSettings sized for this same
    // printer.
    bool MergeDeviceSettings(std::vector<std::byte>& block) override {
        if (block.size() < sizeof(DEVMODEW)) return false;
        auto* mode = reinterpret_cast<DEVMODEW*>(block.data());
        return ::DocumentPropertiesW(nullptr, printer_.get(), name_.data(), mode, mode,
                                     DM_IN_BUFFER | DM_OUT_BUFFER) >= 0;
    }

    SpooledJobRead ReadJobStatus(std::int32_t jobId, std::uint32_t& status) override {
        DWORD needed = 0;
        ::GetJobW(printer_.get(), static_cast<DWORD>(jobId), 1, nullptr, 0, &needed);
        // Taken at once, before another call can overwrite the error.
        const DWORD sizeError = ::GetLastError();
        if (needed == 0) {
            // A job the queue no longer holds; any other answer says nothing.
            return sizeError == ERROR_INVALID_PARAMETER ? SpooledJobRead::kGone
                                                        : SpooledJobRead::kCannotTell;
        }
        std::vector<std::byte> buffer = AllocateBlock(needed);
        // The job can end or its record can grow between the two calls; a failure here is
        // therefore reported as unknown, not as gone. status is left untouched.
        if (buffer.empty() || !::GetJobW(printer_.get(), static_cast<DWORD>(jobId), 1,
                                         reinterpret_cast<BYTE*>(buffer.data()), needed, &needed))
            return SpooledJobRead::kCannotTell;
        status = reinterpret_cast<const JOB_INFO_1W*>(buffer.data())->Status;
        return SpooledJobRead::kRead;
    }

  private:
    UniquePrinter printer_;
    std::wstring name_;
};

// A null port leaves the choice of port to the system, which an empty string would not express.
const wchar_t* PortOrNull(const std::wstring& port) {
    return port.empty() ? nullptr : port.c_str();
}

// Asks the driver for the count of a capability, then for the list itself;
// Item is one entry of the list as the driver writes it.
template <typename Item>
std::int32_t QueryList(const std::wstring& printer, const std::wstring& port, WORD capability,
                       std::vector<Item>& items) {
    items.clear();
    const int count =
        ::DeviceCapabilitiesW(printer.c_str(), PortOrNull(port), capability, nullptr, nullptr);
    // A count of 0 means an empty list and a negative one a failure; items is empty in both cases.
    if (count <= 0) return count;
    std::vector<Item> buffer;
    try {
        // One spare entry, for drivers that write one more than they count.
        buffer.resize(static_cast<std::size_t>(count) + 1);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const int written = ::DeviceCapabilitiesW(printer.c_str(), PortOrNull(port), capability,
                                              reinterpret_cast<wchar_t*>(buffer.data()), nullptr);
    if (written < 0) return written;
    // Drops the spare entry and anything not written: with a count of 5, 6 written entries are cut
    // to 5, and 3 written entries stay 3.
    buffer.resize(std::min(static_cast<std::size_t>(written), static_cast<std::size_t>(count)));
    items = std::move(buffer);
    return static_cast<std::int32_t>(items.size());
}

}  // namespace

std::optional<std::wstring> Win32Printing::DefaultPrinterName() {
    wchar_t buffer[kNameBuffer] = {};
    DWORD size = kNameBuffer;
    // The size counts characters including the terminator. The call fails when there is no default
    // printer or its name does not fit.
    if (!::GetDefaultPrinterW(buffer, &size)) return std::nullopt;
    buffer[kNameBuffer - 1] = L'\0';
    return std::wstring(buffer);
}

std::vector<std::wstring> Win32Printing::PrinterNames() {
    std::vector<std::wstring> names;
    // Covers local printers and the user's connections to shared ones. Level 4 asks for little
    // more than the names.
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0, returned = 0;
    ::EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &returned);
    if (needed == 0) return names;
    std::vector<std::byte> buffer = AllocateBlock(needed);
    // If printers are added between the two calls, the buffer can be too small; the list then
    // comes back empty.
    if (buffer.empty() ||
        !::EnumPrintersW(flags, nullptr, 4, reinterpret_cast<BYTE*>(buffer.data()), needed, &needed,
                         &returned))
        return names;
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    // The names point into buffer, so they are copied while it still exists.
    for (DWORD i = 0; i < returned; ++i)
        if (info[i].pPrinterName != nullptr) names.emplace_back(info[i].pPrinterName);
    return names;
}

std::unique_ptr<IOpenPrinter> Win32Printing::OpenNamedPrinter(const std::wstring& name) {
    HANDLE handle = nullptr;
    // OpenPrinterW takes a non-const pointer, so it gets a copy of the name.
    std::wstring text = name;
    if (!::OpenPrinterW(text.data(), &handle, nullptr) || handle == nullptr) return nullptr;
    // Owned before the allocation below, so the printer is closed even if that throws.
    UniquePrinter printer(handle);
    return std::make_unique<Win32OpenPrinter>(std::move(printer), name);
}

std::int32_t Win32Printing::PaperNames(const std::wstring& printer, const std::wstring& port,
                                       std::vector<PaperNameEntry>& names) {
    // The driver writes names in fixed fields of 64 characters, and a name that fills its field
    // has no terminator. The entry type must match that stride or later names would be read from
    // the wrong place.
    static_assert(sizeof(PaperNameEntry) == 64 * sizeof(wchar_t));
    return QueryList(printer, port, DC_PAPERNAMES, names);
}

std::int32_t Win32Printing::PaperIds(const std::wstring& printer, const std::wstring& port,
                                     std::vector<std::int16_t>& ids) {
    return QueryList(printer, port, DC_PAPERS, ids);
}

std::int32_t Win32Printing::PaperSizes(const std::wstring& printer, const std::wstring& port,
                                       std::vector<PaperDimensions>& sizes) {
    // The driver writes one POINT per paper, width in x and height in y, in tenths of a
    // millimetre: A4 is 2100 by 2970.
    static_assert(sizeof(PaperDimensions) == sizeof(POINT));
    return QueryList(printer, port, DC_PAPERSIZE, sizes);
}
