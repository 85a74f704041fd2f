// How the wizard compares the paths of job files.
#pragma once

#include <string>

// Paths name the same file when they differ only in the case of letters.
bool SameJobPath(const std::wstring& a, const std::wstring& b);
// The last four characters of path are ".bpj", in any case.
bool HasJobFileExtension(const std::wstring& path);
