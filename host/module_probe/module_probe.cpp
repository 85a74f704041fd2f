// Loads SheafBatchPrint.dll from beside this program as a host does, lists
// what it exports, starts it with a harmless export call and reports which
// locale resource module it mapped and which printer it would print on.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "contract/product_name.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_registry.h"
#include "settings/locale_resources.h"

namespace {

std::wstring Folder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

void PrintExports(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0) {
        std::printf("exports: none\n");
        return;
    }
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    std::printf("exports (%lu):\n", exports->NumberOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        std::printf("  %s\n", reinterpret_cast<const char*>(base + names[i]));
}

// The resource module is mapped as a data file: find it among the mapped views.
std::set<std::wstring> MappedResourceModules() {
    std::set<std::wstring> found;
    MEMORY_BASIC_INFORMATION info{};
    for (auto* address = static_cast<unsigned char*>(nullptr);
         ::VirtualQuery(address, &info, sizeof(info)) == sizeof(info);
         address = static_cast<unsigned char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && (info.Type == MEM_MAPPED || info.Type == MEM_IMAGE)) {
            wchar_t name[MAX_PATH] = {};
            if (::GetMappedFileNameW(::GetCurrentProcess(), info.BaseAddress, name, MAX_PATH) > 0) {
                std::wstring text = name;
                if (text.find(L"SheafBatchPrintRes.dll") != std::wstring::npos) found.insert(text);
            }
        }
        if (info.RegionSize == 0) break;
    }
    return found;
}

}  // namespace

int wmain() {
    const std::wstring path = Folder() + L"SheafBatchPrint.dll";
    HMODULE module = ::LoadLibraryW(path.c_str());
    if (module == nullptr) {
        std::printf("cannot load %ls (error %lu)\n", path.c_str(), ::GetLastError());
        return 1;
    }
    std::printf("loaded %ls\n", path.c_str());
    PrintExports(module);

    auto cancel = reinterpret_cast<void(__cdecl*)()>(
        reinterpret_cast<void*>(::GetProcAddress(module, "CancelBatchPrint")));
    if (cancel == nullptr) return 1;
    cancel();  // the first export call starts the module; nothing is printing

    // The locale and the printer as the module finds them.
    Win32Registry registry;
    const std::wstring locale = GetLocaleName(registry, kProductName);
    std::printf("locale setting: %ls\n", locale.c_str());
    const std::set<std::wstring> mapped = MappedResourceModules();
    if (mapped.empty()) std::printf("resource module: none mapped\n");
    for (const std::wstring& m : mapped) std::printf("resource module: %ls\n", m.c_str());
    Win32Printing printing;
    const std::optional<std::wstring> printer = printing.DefaultPrinterName();
    if (printer && !printer->empty())
        std::printf("default printer: %ls\n", printer->c_str());
    else
        std::printf("default printer: none\n");
    ::FreeLibrary(module);
    return 0;
}
