// Name pairs whose order is the same for our natural comparison and for the
// platform's: letters, digits and case only, no leading zeros (the platform
// under Wine takes "a01" and "a1" as equal), no punctuation (ordered by rules
// of its own).
#pragma once

struct NameOrderCase {
    const wchar_t* first;
    const wchar_t* second;
    int order;  // sign of the comparison of first with second
};

inline constexpr NameOrderCase kSharedNameOrderCases[] = {
    {L"a2", L"a10", -1},           {L"c9", L"c10", -1},     {L"file9z", L"file10a", -1},
    {L"x100y2", L"x100y10", -1},   {L"x2y", L"x2", 1},      {L"plan", L"PLAN", 0},
    {L"Alpha", L"beta", -1},       {L"alpha", L"Beta", -1}, {L"b", L"A", 1},
    {L"abc", L"abcd", -1},         {L"a", L"a1", -1},       {L"10", L"9", 1},
    {L"Y.SHEAFX", L"z.sheaf", -1}, {L"", L"a", -1},         {L"", L"", 0},
};
