/*
 * Collects what happened to a job's documents and turns it into the log text. Begin, Note and Add
 * only store what they are given, and an outcome may still be changed through At. Text,
 * SummaryLine and the counts work from the stored state each time they are called, so bytes
 * already taken from FileBytes do not show later changes. FileBytes runs Text, which includes
 * SummaryLine, and encodes the result with ToUtf8.
 */
#include "print_job/print_log.h"

#include "contract/publish_to_pdf.h"
#include "platform/utf8.h"

namespace {

std::wstring Number(std::size_t n) { return std::to_wstring(n); }

std::wstring Pages(std::int32_t pages) {
    // Only exactly 1 takes the singular, so 0 gives "0 pages".
    return std::to_wstring(pages) + (pages == 1 ? L" page" : L" pages");
}

// "; 999 of the 1500 copies asked" when the copies were cut.
std::wstring CopiesNote(const DocumentOutcome& o) {
    // With both copy fields left at 0 nothing counts as cut and the note stays empty. 1500 asked
    // and 999 printed gives "; only 999 of the 1500 copies asked were printed".
    if (!o.CopiesCut()) return {};
    return L"; only " + std::to_wstring(o.copiesPrinted) + L" of the " +
           std::to_wstring(o.copiesAsked) + L" copies asked were " +
           (IsPublishToPdf(o.printer) ? L"published" : L"printed");
}

std::wstring Describe(const DocumentOutcome& o) {
    // Each enumerator returns from its own case. The empty text after the switch is reached only
    // by a value outside the enumeration, so a new result needs a case here.
    switch (o.result) {
        case DocumentResult::kPrinted:
            return L"printed on " + o.printer + L", " + Pages(o.pages) + CopiesNote(o);
        case DocumentResult::kPrintedUnconfirmed:
            return L"printed, not confirmed by the spooler (" + o.printer + L", " + Pages(o.pages) +
                   L")" + CopiesNote(o);
        case DocumentResult::kFailed:
            return L"failed: " + o.detail;
        case DocumentResult::kMissing:
            return L"skipped: " + (o.detail.empty() ? L"the document is missing" : o.detail);
        case DocumentResult::kSkipped:
            return L"skipped: " + o.detail;
        case DocumentResult::kStopped:
            // The wording depends on the printer name, so printer has to be filled in for a
            // stopped document too.
            return IsPublishToPdf(o.printer) ? L"not published: stopped"
                                             : L"not printed: printing was stopped";
        case DocumentResult::kPublished:
            return L"published into the PDF, " + Pages(o.pages) + CopiesNote(o);
    }
    return {};
}

// The text goes in as it is, so a line break inside a note or detail would start an extra line in
// the log.
void Line(std::wstring& out, const std::wstring& text) {
    out += text;
    out += L"\r\n";
}

}  // namespace

void CPrintLog::Begin(const std::wstring& jobPath, const std::wstring& startTime) {
    jobPath_ = jobPath;
    startTime_ = startTime;
}

void CPrintLog::Note(const std::wstring& text) { notes_.push_back(text); }

// Outcomes are only appended, so an index stays valid for the life of the log. A reference from At
// does not: the next Add may move the vector's elements.
std::size_t CPrintLog::Add(DocumentOutcome outcome) {
    outcomes_.push_back(std::move(outcome));
    return outcomes_.size() - 1;
}

std::size_t CPrintLog::Count(DocumentResult result) const {
    std::size_t n = 0;
    for (const DocumentOutcome& o : outcomes_) n += o.result == result ? 1 : 0;
    return n;
}

std::size_t CPrintLog::CountCopiesCut() const {
    std::size_t n = 0;
    for (const DocumentOutcome& o : outcomes_) {
        // A failed or stopped document may carry a cut copy number too, but nothing came out in
        // full, so it is left out of the count.
        const bool printed = o.result == DocumentResult::kPrinted ||
                             o.result == DocumentResult::kPrintedUnconfirmed ||
                             o.result == DocumentResult::kPublished;
        n += printed && o.CopiesCut() ? 1 : 0;
    }
    return n;
}

