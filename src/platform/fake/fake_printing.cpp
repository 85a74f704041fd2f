/*
 * Serves printers from a map of FakePrinter records. OpenNamedPrinter looks a record up and
 * returns an object that reads it live, while the paper list queries go to the record by name
 * without opening anything. Answer turns a stored list and an optional count into what a driver
 * would report. Along the way the calls log names, ports and block sizes in the FakePrinting,
 * which therefore has to outlive the printers it opens.
 */
#include "platform/fake/fake_printing.h"

#include <algorithm>

namespace {

class FakeOpenPrinter : public IOpenPrinter {
  public:
    FakeOpenPrinter(FakePrinting& owner, const FakePrinter& printer)
        : owner_(owner), printer_(printer) {
        // Paired with the decrement in the destructor, so openPrinters is back at 0 once each
        // opened printer has been released.
        ++owner_.openPrinters;
    }
    ~FakeOpenPrinter() override { --owner_.openPrinters; }
    // A copy would lower openPrinters when destroyed without ever having raised it.
    FakeOpenPrinter(const FakeOpenPrinter&) = delete;
    FakeOpenPrinter& operator=(const FakeOpenPrinter&) = delete;

    std::int32_t DeviceSettingsSize() override { return printer_.settingsSize; }
    DeviceSettingsRead ReadDeviceSettings(std::int32_t blockSize,
                                          DeviceSettings& settings) override {
        // Logged before the size check, so refused requests are recorded too. With the default
        // settingsSize of 228, a request for 227 fails and leaves settings untouched.
        owner_.requestedBlockSizes.push_back(blockSize);
        // A real driver writes as many bytes as it asked for.
        if (blockSize < printer_.settingsSize) return DeviceSettingsRead::kFailed;
        if (printer_.settingsRead == DeviceSettingsRead::kRead) settings = printer_.settings;
        return printer_.settingsRead;
    }
    std::optional<std::wstring> PortName() override { return printer_.port; }
    DeviceSettingsRead ReadFullDeviceSettings(std::vector<std::byte>& block) override {
        // Cleared before the checks, so a failed read leaves an empty block rather than the
        // caller's old bytes.
        block.clear();
        // Tested before settingsRead, so a size below the base gives kFailed whatever result the
        // test has set.
        if (printer_.settingsSize < printing::kDeviceSettingsBaseSize)
            return DeviceSettingsRead::kFailed;
        if (printer_.settingsRead != DeviceSettingsRead::kRead) return printer_.settingsRead;
        // The block has the right length but is all zeros; the record's settings field is not
        // copied into it.
        block.assign(static_cast<std::size_t>(printer_.settingsSize), std::byte{0});
        return DeviceSettingsRead::kRead;
    }
    // The module never merges settings or asks about jobs; a fake printer
    // takes any full block and holds no jobs.
    bool MergeDeviceSettings(std::vector<std::byte>& block) override {
        return block.size() >= static_cast<std::size_t>(printing::kDeviceSettingsBaseSize);
    }
    SpooledJobRead ReadJobStatus(std::int32_t, std::uint32_t&) override {
        return SpooledJobRead::kGone;
    }

  private:
    FakePrinting& owner_;
    // Refers to the entry in the owner's map, so a change a test makes to the printer shows in one
    // that is already open. Adding further printers does not move a std::map entry.
    const FakePrinter& printer_;
};

// The count the driver reports: the list length unless set otherwise, and the
// list cut to it (an error gives an empty list).
template <typename Item>
std::int32_t Answer(const std::vector<Item>& list, std::optional<std::int32_t> count,
                    std::vector<Item>& out) {
    const std::int32_t reported = count.value_or(static_cast<std::int32_t>(list.size()));
    out.clear();
    if (reported < 0) return reported;
    // With three items, a count of 2 gives two items and returns 2, while a count of 5 gives all
    // three and still returns 5. A caller can thus see a count larger than the list. The negative
    // case has to return earlier, as the cast would turn it into a huge size.
    const std::size_t n = std::min(list.size(), static_cast<std::size_t>(reported));
    out.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    return reported;
}

}  // namespace

FakePrinting::FakePrinting() {
    AddPrinter(kDefaultPrinter);
    defaultPrinter = kDefaultPrinter;
}

FakePrinter& FakePrinting::AddPrinter(const std::wstring& name) {
    // A name already present, in whatever case, yields the existing record: its three lists are
    // reset but its counts, settings and gone flag stay. The returned reference remains valid as
    // more printers are added.
    FakePrinter& printer = printers_[name];
    printer.paperNames = {L"Letter", L"Legal", L"A4"};
    printer.paperIds = {1, 5, 9};
    printer.paperSizes = {{2159, 2794}, {2159, 3556}, {2100, 2970}};
    return printer;
}

const FakePrinter* FakePrinting::Find(const std::wstring& name) const {
    auto it = printers_.find(name);
    return it == printers_.end() ? nullptr : &it->second;
}

std::optional<std::wstring> FakePrinting::DefaultPrinterName() { return defaultPrinter; }

std::unique_ptr<IOpenPrinter> FakePrinting::OpenNamedPrinter(const std::wstring& name) {
    // Logged before the lookup, so openedNames also holds the names that failed, while opens
    // counts successes.
    openedNames.push_back(name);
    const FakePrinter* printer = Find(name);
    if (printer == nullptr || printer->gone) return nullptr;
    ++opens;
    return std::make_unique<FakeOpenPrinter>(*this, *printer);
}

std::vector<std::wstring> FakePrinting::PrinterNames() {
    std::vector<std::wstring> names;
    // Printers marked gone are listed as well, and the order is that of the case-folded names, not
    // the order of adding.
    for (const auto& [name, printer] : printers_) names.push_back(name);
    return names;
}

std::int32_t FakePrinting::PaperNames(const std::wstring& printer, const std::wstring& port,
                                      std::vector<PaperNameEntry>& names) {
    queriedPorts.push_back(port);
    names.clear();
    const FakePrinter* p = Find(printer);
    if (p == nullptr) return -1;
    std::vector<std::wstring> texts;
    const std::int32_t count = Answer(p->paperNames, p->paperNameCount, texts);
    for (const std::wstring& text : texts) {
        // Fixed entries as the driver writes them: a name of 64 characters or
        // more fills the entry and has no terminator.
        PaperNameEntry entry{};
        // The entry starts out zeroed, so a name shorter than it is followed by a terminator.
        std::copy_n(text.begin(), std::min(text.size(), entry.size()), entry.begin());
        names.push_back(entry);
    }
    // The reported count, not names.size(): the two differ when paperNameCount is negative or
    // exceeds the list.
    return count;
}

std::int32_t FakePrinting::PaperIds(const std::wstring& printer, const std::wstring& port,
                                    std::vector<std::int16_t>& ids) {
    queriedPorts.push_back(port);
    ids.clear();
    const FakePrinter* p = Find(printer);
    // An unknown printer gives the same kind of answer as a driver error: a negative count and an
    // empty list.
    return p == nullptr ? -1 : Answer(p->paperIds, p->paperIdCount, ids);
}

std::int32_t FakePrinting::PaperSizes(const std::wstring& printer, const std::wstring& port,
                                      std::vector<PaperDimensions>& sizes) {
    queriedPorts.push_back(port);
    sizes.clear();
    const FakePrinter* p = Find(printer);
    return p == nullptr ? -1 : Answer(p->paperSizes, p->paperSizeCount, sizes);
}
