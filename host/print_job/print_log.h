// The printing instance's log: what happened to every document of the job,
// a summary line, and the documents that failed listed again at the end. It
// is written in English, as UTF-8 with a byte order mark and CRLF line ends,
// so every text editor of the platform shows it as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "contract/log_path.h"

enum class DocumentResult {
    kPrinted,             // the spooler confirmed it
    kPrintedUnconfirmed,  // handed on; the spooler could not tell the end
    kFailed,
    kMissing,    // the document or folder named in the job does not exist
    kSkipped,    // nothing to print: an empty folder, a folder match that is no document
    kStopped,    // printing was stopped before or while it printed
    kPublished,  // written into the job's PDF, which is complete
};

struct DocumentOutcome {
    std::wstring path;
    DocumentResult result = DocumentResult::kFailed;
    std::wstring printer;  // "Publish to PDF" for a document of the job's PDF
    std::int32_t pages = 0;
    std::wstring detail;  // the reason for a failure, or a note
    // Set when the entry asked for more copies than are ever printed.
    std::int32_t copiesAsked = 0;
    std::int32_t copiesPrinted = 0;
    bool CopiesCut() const { return copiesAsked > copiesPrinted; }
};

class CPrintLog {
  public:
    void Begin(const std::wstring& jobPath, const std::wstring& startTime);
    // A line about the job as a whole (the record, a printer substituted).
    void Note(const std::wstring& text);
    // The index of the outcome, so a later confirmation can update it.
    std::size_t Add(DocumentOutcome outcome);
    DocumentOutcome& At(std::size_t index) { return outcomes_[index]; }
    const std::vector<DocumentOutcome>& outcomes() const { return outcomes_; }
    void SetFailedJobPath(const std::wstring& path) { failedJobPath_ = path; }
    void SetEndTime(const std::wstring& endTime) { endTime_ = endTime; }
    // The job file could not be read at all.
    void SetJobUnreadable(const std::wstring& why) { jobUnreadable_ = why; }
    const std::wstring& JobUnreadable() const { return jobUnreadable_; }

    std::size_t Count(DocumentResult result) const;
    // Documents printed with fewer copies than their entry asked for.
    std::size_t CountCopiesCut() const;
    bool AnyFailed() const { return Count(DocumentResult::kFailed) > 0 || !jobUnreadable_.empty(); }

    // The whole log as text (lines end in CRLF) and as the bytes of the file.
    std::wstring Text() const;
    // The summary line of the text ("Summary: 6 documents, 5 printed, ...").
    std::wstring SummaryLine() const;
    std::string FileBytes() const;

  private:
    std::wstring jobPath_;
    std::wstring startTime_;
    std::wstring endTime_;
    std::vector<std::wstring> notes_;
    std::vector<DocumentOutcome> outcomes_;
    std::wstring failedJobPath_;
    std::wstring jobUnreadable_;
};

// UTF-8 of wide text (UTF-16 or UTF-32 code units); unpaired surrogates
// become U+FFFD.
std::string ToUtf8(const std::wstring& text);
