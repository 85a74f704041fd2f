#include "contract/default_job_folder.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/file_queries.h"
#include "platform/shell_folders.h"
#include "settings/locale_resources.h"
#include "settings/settings_key.h"

namespace {

// The value is read into a buffer of this many characters.
constexpr std::uint32_t kLastJobFolderCapacity = 4096;

constexpr wchar_t kVersionBlock[] = L"\\StringFileInfo\\040904e4\\";

}  // namespace

std::wstring MajorMinor(const std::wstring& version) {
    const std::size_t first = version.find(L'.');
    if (first == std::wstring::npos) return {};
    const std::size_t second = version.find(L'.', first + 1);
    if (second == std::wstring::npos) return {};
    return version.substr(0, second);
}

std::wstring DefaultJobFolder(const Platform& platform, CSystemVersion& version,
                              const std::wstring& resourceModulePath,
                              const std::wstring& productName) {
    IRegistry& registry = *platform.registry;
    CSettingsKey key(registry);
    const long opened = OpenPrintingKey(key, registry, version, productName);
    if (opened != registry::kSuccess || !key.HasKey()) return {};

    std::vector<wchar_t> buffer(kLastJobFolderCapacity, L'\0');
    std::uint32_t count = kLastJobFolderCapacity;
    // Whatever the read reports, a text in the buffer is the folder.
    key.QueryStringValue(kLastJobFolderValue, buffer.data(), &count);
    std::wstring folder(buffer.data());
    key.Close();
    if (!folder.empty()) return folder;
    return BuildDefaultJobFolder(platform, resourceModulePath);
}

std::wstring BuildDefaultJobFolder(const Platform& platform,
                                   const std::wstring& resourceModulePath) {
    std::optional<std::wstring> appData;
    if (platform.shellFolders != nullptr) appData = platform.shellFolders->LocalAppDataFolder(true);
    // Without a local application data folder there is no sound place for
    // the job folder: the save dialog then opens where the platform starts it.
    if (!appData || appData->empty()) return {};

    IModuleInfo& module = *platform.moduleInfo;
    const std::wstring product =
        module.VersionText(resourceModulePath, std::wstring(kVersionBlock) + L"ProductName")
            .value_or(L"");
    const std::wstring version = MajorMinor(
        module.VersionText(resourceModulePath, std::wstring(kVersionBlock) + L"FileVersion")
            .value_or(L""));

    std::wstring folder =
        *appData + L"\\Vantrel\\" + product + L"\\" + version + L"\\userdata\\batchprintjobs";
    // Only the last level is made; a failure leaves the choice to the dialog.
    platform.fileSystem->MakeDirectory(folder);
    return folder;
}

std::wstring ResourceModuleIn(IRegistry& registry, IFileSystem& fileSystem,
                              const std::wstring& programFolder, const std::wstring& productName) {
    const std::wstring locale = GetLocaleName(registry, productName);
    const std::wstring localePath = programFolder + locale + L"\\" + kResourceModuleFile;
    if (PathExists(fileSystem, localePath)) return localePath;
    return programFolder + kDefaultLocale + L"\\" + kResourceModuleFile;
}
