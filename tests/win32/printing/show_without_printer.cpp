// Plays a host on a machine without printers: loads the module, calls
// ShowBatchPrintUI and answers the message box it shows. The exit code tells
// the test what happened; 0 is success, and every failure is described on
// standard output.
#include <windows.h>

#include <cstdio>
#include <string>

#include "SheafBatchPrint.h"
#include "english_resource_module.h"
#include "module_strings.h"
#include "win32_test_support.h"

namespace {

using ShowFn = bool(__cdecl*)(HWND, const CommonPrintProperties*, SheafBatchPrintFinished);

int Fail(int code, const char* what) {
    std::printf("FAILED: %s\n", what);
    return code;
}

}  // namespace

int wmain() {
    const std::wstring folder = win32test::ExecutableFolder();
    std::wstring caption, text;
    {
        const win32test::EnglishResourceModule english;
        win32test::ModuleStrings strings(english.handle());
        caption = strings.ResourceString(3004);
        text = strings.ResourceString(3031);
    }
    if (caption.empty() || text.empty())
        return Fail(2, "the resource module has no strings 3004 and 3031");

    HMODULE module = ::LoadLibraryW((folder + L"SheafBatchPrint.dll").c_str());
    if (module == nullptr) return Fail(3, "the module could not be loaded");
    auto show = win32test::ProcAddress<ShowFn>(module, "ShowBatchPrintUI");
    if (show == nullptr) return Fail(3, "the module has no ShowBatchPrintUI");

    CommonPrintProperties host{};
    host.orientation = 0;
    win32test::MessageBoxAnswerer answerer(caption, IDOK);
    const bool shown = show(nullptr, &host, nullptr);
    answerer.Join();
    ::FreeLibrary(module);
    if (shown) return Fail(4, "ShowBatchPrintUI returned true without a printer");
    if (!answerer.answered()) return Fail(5, "no message box with the module's caption was shown");
    if (answerer.text() != text) return Fail(6, "the message box did not show string 3031");
    std::printf("PASSED: message 3031 with caption 3004, result false\n");
    return 0;
}
