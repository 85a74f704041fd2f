// The text form. Its reader arrives with the XML subset reader; until then
// this build reads and writes the binary form only.
#include "sheaf/sheaf_io.h"

SheafReadResult ReadSheafText(std::span<const std::uint8_t>) {
    SheafReadResult result;
    result.error = "the text form cannot be read yet";
    return result;
}

SheafWriteResult WriteSheafText(const SheafDocument&) {
    SheafWriteResult result;
    result.error = "the text form cannot be written yet";
    return result;
}
