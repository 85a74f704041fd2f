/*
 * Holds the fixed paper table, built at compile time, and hands it out as a read-only span. The
 * table has static storage, so the span and the names in it stay valid for the whole run.
 */
#include "print_settings/standard_papers.h"

#include <array>

namespace {

// The platform's paper identifiers for the sizes that have one.
constexpr std::int16_t kLetter = 1;
constexpr std::int16_t kTabloid = 3;
constexpr std::int16_t kLegal = 5;
constexpr std::int16_t kA3 = 8;
constexpr std::int16_t kA4 = 9;
constexpr std::int16_t kA5 = 11;
constexpr std::int16_t kAnsiC = 24;
constexpr std::int16_t kAnsiD = 25;
constexpr std::int16_t kAnsiE = 26;
constexpr std::int16_t kIsoB4 = 42;
constexpr std::int16_t kA2 = 66;
// Shared by A0, A1, B5 and the ARCH sizes, so it identifies no paper; those are told apart by name
// or size.
constexpr std::int16_t kNone = 0;

// The build stops if the default in the header no longer matches the identifier the A4 row
// carries.
static_assert(kA4 == kStandardPaperDefaultId);

// Inch sizes are exact in tenths of a millimetre only to the nearest tenth:
// 1 inch = 254 tenths.
constexpr std::int32_t Inches(double inches) { return static_cast<std::int32_t>(inches * 254); }

// Inches drops any fraction, but whole and half inches come out whole: 8.5 gives 2159 and 11 gives
// 2794. A size in finer steps could lose up to a tenth.
constexpr std::array kPapers = {
    StandardPaper{kNone, L"A0", 8410, 11890},
    StandardPaper{kNone, L"A1", 5940, 8410},
    StandardPaper{kA2, L"A2", 4200, 5940},
    StandardPaper{kA3, L"A3", 2970, 4200},
    StandardPaper{kA4, L"A4", 2100, 2970},
    StandardPaper{kA5, L"A5", 1480, 2100},
    StandardPaper{kIsoB4, L"B4", 2500, 3530},
    StandardPaper{kNone, L"B5", 1760, 2500},
    StandardPaper{kLetter, L"Letter", Inches(8.5), Inches(11)},
    StandardPaper{kLegal, L"Legal", Inches(8.5), Inches(14)},
    StandardPaper{kTabloid, L"Tabloid", Inches(11), Inches(17)},
    StandardPaper{kAnsiC, L"ANSI C", Inches(17), Inches(22)},
    StandardPaper{kAnsiD, L"ANSI D", Inches(22), Inches(34)},
    StandardPaper{kAnsiE, L"ANSI E", Inches(34), Inches(44)},
    StandardPaper{kNone, L"ARCH A", Inches(9), Inches(12)},
    StandardPaper{kNone, L"ARCH B", Inches(12), Inches(18)},
    StandardPaper{kNone, L"ARCH C", Inches(18), Inches(24)},
    StandardPaper{kNone, L"ARCH D", Inches(24), Inches(36)},
    StandardPaper{kNone, L"ARCH E", Inches(36), Inches(48)},
};

}  // namespace

std::span<const StandardPaper> StandardPapers() { return kPapers; }
