// The extension of job files; the file dialogs' default extension is the same
// without its dot.
#pragma once

inline constexpr wchar_t kJobFileExtension[] = L".bpj";
inline constexpr const wchar_t* kJobFileDefaultExtension = kJobFileExtension + 1;
