// The second process of the shared record test, in the printing instance's
// role: it finds the record's name in the settings, opens the record, checks
// that it is all zero and writes a progress count at offset 132.
//   shared_record_peer.exe <progress>
// Exit codes: 0 done, 2 no name, 3 cannot open, 4 not all zero.
#include <windows.h>

#include <cstring>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 1;
    wchar_t name[128] = {};
    DWORD size = sizeof(name);
    if (::RegGetValueW(HKEY_CURRENT_USER,
                       L"Software\\AppDataLow\\Software\\Vantrel\\Plansight\\Preferences\\Printing",
                       L"BatchPrint", RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS ||
        name[0] == L'\0')
        return 2;
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE, name);
    if (mapping == nullptr) return 3;
    auto* bytes = static_cast<unsigned char*>(
        ::MapViewOfFile(mapping, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 144));
    if (bytes == nullptr) {
        ::CloseHandle(mapping);
        return 3;
    }
    int result = 0;
    for (int i = 0; i < 144; ++i)
        if (bytes[i] != 0) result = 4;
    if (result == 0) {
        const LONG progress = ::wcstol(argv[1], nullptr, 10);
        std::memcpy(bytes + 132, &progress, sizeof(progress));
    }
    ::UnmapViewOfFile(bytes);
    ::CloseHandle(mapping);
    return result;
}
