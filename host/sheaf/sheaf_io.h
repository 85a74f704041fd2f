// Reading and writing Sheaf documents in both forms: `.sheaf`, the compact
// binary form, and `.sheafx`, the XML text form. Readers take bytes from
// anywhere and never trust them: any damage gives a clean error text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sheaf/sheaf_document.h"

enum class SheafForm {
    kBinary,  // .sheaf
    kText,    // .sheafx
};

struct SheafReadResult {
    bool ok = false;
    SheafDocument document;  // empty unless ok
    std::string error;       // why the bytes are not a usable document
};

struct SheafWriteResult {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;  // why the document cannot be written
};

// The form the bytes are in, by their start: the binary magic, or XML text
// (optionally after a UTF-8 byte order mark and white space). Nothing for
// anything else.
std::optional<SheafForm> SheafDetectForm(std::span<const std::uint8_t> bytes);

// The form a file name asks for: ".sheafx" (any case) is text, anything else
// binary.
SheafForm SheafFormForPath(const std::filesystem::path& path);

SheafReadResult ReadSheafBinary(std::span<const std::uint8_t> bytes);
SheafReadResult ReadSheafText(std::span<const std::uint8_t> bytes);
// Either form, told apart by SheafDetectForm.
SheafReadResult ReadSheafFile(std::span<const std::uint8_t> bytes);

SheafWriteResult WriteSheafBinary(const SheafDocument& document);
SheafWriteResult WriteSheafText(const SheafDocument& document);
SheafWriteResult WriteSheafFile(const SheafDocument& document, SheafForm form);

// Files on disk. Loading reads at most kSheafMaxFileBytes and tells the form
// by content. Saving validates first, writes a temporary file beside the
// target and renames it over the target, so a failed save leaves the old
// file as it was.
SheafReadResult LoadSheafFile(const std::filesystem::path& path);
bool SaveSheafFile(const std::filesystem::path& path, const SheafDocument& document, SheafForm form,
                   std::string& error);
