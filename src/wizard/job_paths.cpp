#include "wizard/job_paths.h"

#include <cstddef>

namespace {

// Folding covers ASCII and the Latin-1 letters, where the platform's file
// names fold the same way.
wchar_t FoldPathChar(wchar_t c) {
    if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 32);
    return c;
}

bool SameFolded(const wchar_t* a, const wchar_t* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (FoldPathChar(a[i]) != FoldPathChar(b[i])) return false;
    }
    return true;
}

}  // namespace

bool SameJobPath(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && SameFolded(a.data(), b.data(), a.size());
}

bool HasJobFileExtension(const std::wstring& path) {
    static constexpr wchar_t kExtension[] = L".bpj";
    constexpr std::size_t kLength = sizeof(kExtension) / sizeof(wchar_t) - 1;
    return path.size() >= kLength &&
           SameFolded(path.data() + path.size() - kLength, kExtension, kLength);
}