std::wstring CPrintLog::Text() const {
    std::wstring out;
    Line(out, L"Batch print log");
    Line(out, L"Job: " + jobPath_);
    if (!startTime_.empty()) Line(out, L"Started: " + startTime_);
    for (const std::wstring& note : notes_) Line(out, note);
    Line(out, L"");
    if (!jobUnreadable_.empty()) Line(out, L"The job file cannot be read: " + jobUnreadable_);
    for (std::size_t i = 0; i < outcomes_.size(); ++i) {
        // The printed number is the index from Add plus one: index 0 is shown as "1.".
        Line(out, Number(i + 1) + L". " + outcomes_[i].path + L" - " + Describe(outcomes_[i]));
    }
    Line(out, L"");
    Line(out, SummaryLine());
    if (Count(DocumentResult::kFailed) > 0) {
        Line(out, L"Failed documents:");
        for (const DocumentOutcome& o : outcomes_) {
            if (o.result == DocumentResult::kFailed) Line(out, L"  " + o.path + L" - " + o.detail);
        }
    }
    if (!failedJobPath_.empty())
        Line(out, L"To print again what did not print, open " + failedJobPath_);
    if (!endTime_.empty()) Line(out, L"Ended: " + endTime_);
    return out;
}

std::wstring CPrintLog::SummaryLine() const {
    // Unconfirmed documents count as printed and are then named in brackets: 3 confirmed, 2
    // unconfirmed and 1 failed give "6 documents, 5 printed (2 not confirmed by the spooler), 1
    // failed, 0 missing, 0 skipped."
    const std::size_t printed =
        Count(DocumentResult::kPrinted) + Count(DocumentResult::kPrintedUnconfirmed);
    const std::size_t failed = Count(DocumentResult::kFailed);
    std::wstring summary = L"Summary: " + Number(outcomes_.size()) +
                           (outcomes_.size() == 1 ? L" document, " : L" documents, ") +
                           Number(printed) + L" printed";
    if (Count(DocumentResult::kPrintedUnconfirmed) > 0) {
        summary += L" (" + Number(Count(DocumentResult::kPrintedUnconfirmed)) +
                   L" not confirmed by the spooler)";
    }
    if (const std::size_t published = Count(DocumentResult::kPublished); published > 0)
        summary += L", " + Number(published) + L" published";
    // Covers printed and published documents together, although the bracket stands after the
    // published count when there is one.
    if (const std::size_t cut = CountCopiesCut(); cut > 0) {
        summary += L" (" + Number(cut) + L" with fewer copies than asked)";
    }
    summary += L", " + Number(failed) + L" failed, " + Number(Count(DocumentResult::kMissing)) +
               L" missing, " + Number(Count(DocumentResult::kSkipped)) + L" skipped";
    if (Count(DocumentResult::kStopped) > 0) {
        summary += L", " + Number(Count(DocumentResult::kStopped)) + L" not printed (stopped)";
    }
    summary += L".";
    // Replaces the whole line built above, whatever outcomes were added.
    if (!jobUnreadable_.empty())
        summary = L"Summary: nothing printed, the job file cannot be read.";
    return summary;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where wchar_t is signed, a negative value becomes a very large one here and ends as
        // U+FFFD below.
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                static_cast<char32_t>(text[i + 1]) >= 0xDC00 &&
                static_cast<char32_t>(text[i + 1]) <= 0xDFFF) {
                // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. The low half is then skipped, or it would be written again as U+FFFD.
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                ++i;
            }
        }
        // Joined pairs are at least 0x10000, so only a surrogate left without its partner is
        // caught by the first test.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}

std::string CPrintLog::FileBytes() const { return "\xEF\xBB\xBF" + ToUtf8(Text()); }
