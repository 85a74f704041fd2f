// Printing services: the default printer, a printer opened by name with its
// current device settings and port, and the driver's paper lists. Counts and
// sizes are reported as the driver gives them (negative for an error), so the
// caller decides what an odd answer means.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace printing {
// The device settings structure without driver data; a driver that asks for
// less cannot hold it.
inline constexpr std::int32_t kDeviceSettingsBaseSize = 220;
// Bits of DeviceSettings::fields, with the platform's values.
inline constexpr std::uint32_t kFieldOrientation = 0x00000001;
inline constexpr std::uint32_t kFieldPaperSize = 0x00000002;
inline constexpr std::int16_t kOrientationPortrait = 1;
inline constexpr std::int16_t kOrientationLandscape = 2;
// Each paper name entry holds up to this many characters; a name of full
// length has no terminator.
inline constexpr std::size_t kPaperNameLength = 64;
}  // namespace printing

using PaperNameEntry = std::array<wchar_t, printing::kPaperNameLength>;

// Width, then height, in tenths of a millimetre.
struct PaperDimensions {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The parts of a printer's current device settings the module reads.
struct DeviceSettings {
    std::int16_t paper = 0;
    std::uint32_t fields = 0;
    std::int16_t orientation = 0;
};

enum class DeviceSettingsRead {
    kRead,
    kNoMemory,  // the settings block could not be allocated
    kFailed,    // the driver did not fill it
};

// What the spooler says about a job it was handed.
enum class SpooledJobRead {
    kRead,
    kGone,        // the queue no longer holds the job
    kCannotTell,  // any other failure
};

// A printer opened by name; closing it is the destructor's work.
class IOpenPrinter {
  public:
    virtual ~IOpenPrinter() = default;
    // Bytes the driver needs for its settings block, driver data included;
    // zero or negative when it cannot tell.
    virtual std::int32_t DeviceSettingsSize() = 0;
    // Allocates a block of blockSize bytes, marks it as a base-size structure
    // and has the driver fill it with the current settings.
    virtual DeviceSettingsRead ReadDeviceSettings(std::int32_t blockSize,
                                                  DeviceSettings& settings) = 0;
    // The port from the printer's level-5 information; nullopt when it cannot
    // be read.
    virtual std::optional<std::wstring> PortName() = 0;
    // The driver's whole current settings block, its own data included, as
    // a device context is made from it. kFailed for a size the driver gives
    // that cannot hold the structure.
    virtual DeviceSettingsRead ReadFullDeviceSettings(std::vector<std::byte>& block) = 0;
    // Has the driver merge the changes made in a block from
    // ReadFullDeviceSettings, in place. False when it refuses them.
    virtual bool MergeDeviceSettings(std::vector<std::byte>& block) = 0;
    // The status bits (the platform's values) of a job printed through this
    // printer.
    virtual SpooledJobRead ReadJobStatus(std::int32_t jobId, std::uint32_t& status) = 0;
};

class IPrinting {
  public:
    virtual ~IPrinting() = default;
    // The system's default printer; nullopt when there is none. An empty
    // name may come back from a platform that has no default either.
    virtual std::optional<std::wstring> DefaultPrinterName() = 0;
    // Null when no printer of that name can be opened. (Not named OpenPrinter:
    // the platform headers turn that name into a macro.)
    virtual std::unique_ptr<IOpenPrinter> OpenNamedPrinter(const std::wstring& name) = 0;
    // The local printers and the printer connections, by name.
    virtual std::vector<std::wstring> PrinterNames() = 0;
    // The driver's paper lists for the printer on the port (an empty port
    // lets the driver choose). Each returns the count the driver reports, or
    // a negative number on error; the list then is empty.
    virtual std::int32_t PaperNames(const std::wstring& printer, const std::wstring& port,
                                    std::vector<PaperNameEntry>& names) = 0;
    virtual std::int32_t PaperIds(const std::wstring& printer, const std::wstring& port,
                                  std::vector<std::int16_t>& ids) = 0;
    virtual std::int32_t PaperSizes(const std::wstring& printer, const std::wstring& port,
                                    std::vector<PaperDimensions>& sizes) = 0;
};
