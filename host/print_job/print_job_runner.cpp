#include "print_job/print_job_runner.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "contract/folder_documents.h"
#include "contract/job_file_extension.h"
#include "contract/log_path.h"
#include "contract/ordinal_case.h"
#include "contract/publish_to_pdf.h"
#include "jobfile/job_documents.h"
#include "jobfile/job_file.h"
#include "platform/file_queries.h"
#include "platform/message_boxes.h"
#include "print_job/derived_names.h"
#include "print_job/job_pdf.h"
#include "print_job/print_plan.h"
#include "settings/resource_strings.h"
#include "sheaf/sheaf_io.h"
#include "sheaf/sheaf_limits.h"
#include "sheaf/sheaf_page_range.h"
#include "sheaf/sheaf_renderer.h"

namespace {

// Reading a job must not change it: the job code rewrites a job whose folder
// counts changed, and the printing instance leaves the user's file alone.
class CReadOnlyFileSystem : public IFileSystem {
  public:
    explicit CReadOnlyFileSystem(IFileSystem& inner) : inner_(inner) {}
    std::vector<FileEntry> FindEntries(const std::wstring& pattern) override {
        return inner_.FindEntries(pattern);
    }
    bool FindsAny(const std::wstring& pattern) override { return inner_.FindsAny(pattern); }
    bool CanSearchIn(const std::wstring& folder) override { return inner_.CanSearchIn(folder); }
    bool MakeDirectory(const std::wstring&) override { return false; }
    bool RemoveFile(const std::wstring&) override { return false; }
    std::wstring TemporaryFolder() override { return inner_.TemporaryFolder(); }
    std::optional<std::string> ReadFileBytes(const std::wstring& path,
                                             std::size_t maxBytes) override {
        return inner_.ReadFileBytes(path, maxBytes);
    }
    bool ReplaceFileWith(const std::wstring&, const std::string&) override { return false; }
    bool CreateNewFile(const std::wstring&) override { return false; }

  private:
    IFileSystem& inner_;
};

// The printing instance shows no message box and has no resource module.
class CNoMessageBoxes : public IMessageBoxes {
  public:
    int Show(WindowHandle, const std::wstring&, const std::wstring&, std::uint32_t) override {
        return mb::kAnswerOk;
    }
};
class CNoStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return {}; }
};

std::wstring Widen(const std::string& ascii) {
    std::wstring out;
    out.reserve(ascii.size());
    for (unsigned char c : ascii) out += static_cast<wchar_t>(c < 0x80 ? c : L'?');
    return out;
}

std::wstring LastComponent(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Whether the log would be written over the job itself (a job saved as
// "week.log").
// The same file as the module decides it: ordinal, ignoring case over the
// whole basic plane.
bool LogPathIsJobPath(const std::wstring& logPath, const std::wstring& jobPath) {
    return SameIgnoringCase(logPath, jobPath);
}

// Either separator, as the platform takes them.
std::wstring WithBackslashes(std::wstring_view text) {
    std::wstring out(text);
    std::replace(out.begin(), out.end(), L'/', L'\\');
    return out;
}

// Whether path names a file directly inside folder (given with its trailing
// separator), compared as the module compares paths.
bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() <= folder.size()) return false;
    if (!SameIgnoringCase(WithBackslashes(std::wstring_view(path).substr(0, folder.size())),
                          WithBackslashes(folder)))
        return false;
    return path.find(L'\\', folder.size()) == std::wstring::npos;
}

// How an entry's sheets are drawn, on paper and into the PDF alike.
SheafRenderOptions RenderOptionsFor(const CommonPrintProperties& settings) {
    SheafRenderOptions render;
    render.sheetMode = SheafColorModeFromCode(settings.printColor);
    render.markupMode = SheafColorModeFromCode(settings.markupColor);
    return render;
}
SheafPlacement PlacementFor(const CommonPrintProperties& settings) {
    return {settings.fitToPaper, settings.printToScale, settings.printAlignment};
}

