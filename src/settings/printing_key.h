// The per-user printing preferences key of the host product, and the version
// test that decides where it lives.
#pragma once

#include <optional>
#include <string>

#include "platform/os_version.h"
#include "settings/settings_key.h"

// Answers whether the system is version 6 or later; asked once, then kept.
class CSystemVersion {
  public:
    explicit CSystemVersion(IOsVersion& os) : os_(os) {}
    bool IsVistaOrLater();

  private:
    IOsVersion& os_;
    std::optional<bool> vistaOrLater_;
};

inline constexpr wchar_t kMakerPrefix[] = L"Vantrel ";
inline constexpr wchar_t kBatchPrintValue[] = L"BatchPrint";
inline constexpr wchar_t kLastJobFolderValue[] = L"LastBPJFilePath";

// The product's key name: the product name without a leading "Vantrel ".
std::wstring ProductKeyName(const std::wstring& productName);

// Opens (creating what is missing) the printing key of the product into
// holder: under HKCU\Software\AppDataLow from version 6 on, under HKCU before,
// then Software\Vantrel\<product>\Preferences\Printing. 0 or an error.
long OpenPrintingKey(CSettingsKey& holder, IRegistry& registry, CSystemVersion& version,
                     const std::wstring& productName);
