#include "print_job/job_pdf.h"

#include "papers/standard_papers.h"
#include "pdf/sheaf_pdf_sink.h"
#include "print_job/derived_names.h"

class CJobPdf::CFileSink : public ISheafPdfSink {
  public:
    explicit CFileSink(IOutputFile& file) : file_(file) {}
    bool Write(std::string_view bytes) override { return file_.Write(bytes); }

  private:
    IOutputFile& file_;
};

CJobPdf::CJobPdf(IOutputFiles* files, std::vector<std::wstring> folders, std::wstring jobName)
    : files_(files), folders_(std::move(folders)), jobName_(std::move(jobName)) {
    for (std::wstring& folder : folders_) folder = WithTrailingSeparator(std::move(folder));
}

CJobPdf::~CJobPdf() { Abandon(); }

bool CJobPdf::Open(std::wstring& why) {
    if (IsOpen()) return true;
    if (completed_) {
        why = L"the PDF is complete already";
        return false;
    }
    if (files_ == nullptr) {
        why = L"this printing instance cannot write files";
        return false;
    }
    for (const std::wstring& folder : folders_) {
        for (int n = 1; n <= kMaxDerivedNameNumber && path_.empty(); ++n) {
            const std::wstring candidate = NumberedName(folder + jobName_, n, L".pdf");
            if ((claim_ = files_->CreateNew(candidate))) path_ = candidate;
        }
        if (!path_.empty()) {
            folder_ = folder;
            break;
        }
    }
    if (path_.empty()) {
        why = L"no name for the PDF could be made in ";
        for (std::size_t i = 0; i < folders_.size(); ++i)
            why += (i == 0 ? L"" : L" or ") + folders_[i];
        return false;
    }
    // The aside name starts with "~" and ends in ".publishing": no name
    // the PDF itself could get.
    const std::wstring name = path_.substr(folder_.size());
    for (int n = 1; n <= kMaxDerivedNameNumber && !aside_; ++n)
        aside_ = files_->CreateNew(NumberedName(folder_ + L"~" + name, n, L".publishing"));
    if (!aside_) {
        Abandon();
        why = L"no file to write the PDF into could be made in " + folder_;
        return false;
    }
    sink_ = std::make_unique<CFileSink>(*aside_);
    SheafPdfInfo info;
    info.title = jobName_;
    writer_ = std::make_unique<CSheafPdfWriter>(*sink_, std::move(info));
    return true;
}

bool CJobPdf::Complete(std::wstring& why) {
    if (!IsOpen()) {
        why = L"the PDF was not started";
        return false;
    }
    if (!writer_->Finish()) {
        const std::string& error = writer_->Error();
        why = std::wstring(error.begin(), error.end());
        Abandon();
        return false;
    }
    // The claim holds the name until the PDF takes it, flushed first to
    // keep the time between short; the move replaces nothing, so whatever
    // took the name in between is left alone.
    if (!aside_->Flush()) {
        why = L"the PDF could not be written to " + aside_->Path();
        Abandon();
        return false;
    }
    claim_->Discard();
    claim_.reset();
    if (!aside_->MoveOnto(path_)) {
        why = L"the PDF could not be moved onto " + path_;
        aside_.reset();  // removed by the failed move
        Abandon();
        return false;
    }
    completed_ = true;
    aside_.reset();
    writer_.reset();
    sink_.reset();
    return true;
}

void CJobPdf::Abandon() {
    writer_.reset();
    sink_.reset();
    if (aside_) aside_->Discard();
    aside_.reset();
    // The claim is an empty file made above; a completed PDF is the user's.
    if (claim_) claim_->Discard();
    claim_.reset();
    if (!completed_) path_.clear();
}

SheafPdfPaper PdfPaperFor(const PageSetup& setup) {
    // In the order a printer takes them, so the PDF's paper is the one the
    // settings page and a printer show for the same entry.
    SheafPdfPaper paper;  // A4
    if (const StandardPaper* byId = StandardPaperById(setup.paperId)) {
        paper.width = byId->width;
        paper.height = byId->height;
    } else if (const StandardPaper* byName = StandardPaperByName(setup.paperName)) {
        paper.width = byName->width;
        paper.height = byName->height;
    } else if (setup.paperWidth > 0 && setup.paperHeight > 0) {
        paper.width = setup.paperWidth;
        paper.height = setup.paperHeight;
    }
    paper.orientation = setup.orientation;
    return paper;
}