// A document handed to the spooler whose end is not known yet.
struct PendingJob {
    std::size_t outcome;
    std::unique_ptr<IPrintDocument> document;
};

// What a document of a job that failed to publish is logged with.
std::wstring NotPublished(const std::wstring& why) {
    return L"not published, the PDF could not be completed (" + why + L")";
}

class CJobPrinter {
  public:
    // pdfFolders, jobName: where the job's PDF may go and its name.
    CJobPrinter(PrintJobServices services, const PrintJobOptions& options, CPrintLog& log,
                std::vector<std::wstring> pdfFolders, std::wstring jobName)
        : s_(services),
          options_(options),
          log_(log),
          pdf_(services.outputFiles, std::move(pdfFolders), std::move(jobName)) {}

    // Prints the job's entries; progress is raised once per document the
    // module counted.
    void PrintEntries(const CJobEntryList& entries, IPrintProgress& progress) {
        progress_ = &progress;
        for (std::size_t i = 0; i < entries.Size(); ++i) {
            const CBatchPrintProp& entry = entries.At(i);
            const std::wstring path = JoinEntryPath(entry);
            if (IsSheafFile(entry.fileName)) {
                if (!PathExists(s_.fileSystem, path)) {
                    log_.Add({path, DocumentResult::kMissing});
                    continue;
                }
                HandleOne(entry, path, entry.fileName);
                progress.RaiseCount();
                continue;
            }
            PrintFolder(entry, path);
        }
    }

    // Completes the job's PDF, when any document went into it; a stop or a
    // failure leaves none, and then none of its documents is published.
    void FinishPublishing() {
        if (!pdf_.IsOpen()) return;
        if (stopped_) {
            pdf_.Abandon();
            for (std::size_t index : inPdf_) log_.At(index).result = DocumentResult::kStopped;
            inPdf_.clear();
            return;
        }
        const std::size_t pageCount = pdf_.Writer().PageCount();
        std::wstring why;
        if (!pdf_.Complete(why)) {
            BreakPdf(why);
            return;
        }
        pdfPath_ = pdf_.Path();
        log_.Note(L"Published into " + pdfPath_ + L": " + std::to_wstring(inPdf_.size()) +
                  (inPdf_.size() == 1 ? L" document, " : L" documents, ") +
                  std::to_wstring(pageCount) + (pageCount == 1 ? L" page." : L" pages."));
    }
    // The PDF written, or empty.
    const std::wstring& pdfPath() const { return pdfPath_; }

    // Waits, bounded, for the spooler to tell the end of the jobs handed on.
    // A stop ends the wait: the module waits only a while for this instance
    // to exit, and the log and the job of what did not print come first.
    void WaitForConfirmations(IPrintProgress& progress) {
        const std::int64_t deadline = s_.clock.Milliseconds() + options_.confirmationWaitMs;
        PollPending();
        while (!pending_.empty() && s_.clock.Milliseconds() < deadline &&
               !progress.StopRequested()) {
            s_.clock.Sleep(options_.confirmationPollMs);
            PollPending();
        }
        for (PendingJob& job : pending_) {
            DocumentOutcome& o = log_.At(job.outcome);
            o.result = DocumentResult::kPrintedUnconfirmed;
        }
        pending_.clear();
    }

    // The entries of what did not print, each with its entry's settings.
    struct Unprinted {
        const CBatchPrintProp* entry;
        std::wstring folder;
        std::wstring fileName;
    };
    const std::vector<std::pair<std::size_t, Unprinted>>& unprinted() const { return unprinted_; }

