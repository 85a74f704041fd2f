// Prints the version resource of each file given, one line per file:
//   <file>|<FileVersion>|<ProductVersion>|<ProductName>|<CompanyName>|<LegalCopyright>|<FileDescription>|<fixed
//   file version>
// as the installer tests compare them. Exits 1 when a file has no version
// resource.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Looks in the string table 040904e4 only. A file that keeps its strings under another language
// and code page gives an empty field, as does a missing name.
std::wstring Text(const std::vector<BYTE>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    if (!::VerQueryValueW(block.data(), path.c_str(), &value, &length) || value == nullptr)
        return {};
    const auto* text = static_cast<const wchar_t*>(value);
    // The value points into block and is copied out here. The length normally includes the ending
    // null, which is dropped: "1.2" is reported as 4 characters and returned as 3.
    return std::wstring(text, length > 0 && text[length - 1] == L'\0' ? length - 1 : length);
}

std::wstring FixedVersion(const std::vector<BYTE>& block) {
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.data(), L"\\", &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO))
        return {};
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
    return std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(info->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(info->dwFileVersionLS));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int result = 0;
    for (int i = 1; i < argc; ++i) {
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(argv[i], &ignored);
        std::vector<BYTE> block(size);
        // A size of 0 already means there is no version resource, so the second call is not made
        // with an empty block.
        if (size == 0 || !::GetFileVersionInfoW(argv[i], 0, size, block.data())) {
            std::fwprintf(stdout, L"%ls|no version resource\n", argv[i]);
            // The remaining files are still printed; one file without a resource is enough for
            // exit code 1.
            result = 1;
            continue;
        }
        std::fwprintf(stdout, L"%ls|%ls|%ls|%ls|%ls|%ls|%ls|%ls\n", argv[i],
                      Text(block, L"FileVersion").c_str(), Text(block, L"ProductVersion").c_str(),
                      Text(block, L"ProductName").c_str(), Text(block, L"CompanyName").c_str(),
                      Text(block, L"LegalCopyright").c_str(),
                      Text(block, L"FileDescription").c_str(), FixedVersion(block).c_str());
    }
    return result;
}
