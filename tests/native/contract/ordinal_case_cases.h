// Pairs of texts with the order the comparison ignoring case gives them, the
// same for the table of the native tree and for the platform's comparison
// (the win32 tree runs them against both).
#pragma once

#include <string>

struct OrdinalCaseCase {
    std::wstring first;
    std::wstring second;
    int order;  // sign of the comparison of first with second; 0 the same
};

inline const OrdinalCaseCase kSharedOrdinalCaseCases[] = {
    // ASCII, and the order of capitals: "_" sorts after the letters.
    {L"C:\\Jobs\\Week.bpj", L"c:\\JOBS\\week.BPJ", 0},
    {L"a", L"B", -1},
    {L"_", L"a", 1},
    {L"abc", L"ABCD", -1},
    {L"C:\\Jobs\\a.bpj", L"C:\\Jobs\\a.bpj ", -1},
    {L"", L"", 0},
    // Latin-1: the division and multiplication signs sit where a pair of
    // letters would; y with diaeresis has its capital beyond Latin-1.
    {L"C:\\Pl\u00E4ne\\\u00C4rger.sheaf", L"C:\\PL\u00C4NE\\\u00E4rger.sheaf", 0},
    {L"\u00FE\u00E0\u00E9", L"\u00DE\u00C0\u00C9", 0},
    {L"a\u00F7b", L"a\u00D7b", 1},
    {L"\u00FF", L"\u0178", 0},
    {L"\u00E9", L"e", 1},
    // Latin Extended: letters with their capitals; a title-case digraph is
    // a letter of its own.
    {L"\u0101\u0142\u0151\u0159", L"\u0100\u0141\u0150\u0158", 0},
    {L"\u01C6", L"\u01C4", 0},
    {L"\u01C5", L"\u01C4", 1},
    {L"\u1E9E", L"\u00DF", 1},
    // Sharp s is no "SS", and has no capital.
    {L"Stra\u00DFe", L"STRASSE", 1},
    {L"stra\u00DFe", L"STRA\u00DFE", 0},
    // Dotless i, dotted capital I and long s stay letters of their own.
    {L"\u0131", L"I", 1},
    {L"\u0131", L"i", 1},
    {L"\u0130", L"i", 1},
    {L"\u017F", L"s", 1},
    {L"\u212A", L"k", 1},
    // Greek: final sigma and the micro sign are not sigma and mu.
    {L"\u03A3\u03C7\u03AD\u03B4\u03B9\u03BF", L"\u03C3\u03A7\u0388\u0394\u0399\u039F", 0},
    {L"\u03C2", L"\u03A3", 1},
    {L"\u00B5", L"\u039C", -1},
    {L"\u1F80", L"\u1F88", 0},
    // Cyrillic.
    {L"\u0427\u0435\u0440\u0442\u0451\u0436", L"\u0427\u0415\u0420\u0422\u0401\u0416", 0},
    {L"\u0457", L"\u0407", 0},
    {L"\u0436", L"\u0437", -1},
    // Armenian and full-width Latin.
    {L"\u0561", L"\u0531", 0},
    {L"\uFF41", L"\uFF21", 0},
    // Beyond the Basic Multilingual Plane nothing has a capital.
    {L"\U00010400", L"\U00010428", -1},
    // A NUL inside the text is compared like any other code unit.
    {std::wstring(L"Tower\0C:\\Plans", 14), std::wstring(L"TOWER\0c:\\plans", 14), 0},
    {std::wstring(L"a\0b", 3), std::wstring(L"a\0c", 3), -1},
};
