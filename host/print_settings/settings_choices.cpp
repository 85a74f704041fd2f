/*
 * Builds the lists of destinations and papers to choose from and picks the entry to start on. Both
 * pickers try the most specific wish first and fall back step by step, so a list with entries
 * gives a valid index and -1 means an empty list. No state is kept between calls.
 */
#include "print_settings/settings_choices.h"

#include "contract/publish_to_pdf.h"
#include "print_settings/standard_papers.h"

namespace {

wchar_t FoldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

bool SameIgnoringAsciiCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Two full passes let a later exact match beat an earlier one that differs in case: in "office",
// "Office" the wanted "Office" gives 1, not 0.
int Find(const std::vector<std::wstring>& names, const std::wstring& wanted) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == wanted) return static_cast<int>(i);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (SameIgnoringAsciiCase(names[i], wanted)) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::vector<std::wstring> DestinationChoices(const std::vector<std::wstring>& printers) {
    std::vector<std::wstring> choices;
    choices.reserve(printers.size() + 1);
    for (const std::wstring& printer : printers)
        if (!IsPublishToPdf(printer)) choices.push_back(printer);
    choices.emplace_back(kPublishToPdfPrinter);
    return choices;
}

std::vector<PaperOffer> PublishToPdfPapers() {
    std::vector<PaperOffer> papers;
    for (const StandardPaper& paper : StandardPapers())
        papers.push_back({paper.id, paper.name, paper.width, paper.height});
    return papers;
}

int ChoosePrinter(const std::vector<std::wstring>& printers, const wchar_t* named,
                  const std::wstring& defaultPrinter) {
    if (printers.empty()) return -1;
    if (named != nullptr && *named != L'\0') {
        const int found = Find(printers, named);
        if (found >= 0) return found;
    }
    const int found = defaultPrinter.empty() ? -1 : Find(printers, defaultPrinter);
    return found >= 0 ? found : 0;
}

int ChoosePaper(const std::vector<PaperOffer>& papers, std::int16_t id, const wchar_t* name,
                std::int16_t currentId) {
    if (papers.empty()) return -1;
    // Papers without a platform identifier carry 0, so an id of 0 must match nothing. Otherwise
    // the "Publish to PDF" list would give A0, its first such paper, before the name was tried.
    for (std::size_t i = 0; i < papers.size(); ++i)
        if (id > 0 && papers[i].id == id) return static_cast<int>(i);
    if (name != nullptr && *name != L'\0') {
        for (std::size_t i = 0; i < papers.size(); ++i)
            if (papers[i].name == name) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < papers.size(); ++i)
        if (currentId > 0 && papers[i].id == currentId) return static_cast<int>(i);
    return 0;
}
