// Loads the module as a host does and checks its export table and the exports
// that need no wizard.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SheafBatchPrint.h"
#include "win32_test_support.h"

namespace {

using ShowFn = bool(__cdecl*)(HWND, const CommonPrintProperties*, SheafBatchPrintFinished);
using SetFn = void(__cdecl*)(const CBatchPrintProp*);
using CancelFn = void(__cdecl*)();

std::set<std::string> ExportedNames(HMODULE module) {
    const auto* base = reinterpret_cast<const unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::set<std::string> names;
    if (dir.VirtualAddress == 0) return names;
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    EXPECT_EQ(exports->NumberOfFunctions, exports->NumberOfNames) << "no export by ordinal only";
    return names;
}

int finishedCalls = 0;
void __cdecl CountFinished() { ++finishedCalls; }

class ExportsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No locale setting: the module takes en-US.
        ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vantrel\\Plansight\\Settings");
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vantrel\\Plansight\\Settings");
        module = ::LoadLibraryW((win32test::ExecutableFolder() + L"SheafBatchPrint.dll").c_str());
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        if (module != nullptr) ::FreeLibrary(module);
    }
    HMODULE module = nullptr;
};

TEST_F(ExportsTest, ExactlyTheThreeFunctionsAreExportedByPlainName) {
    EXPECT_EQ(ExportedNames(module),
              (std::set<std::string>{"CancelBatchPrint", "SetBatchPrintProp", "ShowBatchPrintUI"}));
    EXPECT_NE(::GetProcAddress(module, "ShowBatchPrintUI"), nullptr);
    EXPECT_NE(::GetProcAddress(module, "SetBatchPrintProp"), nullptr);
    EXPECT_NE(::GetProcAddress(module, "CancelBatchPrint"), nullptr);
}

// Views mapped into this process (a shared record the module opened shows
// as one more).
int MappedViews() {
    int views = 0;
    MEMORY_BASIC_INFORMATION info{};
    for (auto* address = static_cast<unsigned char*>(nullptr);
         ::VirtualQuery(address, &info, sizeof(info)) == sizeof(info) && info.RegionSize != 0;
         address = static_cast<unsigned char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_MAPPED) ++views;
    }
    return views;
}

TEST_F(ExportsTest, ExportsCanBeCalledThroughTheirAddresses) {
    auto cancel = win32test::ProcAddress<CancelFn>(module, "CancelBatchPrint");
    auto set = win32test::ProcAddress<SetFn>(module, "SetBatchPrintProp");
    auto show = win32test::ProcAddress<ShowFn>(module, "ShowBatchPrintUI");
    ASSERT_TRUE(cancel && set && show);

    finishedCalls = 0;
    EXPECT_FALSE(show(nullptr, nullptr, &CountFinished)) << "a null record is a failure";
    cancel();  // nothing was started, so no callback was stored to call
    EXPECT_EQ(finishedCalls, 0);

    // Without a shared record SetBatchPrintProp stores nothing: no record is
    // opened for it and the host's record is only read.
    const int viewsBefore = MappedViews();
    wchar_t printer[] = L"PDF";
    CBatchPrintProp props{};
    props.common.orientation = 1;
    props.common.printerName = printer;
    props.printDone = 2;
    CBatchPrintProp copy = props;
    set(&props);
    set(nullptr);  // refused, not a crash
    EXPECT_EQ(MappedViews(), viewsBefore);
    EXPECT_EQ(std::memcmp(&props, &copy, sizeof(props)), 0);
    EXPECT_STREQ(printer, L"PDF");
    cancel();
    EXPECT_EQ(finishedCalls, 0);
}

TEST_F(ExportsTest, TheResourceModuleIsMappedAtTheFirstCallAndReleasedAtUnload) {
    EXPECT_TRUE(win32test::MappedFilesNamed(L"SheafBatchPrintRes.dll").empty())
        << "nothing is loaded while the module is only attached";
    win32test::ProcAddress<CancelFn>(module, "CancelBatchPrint")();
    const auto mapped = win32test::MappedFilesNamed(L"SheafBatchPrintRes.dll");
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_NE(mapped.begin()->find(L"\\en-US\\SheafBatchPrintRes.dll"), std::wstring::npos);
    ::FreeLibrary(module);
    module = nullptr;
    EXPECT_TRUE(win32test::MappedFilesNamed(L"SheafBatchPrintRes.dll").empty());
}

// Takes every free piece of the address space, so that no further block of
// any size worth mentioning can be had, and gives it back on destruction.
class AddressSpaceExhaustion {
  public:
    AddressSpaceExhaustion() {
        for (SIZE_T size = SIZE_T(1) << 30; size >= 64 * 1024; size /= 2) {
            while (void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))
                reserved_.push_back(block);
        }
    }
    ~AddressSpaceExhaustion() {
        for (void* block : reserved_) ::VirtualFree(block, 0, MEM_RELEASE);
    }
    AddressSpaceExhaustion(const AddressSpaceExhaustion&) = delete;
    AddressSpaceExhaustion& operator=(const AddressSpaceExhaustion&) = delete;

  private:
    std::vector<void*> reserved_;
};

TEST_F(ExportsTest, AnOutOfMemoryErrorInsideAnExportIsContained) {
    auto show = win32test::ProcAddress<ShowFn>(module, "ShowBatchPrintUI");
    auto cancel = win32test::ProcAddress<CancelFn>(module, "CancelBatchPrint");
    cancel();  // started beforehand, so the failing call meets only the copy
    // The module copies the host's printer name first; a name of 4 MB cannot
    // be copied once the address space is gone, and the copy raises.
    std::wstring hugeName(2 * 1024 * 1024, L'P');
    CommonPrintProperties host{};
    host.printerName = hugeName.data();
    host.usePrinterName = 1;
    HANDLE before = nullptr;
    ASSERT_TRUE(::GetCurrentActCtx(&before));
    bool result = true;
    {
        AddressSpaceExhaustion exhausted;
        result = show(nullptr, &host, &CountFinished);
    }
    EXPECT_FALSE(result);
    HANDLE after = nullptr;
    ASSERT_TRUE(::GetCurrentActCtx(&after));
    EXPECT_EQ(before, after) << "the caller's state is restored on the way out";
    if (before) ::ReleaseActCtx(before);
    if (after) ::ReleaseActCtx(after);
    cancel();  // the module still answers
    EXPECT_EQ(finishedCalls, 0);
}

TEST_F(ExportsTest, TheModuleCarriesItsCommonControlsManifestAsResourceTwo) {
    HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    HGLOBAL loaded = ::LoadResource(module, manifest);
    ASSERT_NE(loaded, nullptr);
    const std::string text(static_cast<const char*>(::LockResource(loaded)),
                           ::SizeofResource(module, manifest));
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
}

TEST_F(ExportsTest, TheCallersActivationContextIsRestored) {
    auto cancel = win32test::ProcAddress<CancelFn>(module, "CancelBatchPrint");
    HANDLE before = nullptr;
    ASSERT_TRUE(::GetCurrentActCtx(&before));
    cancel();
    HANDLE after = nullptr;
    ASSERT_TRUE(::GetCurrentActCtx(&after));
    EXPECT_EQ(before, after);
    if (before) ::ReleaseActCtx(before);
    if (after) ::ReleaseActCtx(after);
}

}  // namespace
