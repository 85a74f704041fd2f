// A host process for the process exit test: loads the test module, has it
// open the shared record with strings in it, says so, waits for the go, and
// then either ends with the module still loaded or unloads it first.
//   module_exit_host.exe <module> exit|unload <ready event> <go event>
// Exit codes: 0 done, 1 usage, 2 module not loaded, 3 record not opened,
// 4 no go within 20 s.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) return 1;
    HMODULE module = ::LoadLibraryW(argv[1]);
    if (module == nullptr) return 2;
    using Probe = int(__cdecl*)(const wchar_t*);
    auto probe = reinterpret_cast<Probe>(
        reinterpret_cast<void*>(::GetProcAddress(module, "ProbeOpenRecordWithStrings")));
    if (probe == nullptr || probe(L"Exit PDF") != 1) return 3;

    HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    HANDLE go = ::OpenEventW(SYNCHRONIZE, FALSE, argv[4]);
    if (ready == nullptr || go == nullptr) return 1;
    ::SetEvent(ready);
    const bool released = ::WaitForSingleObject(go, 20000) == WAIT_OBJECT_0;
    ::CloseHandle(ready);
    ::CloseHandle(go);
    if (!released) return 4;
    if (std::wcscmp(argv[2], L"unload") == 0) ::FreeLibrary(module);
    // Returning ends the process: the loader detaches a module still loaded
    // with a non-null reserved argument.
    return 0;
}
