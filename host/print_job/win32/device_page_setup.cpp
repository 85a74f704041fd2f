/*
 * Translates a page setup into DEVMODEW fields. ApplyPageSetup tries the driver's papers by
 * identifier, then by name, then by size, and falls back to a custom paper. Each step runs only if
 * the ones before chose nothing, and a setup that names no paper leaves the paper size field
 * alone.
 */
#include "print_job/win32/device_page_setup.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Tenths of a millimetre as millimetres with one decimal: 32768 gives
// "3276.8".
std::wstring Millimetres(std::int32_t tenths) {
    // Expects a value that is not negative; the callers pass sides already checked to be above 0
    // and the constant limit.
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
}

}  // namespace

bool ApplyPageSetup(DEVMODEW& target, const PageSetup& setup, const DriverPapers& papers,
                    std::wstring& error) {
    // All changes go into a copy that is assigned at the end, so a refusal leaves target
    // untouched.
    DEVMODEW mode = target;
    // A length or width left from an earlier custom paper would override the paper identifier
    // chosen below.
    mode.dmFields &= ~static_cast<DWORD>(DM_PAPERLENGTH | DM_PAPERWIDTH);
    auto usePaper = [&](std::int16_t id) {
        mode.dmPaperSize = id;
        mode.dmFields |= DM_PAPERSIZE;
    };
    bool chosen = false;
    if (setup.paperId > 0 &&
        std::find(papers.ids.begin(), papers.ids.end(), setup.paperId) != papers.ids.end()) {
        usePaper(setup.paperId);
        chosen = true;
    }
    // Names and identifiers belong together by index, so lists of different lengths cannot be
    // matched up and are passed over.
    if (!chosen && !setup.paperName.empty() && papers.names.size() == papers.ids.size()) {
        for (std::size_t i = 0; i < papers.names.size(); ++i) {
            if (::CompareStringOrdinal(papers.names[i].c_str(), -1, setup.paperName.c_str(), -1,
                                       TRUE) == CSTR_EQUAL) {
                usePaper(papers.ids[i]);
                chosen = true;
                break;
            }
        }
    }
    if (!chosen && setup.paperWidth > 0 && setup.paperHeight > 0) {
        if (papers.sizes.size() == papers.ids.size()) {
            for (std::size_t i = 0; i < papers.sizes.size(); ++i) {
                const std::int32_t w = std::min(papers.sizes[i].width, papers.sizes[i].height);
                const std::int32_t h = std::max(papers.sizes[i].width, papers.sizes[i].height);
                // Both sides may differ by up to 10 tenths, that is 1 mm. A driver paper of 2970 x
                // 2100 is turned to 2100 x 2970 first and so matches A4. The first match in the
                // driver's order wins, not the nearest.
                if (std::abs(w - setup.paperWidth) <= 10 && std::abs(h - setup.paperHeight) <= 10) {
                    usePaper(papers.ids[i]);
                    chosen = true;
                    break;
                }
            }
        }
        if (!chosen) {
            // Beyond 16 bits a side would wrap to a negative size.
            if (setup.paperWidth > kMaxCustomPaperTenths ||
                setup.paperHeight > kMaxCustomPaperTenths) {
                error = L"the paper of " + Millimetres(setup.paperWidth) + L" x " +
                        Millimetres(setup.paperHeight) +
                        L" mm is larger than the printer settings can hold (" +
                        Millimetres(kMaxCustomPaperTenths) + L" mm a side)";
                return false;
            }
            mode.dmPaperSize = 0;
            mode.dmPaperWidth = static_cast<short>(setup.paperWidth);
            mode.dmPaperLength = static_cast<short>(setup.paperHeight);
            // The identifier's flag is cleared so that only the two sides describe the paper.
            mode.dmFields = (mode.dmFields & ~static_cast<DWORD>(DM_PAPERSIZE)) | DM_PAPERLENGTH |
                            DM_PAPERWIDTH;
        }
    }
    // Any orientation other than 2 is taken as portrait.
    mode.dmOrientation =
        static_cast<short>(setup.orientation == 2 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    mode.dmFields |= DM_ORIENTATION;
    // Copies are printed page by page by the instance itself.
    mode.dmCopies = 1;
    // A copy count left in the settings would multiply the instance's own copies: 3 here and 2
    // there would give 6.
    mode.dmFields |= DM_COPIES;
    mode.dmFields &= ~static_cast<DWORD>(DM_COLLATE);
    target = mode;
    return true;
}
