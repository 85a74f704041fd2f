// The one PDF a job publishes its "Publish to PDF" entries into:
// "<folder>\<job name>.pdf", claimed by creating it new ("week.pdf", else
// "week (2).pdf" up to 99) so that no file of the user's is ever written
// over. The bytes stream into a file aside in the same folder
// ("~week.pdf.publishing", itself created new), which takes the claimed
// name only once the writer finished it: the claim is given up and the file
// moved to the name without replacing anything. Both are output files, so
// whatever fails, is abandoned or is ended with the process (the host's
// Cancel Batch Print) leaves neither a half PDF nor an empty claim.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pdf/sheaf_pdf_writer.h"
#include "platform/output_files.h"
#include "print_job/print_spooler.h"

class CJobPdf {
  public:
    // folders: where the PDF may go, in order of choice, with or without a
    // trailing separator (the first in which a name can be claimed holds
    // it); jobName: the job file's name without its extension, the PDF's
    // name and title.
    CJobPdf(IOutputFiles* files, std::vector<std::wstring> folders, std::wstring jobName);
    ~CJobPdf();
    CJobPdf(const CJobPdf&) = delete;
    CJobPdf& operator=(const CJobPdf&) = delete;

    // Claims the names and starts the writer; false with the reason in why.
    bool Open(std::wstring& why);
    bool IsOpen() const { return writer_ != nullptr; }
    // Valid while open.
    CSheafPdfWriter& Writer() { return *writer_; }
    // Finishes the file and moves it into place; false with the reason, and
    // then nothing is left.
    bool Complete(std::wstring& why);
    // Removes whatever was made.
    void Abandon();
    // The claimed name while open; the PDF's path after Complete; empty
    // after Abandon.
    const std::wstring& Path() const { return path_; }

  private:
    class CFileSink;

    IOutputFiles* files_;
    std::vector<std::wstring> folders_;
    std::wstring folder_;  // the one the name was claimed in
    std::wstring jobName_;
    std::wstring path_;
    bool completed_ = false;
    std::unique_ptr<IOutputFile> claim_;  // the empty file holding the name
    std::unique_ptr<IOutputFile> aside_;
    std::unique_ptr<CFileSink> sink_;
    std::unique_ptr<CSheafPdfWriter> writer_;
};

// The paper of a PDF page for a page setup, chosen as a printer chooses it:
// the standard paper of its identifier, else of its name, else its size,
// else A4; in the setup's orientation.
SheafPdfPaper PdfPaperFor(const PageSetup& setup);
