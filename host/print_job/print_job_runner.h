// The printing instance's work: reads the job file with the module's own job
// file code, prints every document of the job in job order (a folder entry:
// the documents the module counts for it, in natural name order), one spool
// job per document, reports progress through the record, writes the log and,
// when something did not print, a job of just that beside the job. Entries
// whose printer is "Publish to PDF" go, in the same pass and order, into one
// PDF beside the job instead of a spool job.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/output_files.h"
#include "platform/xml_documents.h"
#include "print_job/name_order.h"
#include "print_job/print_clock.h"
#include "print_job/print_log.h"
#include "print_job/print_progress.h"
#include "print_job/print_spooler.h"

// Exit codes of the printing instance.
inline constexpr int kPrintExitAllPrinted = 0;
inline constexpr int kPrintExitSomeFailed = 1;
inline constexpr int kPrintExitJobUnreadable = 2;

struct PrintJobServices {
    IFileSystem& fileSystem;
    IXmlDocuments& xmlDocuments;
    IPrintSpooler& spooler;
    INameOrder& nameOrder;
    IPrintClock& clock;
    // Where the job's PDF is written; without it, entries that publish to
    // PDF fail.
    IOutputFiles* outputFiles = nullptr;
};

struct PrintJobOptions {
    // Where the job of what did not print goes when the job itself is a
    // temporary file (the module deletes those); empty: beside the job.
    std::wstring defaultJobFolder;
    // How long to wait, at most, for the spooler to report the end of the
    // jobs handed to it.
    std::int32_t confirmationWaitMs = 20000;
    std::int32_t confirmationPollMs = 100;
};

// The record is found once the job is read, since the count it is held to
// depends on the job; the runner asks for it through this.
class IProgressSource {
  public:
    virtual ~IProgressSource() = default;
    // The progress to report to for a job the module counts expectedTotal
    // documents for; notes what it found for the log.
    virtual std::unique_ptr<IPrintProgress> Open(std::int32_t expectedTotal, CPrintLog& log) = 0;
};

class CNoProgressSource : public IProgressSource {
  public:
    std::unique_ptr<IPrintProgress> Open(std::int32_t, CPrintLog&) override {
        return std::make_unique<CNoProgress>();
    }
};

struct PrintJobResult {
    int exitCode = kPrintExitAllPrinted;
    std::wstring logPath;  // empty when no log is to be written
    bool logWritten = false;
    std::wstring noLogReason;    // why no log was written
    std::wstring failedJobPath;  // empty when none was written
    std::wstring pdfPath;        // the job's PDF; empty when none was published
    CPrintLog log;
};

PrintJobResult RunPrintJob(const std::wstring& jobPath, PrintJobServices services,
                           IProgressSource& progressSource, const PrintJobOptions& options);

// Claims the path for the job of what did not print by creating it empty:
// "<job>.failed.bpj" beside the job (in folder, when given), else
// "<job>.failed (2).bpj" and so on. Empty when no name can be made.
std::wstring ClaimFailedJobPath(IFileSystem& fs, const std::wstring& jobPath,
                                const std::wstring& folder);

// What unattended printing says on its console at the end: why no log was
// written, and what printed; empty when the log was written (it says all).
std::wstring UnattendedExitText(const PrintJobResult& result);
