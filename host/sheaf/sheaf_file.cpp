// Telling the forms apart, and Sheaf documents as files on disk.
#include <cstring>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>

#include "sheaf/sheaf_binary_layout.h"
#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"

namespace {

bool IsXmlSpace(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The temporary file shares the target's directory, so the later rename stays within one file
// system. The random tag keeps two saves of one target from writing to the same temporary name.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    std::random_device random;
    const std::uint64_t tag = (std::uint64_t{random()} << 32) ^ random();
    char hex[17];
    // Lowest four bits first: a tag ending in 0x1A starts the text with "a1".
    for (int i = 0; i < 16; ++i) hex[i] = "0123456789abcdef"[(tag >> (4 * i)) & 0xF];
    hex[16] = 0;
    std::filesystem::path name = target.filename();
    name += ".";
    name += hex;
    name += ".tmp";
    return target.parent_path() / name;
}

}  // namespace

std::optional<SheafForm> SheafDetectForm(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so memcmp does not read past a shorter input.
    if (bytes.size() >= kSheafBinaryMagic.size() &&
        std::memcmp(bytes.data(), kSheafBinaryMagic.data(), kSheafBinaryMagic.size()) == 0)
        return SheafForm::kBinary;
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    while (i < bytes.size() && IsXmlSpace(bytes[i])) ++i;
    if (i < bytes.size() && bytes[i] == '<') return SheafForm::kText;
    return std::nullopt;
}

SheafForm SheafFormForPath(const std::filesystem::path& path) {
    // Compared in the path's own characters: converting a name to narrow
    // text can fail for characters of other code pages.
    const std::filesystem::path::string_type ext = path.extension().native();
    constexpr std::string_view kText = ".sheafx";
    // Equal lengths keep the index below within both strings. ".sheaf" has six characters against
    // seven and is binary at once; a file named just ".sheafx" has no extension and is binary too.
    if (ext.size() != kText.size()) return SheafForm::kBinary;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        auto c = ext[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<decltype(c)>(c - 'A' + 'a');
        if (c != static_cast<decltype(c)>(kText[i])) return SheafForm::kBinary;
    }
    return SheafForm::kText;
}

SheafReadResult ReadSheafFile(std::span<const std::uint8_t> bytes) {
    const std::optional<SheafForm> form = SheafDetectForm(bytes);
    // Empty input and input of white space alone end here as well.
    if (!form) {
        SheafReadResult result;
        result.error = "not a Sheaf document";
        return result;
    }
    return *form == SheafForm::kText ? ReadSheafText(bytes) : ReadSheafBinary(bytes);
}

SheafWriteResult WriteSheafFile(const SheafDocument& document, SheafForm form) {
    return form == SheafForm::kText ? WriteSheafText(document) : WriteSheafBinary(document);
}

SheafReadResult LoadSheafFile(const std::filesystem::path& path) {
    SheafReadResult result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "the file cannot be opened";
        return result;
    }
    // Read one byte past the limit, so an over-long file is told apart from
    // one exactly at it without trusting a size reported up front.
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t kChunk = 1 << 16;
    // The size is tested before each chunk, so the buffer can end up to 65536 bytes above the
    // limit, but no further.
    while (bytes.size() <= kSheafMaxFileBytes) {
        const std::size_t old = bytes.size();
        bytes.resize(old + kChunk);
        in.read(reinterpret_cast<char*>(bytes.data() + old), kChunk);
        // A short read leaves zeros at the end of the chunk; gcount cuts them off.
        bytes.resize(old + static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    // Reaching the end of the file sets the fail bit too, so testing the whole stream state here
    // would refuse files that were read completely. Only bad() tells a real read error.
    if (in.bad()) {
        result.error = "the file cannot be read";
        return result;
    }
    if (bytes.size() > kSheafMaxFileBytes) {
        result.error = "the file is larger than the file size limit";
        return result;
    }
    return ReadSheafFile(bytes);
}

bool SaveSheafFile(const std::filesystem::path& path, const SheafDocument& document, SheafForm form,
                   std::string& error) {
    // The bytes are complete before the disk is touched, so a refused document leaves no temporary
    // file behind.
    const SheafWriteResult written = WriteSheafFile(document, form);
    if (!written.ok) {
        error = written.error;
        return false;
    }
    const std::filesystem::path temporary = TemporaryBeside(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(written.bytes.data()),
                      static_cast<std::streamsize>(written.bytes.size()));
            // Closing flushes the buffer, and a full disk may show only then, so the state is
            // tested after it. The closed file can also be removed or renamed on Windows.
            out.close();
        }
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            error = "the file cannot be written";
            return false;
        }
    }
    std::error_code failed;
    // The target is replaced only here, once the whole temporary file is written and closed.
    std::filesystem::rename(temporary, path, failed);
    if (failed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = "the file cannot be replaced: " + failed.message();
        return false;
    }
    error.clear();
    return true;
}
