/*
 * Splits job paths and builds file names as plain text, without looking at the disk.
 */
#include "print_job/derived_names.h"

#include "contract/job_file_extension.h"
#include "contract/ordinal_case.h"

std::wstring JobNameOf(const std::wstring& jobPath) {
    const std::size_t slash = jobPath.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? jobPath : jobPath.substr(slash + 1);
    // std::size counts the terminator, so it is 5 for ".bpj": "week.bpj" shrinks to 8 - 5 + 1 = 4
    // characters, while ".bpj" alone, with only 4, is kept whole.
    if (EndsWithIgnoringCase(name, kJobFileExtension) &&
        name.size() >= std::size(kJobFileExtension))
        name.resize(name.size() - std::size(kJobFileExtension) + 1);
    return name;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring WithTrailingSeparator(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

std::wstring NumberedName(const std::wstring& stem, int n, const std::wstring& tail) {
    return n == 1 ? stem + tail : stem + L" (" + std::to_wstring(n) + L")" + tail;
}