  private:
    void PrintFolder(const CBatchPrintProp& entry, const std::wstring& folder) {
        // Exactly the documents the module counts for the folder: its files
        // directly inside whose names are Sheaf documents.
        std::vector<FileEntry> found = FolderDocuments(s_.fileSystem, folder);
        if (found.empty()) {
            // Only a folder that is there and could be listed holds nothing;
            // one that is gone or may not be listed did not print.
            if (!PathExists(s_.fileSystem, folder)) {
                log_.Add({folder, DocumentResult::kMissing, {}, 0, L"the folder is missing"});
            } else if (!s_.fileSystem.CanSearchIn(folder)) {
                const std::size_t index = log_.Add(
                    {folder, DocumentResult::kFailed, {}, 0, L"the folder cannot be searched"});
                RememberUnprinted(index, entry, folder, LastComponent(folder));
            } else {
                log_.Add(
                    {folder, DocumentResult::kSkipped, {}, 0, L"the folder holds no documents"});
            }
            progress_->RaiseCount();
            return;
        }
        std::stable_sort(found.begin(), found.end(),
                         [this](const FileEntry& a, const FileEntry& b) {
                             return s_.nameOrder.Compare(a.name, b.name) < 0;
                         });
        for (const FileEntry& file : found) {
            HandleOne(entry, folder + L"\\" + file.name, file.name);
            progress_->RaiseCount();
        }
    }

    std::size_t Fail(const CBatchPrintProp& entry, const std::wstring& path,
                     const std::wstring& name, const std::wstring& printer,
                     const std::wstring& why) {
        const std::size_t index = log_.Add({path, DocumentResult::kFailed, printer, 0, why});
        RememberUnprinted(index, entry, path, name);
        return index;
    }

    void RememberUnprinted(std::size_t outcome, const CBatchPrintProp& entry,
                           const std::wstring& path, const std::wstring& name) {
        const std::size_t slash = path.rfind(L'\\');
        unprinted_.push_back(
            {outcome,
             {&entry, slash == std::wstring::npos ? std::wstring() : path.substr(0, slash), name}});
    }

    // The printer for an entry: its own when installed, else the default.
    std::optional<std::wstring> PrinterFor(const CBatchPrintProp& entry, std::wstring& note) {
        const wchar_t* own = entry.common.printerName;
        if (own != nullptr && *own != L'\0') {
            if (s_.spooler.IsInstalled(own)) return std::wstring(own);
            note = L"the printer " + std::wstring(own) + L" is not installed";
        }
        std::optional<std::wstring> fallback = s_.spooler.DefaultPrinter();
        if (!fallback || fallback->empty()) return std::nullopt;
        if (!note.empty()) note += L"; printed on the default printer " + *fallback;
        return fallback;
    }

    void HandleOne(const CBatchPrintProp& entry, const std::wstring& path,
                   const std::wstring& name) {
        const wchar_t* printer = entry.common.printerName;
        if (printer != nullptr && IsPublishToPdf(printer)) {
            PublishOne(entry, path, name);
        } else {
            PrintOne(entry, path, name);
        }
    }

    // A document read, and its sheets in the order they come out.
    struct Loaded {
        SheafDocument document;
        std::int32_t copies = 1;
        std::vector<std::size_t> sequence;
    };

