// The sample documents the tests and the demo use: paper sizes of every
// units code and none, portrait and landscape sheets, mixed sizes, sheets
// without paper, many sheets, in both forms.
#pragma once

#include <string>
#include <vector>

#include "sheaf/sheaf_document.h"
#include "sheaf/sheaf_io.h"

struct SheafSample {
    std::string fileName;  // with the extension of its form
    SheafForm form;
    SheafDocument document;
};

std::vector<SheafSample> SheafMakeSamples();

// Writes every sample into `folder` (which must exist). Each file is
// replaced whole, so a reader never sees half a sample. Returns false with
// the first failure in `error`.
bool SheafWriteSamples(const std::filesystem::path& folder, std::string& error);
