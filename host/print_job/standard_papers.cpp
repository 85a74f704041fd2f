/*
 * Looks up sheet sizes in a fixed table, by identifier or by name. Both functions walk the table
 * from the top, return the first match, and give nullopt for a paper it does not list, such as
 * identifier 0.
 */
#include "print_job/standard_papers.h"

#include "contract/ordinal_case.h"

namespace {

struct Entry {
    std::int16_t id;
    const wchar_t* name;
    // Width is never above height in the table. Tabloid and Ledger therefore return the same 2794
    // x 4318, and the size alone does not tell them apart.
    StandardPaperSize size;
};

// The platform's identifiers for these sizes; Ledger is Tabloid turned, so
// its portrait sides are Tabloid's.
constexpr Entry kPapers[] = {
    {1, L"Letter", {2159, 2794}}, {3, L"Tabloid", {2794, 4318}},   {4, L"Ledger", {2794, 4318}},
    {5, L"Legal", {2159, 3556}},  {6, L"Statement", {1397, 2159}}, {7, L"Executive", {1842, 2667}},
    {8, L"A3", {2970, 4200}},     {9, L"A4", {2100, 2970}},        {11, L"A5", {1480, 2100}},
    {12, L"B4", {2570, 3640}},    {13, L"B5", {1820, 2570}},       {14, L"Folio", {2159, 3302}},
    {24, L"C", {4318, 5588}},     {25, L"D", {5588, 8636}},        {26, L"E", {8636, 11176}},
    {66, L"A2", {4200, 5940}},    {70, L"A6", {1050, 1480}},
};

}  // namespace

std::optional<StandardPaperSize> StandardPaperById(std::int16_t paperId) {
    for (const Entry& e : kPapers)
        if (e.id == paperId) return e.size;
    return std::nullopt;
}

std::optional<StandardPaperSize> StandardPaperByName(std::wstring_view name) {
    // The whole name must match apart from case: "a4" finds A4, but "A4 Small" finds nothing.
    for (const Entry& e : kPapers)
        if (SameIgnoringCase(name, e.name)) return e.size;
    return std::nullopt;
}