    // Reads the document and plans its pages; nothing, and the document
    // logged, when it is not to print (stopped, unreadable, damaged, a range
    // that selects nothing). stopPrinter: the destination a stop names.
    std::optional<Loaded> Load(const CBatchPrintProp& entry, const std::wstring& path,
                               const std::wstring& name, const std::wstring& stopPrinter) {
        PollPending();
        if (stopped_ || progress_->StopRequested()) {
            stopped_ = true;
            const std::size_t index = log_.Add({path, DocumentResult::kStopped, stopPrinter});
            RememberUnprinted(index, entry, path, name);
            return std::nullopt;
        }
        const std::optional<std::string> bytes =
            s_.fileSystem.ReadFileBytes(path, kSheafMaxFileBytes);
        if (!bytes) {
            Fail(entry, path, name, {}, L"the document cannot be read");
            return std::nullopt;
        }
        const std::span<const std::uint8_t> view(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        SheafReadResult read = ReadSheafFile(view);
        if (!read.ok) {
            Fail(entry, path, name, {}, L"the document is damaged (" + Widen(read.error) + L")");
            return std::nullopt;
        }
        const CommonPrintProperties& settings = entry.common;
        const wchar_t* rangeText = settings.printRangeStr != nullptr ? settings.printRangeStr : L"";
        const SheafPageSelection selection =
            SheafSelectSheets(settings.pageRange, rangeText, read.document.sheets.size());
        if (!selection.ok) {
            Fail(entry, path, name, {},
                 L"the page range \"" + std::wstring(rangeText) + L"\" selects no sheet (" +
                     Widen(selection.error) + L")");
            return std::nullopt;
        }
        Loaded loaded;
        loaded.document = std::move(read.document);
        loaded.copies = CopiesToPrint(settings.copies);
        loaded.sequence =
            PrintSequence(selection.sheets, loaded.copies, settings.collate, settings.reverseOrder);
        return loaded;
    }

    // The job's PDF cannot be completed: nothing of it is left, and none
    // of the documents in it so far is published.
    void BreakPdf(const std::wstring& why) {
        pdfBroken_ = why;
        pdf_.Abandon();
        for (std::size_t index : inPdf_) {
            DocumentOutcome& o = log_.At(index);
            o.result = DocumentResult::kFailed;
            o.detail = NotPublished(why);
        }
        inPdf_.clear();
    }

    // Renders the document's pages into the job's PDF. It counts as
    // published only once the PDF is complete (FinishPublishing).
    void PublishOne(const CBatchPrintProp& entry, const std::wstring& path,
                    const std::wstring& name) {
        const std::optional<Loaded> loaded = Load(entry, path, name, kPublishToPdfPrinter);
        if (!loaded) return;
        std::wstring why;
        if (pdfBroken_.empty() && !pdf_.Open(why)) pdfBroken_ = why;
        if (!pdfBroken_.empty()) {
            Fail(entry, path, name, kPublishToPdfPrinter, NotPublished(pdfBroken_));
            return;
        }
        const CommonPrintProperties& settings = entry.common;
        // A PDF has no margins and no device: every page is drawn on the
        // whole paper, as vector content (printAsImage has no meaning here).
        SheafPdfPage page;
        page.placement = PlacementFor(settings);
        page.options = RenderOptionsFor(settings);
        CSheafPdfWriter& writer = pdf_.Writer();
        writer.BeginDocument(name);
        // One bookmark per sheet, at its first page: a second copy adds none.
        std::vector<bool> marked(loaded->document.sheets.size(), false);
        std::int32_t pages = 0;
        for (std::size_t sheetIndex : loaded->sequence) {
            if (progress_->StopRequested()) {
                Stopped(entry, path, name, kPublishToPdfPrinter, pages);
                return;
            }
            const SheafSheet& sheet = loaded->document.sheets[sheetIndex];
            page.paper = PdfPaperFor(PageSetupFor(sheet, settings));
            std::wstring bookmark;
            if (!marked[sheetIndex]) {
                marked[sheetIndex] = true;
                bookmark = L"Sheet " + std::to_wstring(sheetIndex + 1);
            }
            if (!writer.AddPage(sheet, page, bookmark)) {
                BreakPdf(Widen(writer.Error()));
                Fail(entry, path, name, kPublishToPdfPrinter, NotPublished(pdfBroken_));
                return;
            }
            ++pages;
        }
        // Remembered as unprinted until the PDF is complete.
        inPdf_.push_back(Done(entry, path, name, DocumentResult::kPublished, kPublishToPdfPrinter,
                              pages, loaded->copies));
    }

    // A document stopped after `pages` pages: logged, and in the job of
    // what did not print.
    void Stopped(const CBatchPrintProp& entry, const std::wstring& path, const std::wstring& name,
                 const std::wstring& printer, std::int32_t pages) {
        stopped_ = true;
        const std::size_t index = log_.Add({path, DocumentResult::kStopped, printer, pages});
        RememberUnprinted(index, entry, path, name);
    }

    // A document handed on whole (printed or published), with the copies
    // the limit cut; stays among the unprinted until its end is known.
    std::size_t Done(const CBatchPrintProp& entry, const std::wstring& path,
                     const std::wstring& name, DocumentResult result, const std::wstring& printer,
                     std::int32_t pages, std::int32_t copies) {
        DocumentOutcome outcome{path, result, printer, pages};
        if (entry.common.copies > copies) {
            outcome.copiesAsked = entry.common.copies;
            outcome.copiesPrinted = copies;
        }
        const std::size_t index = log_.Add(std::move(outcome));
        RememberUnprinted(index, entry, path, name);
        return index;
    }

    void PrintOne(const CBatchPrintProp& entry, const std::wstring& path,
                  const std::wstring& name) {
        const std::optional<Loaded> loaded = Load(entry, path, name, {});
        if (!loaded) return;
        const SheafDocument& doc = loaded->document;
        const CommonPrintProperties& settings = entry.common;
        std::wstring note;
        const std::optional<std::wstring> printer = PrinterFor(entry, note);
        if (!printer) {
            Fail(entry, path, name, {},
                 note.empty() ? L"there is no printer"
                              : note + L", and there is no default printer");
            return;
        }
        if (!note.empty()) log_.Note(name + L": " + note + L".");

        const std::int32_t copies = loaded->copies;
        const std::vector<std::size_t>& sequence = loaded->sequence;
        std::wstring error;
        std::unique_ptr<IPrintDocument> document = s_.spooler.StartDocument(
            *printer, name, PageSetupFor(doc.sheets[sequence.front()], settings), error);
        if (!document) {
            Fail(entry, path, name, *printer,
                 L"the printer " + *printer + L" cannot start it" +
                     (error.empty() ? L"" : L" (" + error + L")"));
            return;
        }
        const SheafRenderOptions render = RenderOptionsFor(settings);
        const SheafPlacement placement = PlacementFor(settings);
        std::int32_t pages = 0;
        for (std::size_t sheetIndex : sequence) {
            // Stops between pages; the unfinished spool job is dropped.
            if (progress_->StopRequested()) {
                document.reset();
                Stopped(entry, path, name, *printer, pages);
                return;
            }
            const SheafSheet& sheet = doc.sheets[sheetIndex];
            if (!document->StartPage(PageSetupFor(sheet, settings), settings.printAsImage)) {
                document.reset();
                Fail(entry, path, name, *printer,
                     L"the printer " + *printer + L" refused page " + std::to_wstring(pages + 1));
                return;
            }
            const SheafPageTransform transform =
                SheafComputePageTransform(SheafExtentOf(sheet), document->PageArea(), placement);
            SheafRenderSheet(sheet, transform, render, document->Canvas());
            if (!document->EndPage()) {
                document.reset();
                Fail(entry, path, name, *printer,
                     L"the printer " + *printer + L" refused page " + std::to_wstring(pages + 1));
                return;
            }
            ++pages;
        }
        if (!document->Finish()) {
            Fail(entry, path, name, *printer, L"the spooler refused the document on " + *printer);
            return;
        }
        // Remembered as unprinted until the spooler says it printed.
        pending_.push_back(
            {Done(entry, path, name, DocumentResult::kPrinted, *printer, pages, copies),
             std::move(document)});
    }

    // Asks the spooler about the jobs handed on; a job it is done with
    // leaves the list.
    void PollPending() {
        for (auto it = pending_.begin(); it != pending_.end();) {
            DocumentOutcome& o = log_.At(it->outcome);
            switch (it->document->QueryJob()) {
                case SpoolerJobState::kQueued:
                    ++it;
                    continue;
                case SpoolerJobState::kPrinted:
                case SpoolerJobState::kGone:
                    o.result = DocumentResult::kPrinted;
                    break;
                case SpoolerJobState::kFailed:
                    o.result = DocumentResult::kFailed;
                    o.detail = L"the spooler reports that the job failed on " + o.printer;
                    break;
                case SpoolerJobState::kCannotTell:
                    o.result = DocumentResult::kPrintedUnconfirmed;
                    break;
            }
            it = pending_.erase(it);
        }
    }

    PrintJobServices s_;
    const PrintJobOptions& options_;
    CPrintLog& log_;
    IPrintProgress* progress_ = nullptr;
    bool stopped_ = false;
    CJobPdf pdf_;
    std::vector<std::size_t> inPdf_;  // outcomes of the documents in the PDF
    std::wstring pdfBroken_;          // why the PDF cannot be completed
    std::wstring pdfPath_;
    std::vector<PendingJob> pending_;
    std::vector<std::pair<std::size_t, Unprinted>> unprinted_;
};

// The folder a temporary job's PDF and job of what did not print go to,
// when one is set (the module deletes temporary jobs): empty otherwise.
std::wstring FolderForTemporaryJob(IFileSystem& fs, const std::wstring& jobPath,
                                   const PrintJobOptions& options) {
    if (!options.defaultJobFolder.empty() && StartsWithFolder(jobPath, fs.TemporaryFolder()))
        return options.defaultJobFolder;
    return {};
}

// Where the job's PDF may go: beside the job; for a temporary job the job
// folder first, then beside the job, as the job of what did not print.
std::vector<std::wstring> PdfFoldersFor(IFileSystem& fs, const std::wstring& jobPath,
                                        const PrintJobOptions& options) {
    std::vector<std::wstring> folders;
    if (std::wstring folder = FolderForTemporaryJob(fs, jobPath, options); !folder.empty())
        folders.push_back(std::move(folder));
    folders.push_back(FolderOf(jobPath));
    return folders;
}

// The job file's name without its extension: "week" for week.bpj.

// Writes the job of what did not print; the path written, or empty.
std::wstring WriteFailedJob(
    PrintJobServices s, const std::wstring& jobPath, const PrintJobOptions& options,
    const CPrintLog& log,
    const std::vector<std::pair<std::size_t, CJobPrinter::Unprinted>>& unprinted) {
    CJobState state;
    for (const auto& [outcome, u] : unprinted) {
        const DocumentResult result = log.outcomes()[outcome].result;
        if (result != DocumentResult::kFailed && result != DocumentResult::kStopped) continue;
        CBatchPrintProp entry;
        CopyFrom(entry.common, u.entry->common);
        SetString(entry.folder, u.folder.c_str());
        SetString(entry.fileName, u.fileName.c_str());
        // A document of a folder entry keeps the folder's settings, not its
        // page size and count.
        if (IsSheafFile(u.entry->fileName)) {
            SetString(entry.pageSize, u.entry->pageSize);
            entry.sectionCount = u.entry->sectionCount;
        }
        state.jobEntries.Append(entry);
    }
    if (state.jobEntries.Empty()) return {};
    const std::wstring folder = FolderForTemporaryJob(s.fileSystem, jobPath, options);
    CNoMessageBoxes boxes;
    CNoStrings strings;
    const std::wstring caption;
    CJobFile writer(state, s.fileSystem, s.xmlDocuments, boxes, strings, caption);
    // The job folder first for a temporary job, then beside the job. The
    // name is claimed before the job is written to it, so whatever else
    // holds a name, listed or not, is never written over.
    for (const std::wstring& where : {folder, std::wstring()}) {
        const std::wstring path = ClaimFailedJobPath(s.fileSystem, jobPath, where);
        if (!path.empty()) {
            if (writer.SaveJobFile(path, false)) return path;
            s.fileSystem.RemoveFile(path);  // the empty file claimed above
        }
        if (where.empty()) break;
    }
    return {};
}

}  // namespace

std::wstring ClaimFailedJobPath(IFileSystem& fs, const std::wstring& jobPath,
                                const std::wstring& folder) {
    const std::wstring where = folder.empty() ? FolderOf(jobPath) : WithTrailingSeparator(folder);
    const std::wstring stem = where + JobNameOf(jobPath) + L".failed";
    for (int n = 1; n <= kMaxDerivedNameNumber; ++n) {
        const std::wstring candidate = NumberedName(stem, n, kJobFileExtension);
        // Taken or not, a name that cannot be made is passed over: a folder
        // the user may write but not list hides what it holds.
        if (fs.CreateNewFile(candidate)) return candidate;
    }
    return {};
}

PrintJobResult RunPrintJob(const std::wstring& jobPath, PrintJobServices services,
                           IProgressSource& progressSource, const PrintJobOptions& options) {
    PrintJobResult result;
    CPrintLog& log = result.log;
    log.Begin(jobPath, services.clock.LocalTimeText());

    CJobState job;
    CReadOnlyFileSystem readOnly(services.fileSystem);
    CNoMessageBoxes boxes;
    CNoStrings strings;
    const std::wstring caption;
    CJobFile reader(job, readOnly, services.xmlDocuments, boxes, strings, caption);
    const int read = jobPath.empty() ? 0 : reader.LoadJobFile(jobPath);
    const bool readable = read >= 0 && !job.jobFilePath.empty();

    // The log goes beside a job that was read as one, and never over the
    // job itself: a file that is no job, or a job named like its log, gets
    // none.
    const std::wstring logPath = jobPath.empty() ? std::wstring() : LogPathFor(jobPath);
    if (jobPath.empty()) {
        result.noLogReason = L"no job file was named";
    } else if (!readable) {
        result.noLogReason =
            L"the job file could not be read, and " + logPath + L" may be a file of its own";
    } else if (LogPathIsJobPath(logPath, jobPath)) {
        result.noLogReason = L"its path " + logPath + L" is the job file's own";
    } else {
        result.logPath = logPath;
    }

    std::unique_ptr<IPrintProgress> progress = progressSource.Open(
        readable ? CountJobDocuments(job.jobEntries, services.fileSystem, true) : 0, log);
    if (!readable) {
        log.SetJobUnreadable(jobPath.empty() ? L"no job file was named"
                             : PathExists(services.fileSystem, jobPath)
                                 ? L"it is not a batch print job file"
                                 : L"the file does not exist");
        result.exitCode = kPrintExitJobUnreadable;
    } else {
        CJobPrinter printer(services, options, log,
                            PdfFoldersFor(services.fileSystem, jobPath, options),
                            JobNameOf(jobPath));
        printer.PrintEntries(job.jobEntries, *progress);
        printer.FinishPublishing();
        result.pdfPath = printer.pdfPath();
        printer.WaitForConfirmations(*progress);
        result.failedJobPath = WriteFailedJob(services, jobPath, options, log, printer.unprinted());
        log.SetFailedJobPath(result.failedJobPath);
        const bool allPrinted =
            log.Count(DocumentResult::kFailed) == 0 && log.Count(DocumentResult::kMissing) == 0 &&
            log.Count(DocumentResult::kStopped) == 0 && log.CountCopiesCut() == 0;
        result.exitCode = allPrinted ? kPrintExitAllPrinted : kPrintExitSomeFailed;
    }
    log.SetEndTime(services.clock.LocalTimeText());
    // The log is complete before the monitoring ends: the module opens it then.
    if (!result.logPath.empty()) {
        result.logWritten = services.fileSystem.ReplaceFileWith(result.logPath, log.FileBytes());
        if (!result.logWritten) result.noLogReason = result.logPath + L" cannot be written";
    }
    progress->Finish(log.AnyFailed());
    return result;
}

std::wstring UnattendedExitText(const PrintJobResult& result) {
    if (result.logWritten) return {};
    std::wstring text;
    const std::wstring& why = result.log.JobUnreadable();
    if (!why.empty()) text += L"The job cannot be printed: " + why + L".\r\n";
    text += L"No log was written: " + result.noLogReason + L".\r\n";
    if (why.empty()) text += result.log.SummaryLine() + L"\r\n";
    return text;
}
