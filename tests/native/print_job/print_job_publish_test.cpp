// Publishing a job's "Publish to PDF" entries into one PDF over fakes: the
// pages in job order beside the printed entries, every setting as for a
// printer, the name claimed beside the job, and every way the PDF cannot be
// completed: no file is left and no document is reported as published.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "contract/publish_to_pdf.h"
#include "model/print_copies.h"
#include "native/print_job/print_job_fixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

constexpr std::uint32_t kCount = progress_record::kProgressCountOffset;
// Used in both directions: the instance leaves 1 here when it is done, and the stop tests write 1
// here to ask it to stop.
constexpr std::uint32_t kDone = progress_record::kPrintDoneOffset;
constexpr std::uint32_t kFailed = progress_record::kPrintFailedOffset;
// The name expected for the job at kJobPath: same folder and stem, with the extension changed.
constexpr wchar_t kPdf[] = L"C:\\Jobs\\week.pdf";

// A page's size in whole points, as its MediaBox gives it.
struct Size {
    // Whole points, so that a test need not know how many decimals the writer puts out.
    int width;
    int height;
    friend bool operator==(const Size&, const Size&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Size& s) {
        return out << s.width << "x" << s.height;
    }
};
// A point is 1/72 inch, so 210 mm is 210 / 25.4 x 72 = 595.3, rounded to 595, and 297 mm is 841.9,
// rounded to 842. The papers differ in size so that a page in the PDF tells which sheet it came
// from.
constexpr Size kA4{595, 842}, kA4Wide{842, 595}, kA3{842, 1191}, kLetter{612, 792}, kA5{420, 595},
    kTabloid{792, 1224};

// The pages of a PDF in page order: the writer writes each page object as
// it adds the page, so the file's order is the page tree's.
std::vector<Size> PageSizes(const std::string& pdf) {
    std::vector<Size> sizes;
    // Searches the raw bytes of the file, so it finds a page only while page objects are written
    // uncompressed and with exactly this spacing.
    const std::regex box(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    for (std::sregex_iterator it(pdf.begin(), pdf.end(), box), end; it != end; ++it)
        sizes.push_back({static_cast<int>(std::lround(std::stod((*it)[1].str()))),
                         static_cast<int>(std::lround(std::stod((*it)[2].str())))});
    return sizes;
}

// A document whose sheets have the given papers, in millimetres.
std::string SheafOfPapers(const std::vector<std::pair<double, double>>& papers) {
    SheafDocument document;
    for (const auto& [w, h] : papers) {
        SheafSheet sheet;
        sheet.paper = SheafPaper{w, h, kSheafUnitsMillimetres};
        // Each sheet gets a line and a text, so both kinds of item pass through the PDF writer.
        SheafAddItem(sheet, SheafLine{{10, 10}, {w - 10, h - 10}}, {0, 0, 200});
        SheafAddItem(sheet, SheafText{{20, 20}, 5, "Title block"}, {0, 0, 0});
        document.sheets.push_back(sheet);
    }
    // Written by the module's own writer, so the instance reads the document through its normal
    // path and not through a shortcut for tests.
    const SheafWriteResult written = WriteSheafBinary(document);
    EXPECT_TRUE(written.ok) << written.error;
    return {written.bytes.begin(), written.bytes.end()};
}

// A sheet heavy enough that a few of them pass the writer's 64 KB pieces.
std::string HeavySheaf(std::size_t sheets) {
    SheafDocument document;
    for (std::size_t i = 0; i < sheets; ++i) {
        SheafSheet sheet;
        sheet.paper = SheafPaper{210, 297, kSheafUnitsMillimetres};
        // The factors spread the 3000 lines over the sheet, and the remainders keep them inside
        // 210 x 297 mm. The largest product, 2999 x 104729, is about 314 million and fits an int.
        // The colour wraps at 256, so neighbouring lines differ in colour too.
        for (int n = 0; n < 3000; ++n)
            SheafAddItem(sheet,
                         SheafLine{{(n * 7919) % 200 + 0.37, (n * 104729) % 287 + 0.11},
                                   {(n * 31) % 200 + 0.53, (n * 17) % 287 + 0.29}},
                         {static_cast<std::uint8_t>(n), 0, 0});
        document.sheets.push_back(sheet);
    }
    const SheafWriteResult written = WriteSheafBinary(document);
    EXPECT_TRUE(written.ok) << written.error;
    return {written.bytes.begin(), written.bytes.end()};
}

// The files of a folder, by name.
std::vector<std::wstring> FilesIn(FakeFileSystem& fs, const std::wstring& folder) {
    std::vector<std::wstring> names;
    for (const FileEntry& e : fs.FindEntries(folder + L"\\*"))
        if (!e.isDirectory) names.push_back(e.name);
    // Sorted so that the tests do not depend on the order in which the fake lists its files.
    std::sort(names.begin(), names.end());
    return names;
}

// A record progress whose user presses the stop button at the n-th time
// the instance looks for it.
class StopAtCheck : public IProgressSource {
  public:
    // Wraps another source and passes everything on to it. The press is a function given by the
    // test, so the same class can stop a run, look at files in the middle of it or just count.
    StopAtCheck(IProgressSource& inner, int n, std::function<void()> press)
        : inner_(inner), n_(n), press_(std::move(press)) {}
    std::unique_ptr<IPrintProgress> Open(std::int32_t total, CPrintLog& log) override {
        // The progress keeps a reference to this source, so the source must outlive the run.
        return std::make_unique<Progress>(inner_.Open(total, log), *this);
    }
    // Kept here and not in the progress, which belongs to the run, so a test can read the count
    // afterwards.
    int checks = 0;

  private:
    class Progress : public IPrintProgress {
      public:
        Progress(std::unique_ptr<IPrintProgress> inner, StopAtCheck& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        void RaiseCount() override { inner_->RaiseCount(); }
        bool StopRequested() override {
            // The count is raised before it is compared, so the first look is number 1 and n = 0
            // never presses. The press comes before the inner question, so the very look that
            // presses already sees the stop.
            if (++owner_.checks == owner_.n_) owner_.press_();
            return inner_->StopRequested();
        }
        void Finish(bool failed) override { inner_->Finish(failed); }

      private:
        std::unique_ptr<IPrintProgress> inner_;
        StopAtCheck& owner_;
    };
    IProgressSource& inner_;
    int n_;
    std::function<void()> press_;
};

class PublishTest : public PrintJobTest {
  protected:
    CBatchPrintProp& AddPublished(const std::wstring& folder, const std::wstring& fileName) {
        CBatchPrintProp& entry = AddEntry(folder, fileName);
        // The printer's name is what sends an entry to the PDF; no other field marks it. The
        // document's own paper size is used so that page sizes show which sheets were published,
        // in which order.
        SetString(entry.common.printerName, kPublishToPdfPrinter);
        entry.common.useSheafPaperSize = true;
        return entry;
    }
    std::vector<Size> PdfPages(const std::wstring& path = kPdf) {
        const std::optional<std::string> bytes = fs.Contents(path);
        // Not fatal, so a missing PDF is reported here and the empty list then fails the caller's
        // comparison, with no access to missing bytes.
        EXPECT_TRUE(bytes) << "no PDF";
        return bytes ? PageSizes(*bytes) : std::vector<Size>{};
    }
    // The entries of the job of what did not print.
    CJobState FailedJob() {
        CJobState failed;
        const std::wstring caption;
        // Reads into a fresh state through the module's own loader, so the test also shows that
        // the rerun job can be loaded again.
        CJobFile reader(failed, fs, xml, boxes, strings, caption);
        EXPECT_GE(reader.LoadJobFile(L"C:\\Jobs\\week.failed.bpj"), 0);
        return failed;
    }
};

}  // namespace

TEST_F(PublishTest, PublishesInJobOrderAcrossEntriesAndPrintsTheOthersInTheSamePass) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafOfPapers({{210, 297}, {297, 210}}));
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(2));
    fs.AddFile(L"C:\\Plans\\Set\\sheet10.sheaf", SheafOfPapers({{148, 210}}));
    fs.AddFile(L"C:\\Plans\\Set\\sheet2.sheaf", SheafOfPapers({{215.9, 279.4}}));
    fs.AddFile(L"C:\\Plans\\c.sheafx", SheafOfPapers({{297, 420}, {279.4, 431.8}}));
    AddPublished(kDocs, L"a.sheaf");
    AddEntry(kDocs, L"b.sheaf");
    // A folder as one entry: it expands to its two documents, sheet2 before sheet10 by the value
    // of the digits. That is why Letter comes before A5 in the PDF, although sheet10 was added
    // first.
    AddPublished(kDocs, L"Set");
    AddPublished(kDocs, L"c.sheafx");
    WriteJob();
    PublishRecord();

    const PrintJobResult result = Run();

    // Only the entry for a real printer reaches the spooler, even though it stands between
    // published ones.
    EXPECT_THAT(Titles(), ElementsAre(L"b.sheaf"));
    EXPECT_THAT(PdfPages(), ElementsAre(kA4, kA4Wide, kLetter, kA5, kA3, kTabloid));
    EXPECT_EQ(result.pdfPath, kPdf);
    EXPECT_THAT(FilesIn(fs, L"C:\\Jobs"), ElementsAre(L"week.bpj", L"week.log", L"week.pdf"));
    EXPECT_EQ(outputs.created, 2) << "the claim on the name and the file aside";
    // Documents are counted, not entries: four entries, one of them a folder of two, make five.
    EXPECT_EQ(expectedTotal, 5);
    EXPECT_EQ(RecordInt(kCount), 5);
    EXPECT_EQ(RecordByte(kDone), 1);
    EXPECT_EQ(RecordInt(kFailed), 0);
    EXPECT_EQ(result.exitCode, kPrintExitAllPrinted);
    EXPECT_TRUE(result.failedJobPath.empty());
    const std::wstring log = LogText();
    // The pages of the published documents are 2 + 1 + 1 + 2 = 6; the two sheets of b went to the
    // printer. In the numbered lines b still has its place, 2.
    EXPECT_THAT(log, HasSubstr(L"Published into C:\\Jobs\\week.pdf: 4 documents, 6 pages.\r\n"));
    EXPECT_THAT(log, HasSubstr(L"1. C:\\Plans\\a.sheaf - published into the PDF, 2 pages\r\n"));
    EXPECT_THAT(log, HasSubstr(L"2. C:\\Plans\\b.sheaf - printed, not confirmed"));
    EXPECT_THAT(log,
                HasSubstr(L"3. C:\\Plans\\Set\\sheet2.sheaf - published into the PDF, 1 page"));
    EXPECT_THAT(log, HasSubstr(L"5. C:\\Plans\\c.sheafx - published into the PDF, 2 pages"));
    EXPECT_THAT(log, HasSubstr(L"Summary: 5 documents, 1 printed (1 not confirmed by the spooler), "
                               L"4 published, 0 failed, 0 missing, 0 skipped."));
}

// The sheets of one document: A4, A3 and Letter, one each.
struct SequenceCase {
    const char* name;
    // The cases use 2 together with a range text and 0 for all sheets.
    std::int32_t pageRange;
    const wchar_t* rangeText;
    std::int32_t copies;
    bool collate;
    bool reverse;
    std::vector<Size> pages;
    // Without this, googletest would print the bytes of the struct when a case fails.
    friend void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }
};

class PublishSequenceTest : public PublishTest,
                            public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(PublishSequenceTest, PagesComeAsTheyWouldFromAPrinter) {
    const SequenceCase& c = GetParam();
    fs.AddFile(L"C:\\Plans\\set.sheaf", SheafOfPapers({{210, 297}, {297, 420}, {215.9, 279.4}}));
    CBatchPrintProp& entry = AddPublished(kDocs, L"set.sheaf");
    // The settings go into the stored entry before the job is written, so they pass through the
    // job file like those of a real job.
    entry.common.pageRange = c.pageRange;
    SetString(entry.common.printRangeStr, c.rangeText);
    entry.common.copies = c.copies;
    entry.common.collate = c.collate;
    entry.common.reverseOrder = c.reverse;
    WriteJob();

    const PrintJobResult result = Run();

    // For "RangeCollated" the range 2-3 leaves A3 and Letter, and two collated copies give A3,
    // Letter, A3, Letter. "Reversed" takes sheets 1 and 3 and starts with the last: Letter, A4.
    EXPECT_THAT(PdfPages(), ElementsAreArray(c.pages));
    EXPECT_EQ(result.exitCode, kPrintExitAllPrinted);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PublishSequenceTest,
    ::testing::Values(
        SequenceCase{"All", 0, L"", 1, false, false, {kA4, kA3, kLetter}},
        SequenceCase{"RangeCollated", 2, L"2-3", 2, true, false, {kA3, kLetter, kA3, kLetter}},
        SequenceCase{"Uncollated", 0, L"", 2, false, false, {kA4, kA4, kA3, kA3, kLetter, kLetter}},
        SequenceCase{"Reversed", 2, L"1,3", 1, false, true, {kLetter, kA4}},
        SequenceCase{
            "ReversedCollated", 0, L"", 2, true, true, {kLetter, kA3, kA4, kLetter, kA3, kA4}}),
    [](const auto& info) { return std::string(info.param.name); });

// The paper of a page without the document's own paper size: the entry's.
struct PaperCase {
    const char* name;
    std::int16_t paperId;
    const wchar_t* paperName;
    std::int32_t width, height;  // tenths of a millimetre
    // In the cases 1 asks for portrait, 2 for landscape, and 0 leaves the choice to the shape of
    // the sheet.
    std::int32_t orientation;
    double sheetWidth, sheetHeight;  // millimetres
    Size page;
    friend void PrintTo(const PaperCase& c, std::ostream* out) { *out << c.name; }
};

class PublishPaperTest : public PublishTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PublishPaperTest, TheEntrysPaperInTheOrientationAskedOrTheOneThatSuits) {
    const PaperCase& c = GetParam();
    fs.AddFile(L"C:\\Plans\\one.sheaf", SheafOfPapers({{c.sheetWidth, c.sheetHeight}}));
    CBatchPrintProp& entry = AddPublished(kDocs, L"one.sheaf");
    // Undoes what AddPublished set; otherwise the sheet's own size would win and the entry's paper
    // would never be looked at.
    entry.common.useSheafPaperSize = false;
    entry.common.paperSize = c.paperId;
    SetString(entry.common.paperName, c.paperName);
    entry.common.paperSizeWidth = c.width;
    entry.common.paperSizeHeight = c.height;
    entry.common.orientation = c.orientation;
    WriteJob();

    Run();

    // The cases fix the order of the sources: the identifier, then the name, then the size, then
    // A4. "IdBeforeNameAndSize" has all three in conflict and gives A4 from the 9. With an unknown
    // name the size 2794 x 4318 decides: 2794 / 254 x 72 = 792 and 4318 / 254 x 72 = 1224, which
    // is Tabloid. An unknown identifier with no name or size ends at A4.
    EXPECT_THAT(PdfPages(), ElementsAre(c.page));
}

INSTANTIATE_TEST_SUITE_P(
    Papers, PublishPaperTest,
    ::testing::Values(PaperCase{"IdBeforeNameAndSize", 9, L"Tabloid", 2794, 4318, 1, 210, 297, kA4},
                      PaperCase{"NameBeforeSize", 0, L"A3", 2794, 4318, 1, 210, 297, kA3},
                      PaperCase{"SizeOfAPaperNotInTheTable", 0, L"Roll 36 in", 2794, 4318, 1, 210,
                                297, kTabloid},
                      PaperCase{"IdOnly", 8, L"", 0, 0, 1, 210, 297, kA3},
                      PaperCase{"NameOnly", 0, L"letter", 0, 0, 1, 210, 297, kLetter},
                      PaperCase{"UnknownIsA4", 0, L"Roll 36 in", 0, 0, 1, 210, 297, kA4},
                      PaperCase{"UnknownIdIsA4", 257, L"", 0, 0, 1, 210, 297, kA4},
                      PaperCase{"LandscapeAsked", 9, L"", 0, 0, 2, 210, 297, kA4Wide},
                      PaperCase{"NotSetSuitsAWideSheet", 9, L"", 0, 0, 0, 420, 297, kA4Wide},
                      PaperCase{"NotSetSuitsATallSheet", 9, L"", 0, 0, 0, 297, 420, kA4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishTest, ClaimsTheNextNameAndLeavesEveryFileThatIsThereAlone) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    fs.AddFile(kPdf, "the user's own PDF");
    // Occupies the name that the file aside would take for "week (2).pdf", the PDF the first run
    // is about to claim. The run must neither overwrite it nor give up the PDF's name.
    fs.AddFile(L"C:\\Jobs\\~week (2).pdf.publishing", "left by someone");
    AddPublished(kDocs, L"a.sheaf");
    WriteJob();

    const PrintJobResult first = Run();
    // The first run's PDF is there by now, so week.pdf and week (2).pdf are both taken and this
    // run moves on to 3.
    const PrintJobResult second = Run();

    EXPECT_EQ(first.pdfPath, L"C:\\Jobs\\week (2).pdf");
    EXPECT_EQ(second.pdfPath, L"C:\\Jobs\\week (3).pdf");
    EXPECT_EQ(fs.Contents(kPdf), "the user's own PDF");
    EXPECT_EQ(fs.Contents(L"C:\\Jobs\\~week (2).pdf.publishing"), "left by someone");
    EXPECT_THAT(PdfPages(first.pdfPath), ElementsAre(kA4));
    EXPECT_THAT(PdfPages(second.pdfPath), ElementsAre(kA4));
    // The list is complete, so it also shows that neither run left a file aside of its own. "~"
    // sorts after the letters, hence the last place.
    EXPECT_THAT(FilesIn(fs, L"C:\\Jobs"),
                ElementsAre(L"week (2).pdf", L"week (3).pdf", L"week.bpj", L"week.log", L"week.pdf",
                            L"~week (2).pdf.publishing"));
    EXPECT_THAT(LogText(),
                HasSubstr(L"Published into C:\\Jobs\\week (3).pdf: 1 document, 1 page."));
}

TEST_F(PublishTest, ATemporaryJobPublishesIntoTheJobFolder) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    fs.AddFolder(L"C:\\Users\\me\\Jobs");
    // Given with a backslash at the end; the path expected below has just one between folder and
    // name.
    options.defaultJobFolder = L"C:\\Users\\me\\Jobs\\";
    AddPublished(kDocs, L"a.sheaf");
    WriteJob(L"C:\\Temp\\BPJ1234.bpj");

    const PrintJobResult result = Run(L"C:\\Temp\\BPJ1234.bpj");

    EXPECT_EQ(result.pdfPath, L"C:\\Users\\me\\Jobs\\BPJ1234.pdf");
    EXPECT_THAT(PdfPages(result.pdfPath), ElementsAre(kA4));
    // The PDF must not stay in the temporary folder, where the job itself lies.
    EXPECT_FALSE(fs.Exists(L"C:\\Temp\\BPJ1234.pdf"));
}

TEST_F(PublishTest, ATemporaryJobWhoseJobFolderIsGonePublishesBesideIt) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    // This folder is never added to the file system, so the choice falls back to the folder of the
    // job.
    options.defaultJobFolder = L"C:\\Users\\me\\Gone\\";
    AddPublished(kDocs, L"a.sheaf");
    WriteJob(L"C:\\Temp\\BPJ1234.bpj");

    const PrintJobResult result = Run(L"C:\\Temp\\BPJ1234.bpj");

    EXPECT_EQ(result.pdfPath, L"C:\\Temp\\BPJ1234.pdf");
    EXPECT_THAT(PdfPages(result.pdfPath), ElementsAre(kA4));
}

TEST_F(PublishTest, NoFolderToClaimANameInFailsTheDocumentsAndSaysWhere) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    AddPublished(kDocs, L"a.sheaf");
    WriteJob();
    fs.FailWritesTo(kPdf);
    // With week.pdf above, these are 99 names, up to "week (99).pdf". With every one refused the
    // run must give up and not go on counting.
    for (int n = 2; n <= 99; ++n)
        fs.FailWritesTo(L"C:\\Jobs\\week (" + std::to_wstring(n) + L").pdf");

    const PrintJobResult result = Run();

    EXPECT_TRUE(result.pdfPath.empty());
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    EXPECT_THAT(LogText(),
                HasSubstr(L"1. C:\\Plans\\a.sheaf - failed: not published, the PDF could "
                          L"not be completed (no name for the PDF could be made in "
                          L"C:\\Jobs\\)"));
    // Nothing was claimed, so no file aside was begun either.
    EXPECT_EQ(outputs.created, 0);
}

TEST_F(PublishTest, ADocumentThatCannotBePublishedIsLoggedAndTheRestGoOn) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafOfPapers({{210, 297}}));
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "not a sheaf document");
    fs.AddFile(L"C:\\Plans\\few.sheaf", SheafOfPapers({{210, 297}}));
    fs.AddFile(L"C:\\Plans\\c.sheaf", SheafOfPapers({{297, 420}}));
    AddPublished(kDocs, L"a.sheaf");
    AddPublished(kDocs, L"bad.sheaf");
    AddPublished(kDocs, L"gone.sheaf");
    CBatchPrintProp& few = AddPublished(kDocs, L"few.sheaf");
    // The document has one sheet, so the range 5-6 selects nothing. That is a failure of the
    // document and not an empty success.
    few.common.pageRange = 2;
    SetString(few.common.printRangeStr, L"5-6");
    AddPublished(kDocs, L"c.sheaf");
    WriteJob();
    PublishRecord();

    const PrintJobResult result = Run();

    // The pages of a and c follow each other directly; the three documents between them leave no
    // blank page.
    EXPECT_THAT(PdfPages(), ElementsAre(kA4, kA3));
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    // Five entries, but the missing document is not counted: a, bad, few and c make 4.
    EXPECT_EQ(RecordInt(kCount), 4);
    // A flag, not a number: two documents failed and it is still 1.
    EXPECT_EQ(RecordInt(kFailed), 1);
    const std::wstring log = LogText();
    EXPECT_THAT(log, HasSubstr(L"2. C:\\Plans\\bad.sheaf - failed: the document is damaged"));
    EXPECT_THAT(log, HasSubstr(L"3. C:\\Plans\\gone.sheaf - skipped: the document is missing"));
    EXPECT_THAT(log, HasSubstr(L"4. C:\\Plans\\few.sheaf - failed: the page range \"5-6\""));
    EXPECT_THAT(log, HasSubstr(L"Published into C:\\Jobs\\week.pdf: 2 documents, 2 pages."));
    CJobState failed = FailedJob();
    // The two that failed go into the rerun job; the missing one does not. They keep the PDF
    // printer, so a rerun publishes them again.
    ASSERT_EQ(failed.jobEntries.Size(), 2u);
    EXPECT_STREQ(failed.jobEntries.At(0).fileName, L"bad.sheaf");
    EXPECT_STREQ(failed.jobEntries.At(1).common.printerName, kPublishToPdfPrinter);
}

TEST_F(PublishTest, NoPageToPublishLeavesNoPdfAndNoClaim) {
    fs.AddFile(L"C:\\Plans\\bad.sheaf", "not a sheaf document");
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(1));
    AddPublished(kDocs, L"bad.sheaf");
    AddEntry(kDocs, L"b.sheaf");
    WriteJob();

    const PrintJobResult result = Run();

    EXPECT_TRUE(result.pdfPath.empty());
    // The name is claimed only when there is a page to write, so a job without one creates no file
    // at all.
    EXPECT_EQ(outputs.created, 0);
    EXPECT_THAT(FilesIn(fs, L"C:\\Jobs"),
                ElementsAre(L"week.bpj", L"week.failed.bpj", L"week.log"));
    // The entry for a printer is printed although nothing could be published.
    EXPECT_THAT(Titles(), ElementsAre(L"b.sheaf"));
    EXPECT_THAT(LogText(), Not(HasSubstr(L"Published into")));
}

// Each way the PDF cannot be completed.
struct BreakCase {
    const char* name;
    // Empty means that the disk takes everything.
    std::optional<std::size_t> writeLimit;  // bytes the disk takes
    // The PDF is written completely, but the last step, the move onto its final name, is refused.
    bool failMove;
    bool heavy;             // documents large enough to be written mid-way
    const wchar_t* reason;  // in every published document's line
    friend void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }
};

class PublishBreakTest : public PublishTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(PublishBreakTest, LeavesNoFileAndPublishesNothingAndPutsEveryDocumentInTheRerunJob) {
    const BreakCase& c = GetParam();
    // The heavy document passes the writer's first piece while pages are still being added; the
    // light one stays below it, so its bytes go out only at the end.
    const std::string document = c.heavy ? HeavySheaf(3) : SheafBytes(2);
    fs.AddFile(L"C:\\Plans\\a.sheaf", document);
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(1));
    fs.AddFile(L"C:\\Plans\\c.sheaf", document);
    // Two copies, to see below that the rerun job keeps the entry's settings and not only its file
    // name.
    AddPublished(kDocs, L"a.sheaf").common.copies = 2;
    AddEntry(kDocs, L"b.sheaf");
    AddPublished(kDocs, L"c.sheaf");
    WriteJob();
    PublishRecord();
    outputs.failWritesAfterBytes = c.writeLimit;
    outputs.failMove = c.failMove;

    const PrintJobResult result = Run();

    EXPECT_TRUE(result.pdfPath.empty());
    // The complete list of the folder: neither the claimed name nor the file aside may remain.
    EXPECT_THAT(FilesIn(fs, L"C:\\Jobs"),
                ElementsAre(L"week.bpj", L"week.failed.bpj", L"week.log"));
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    // Documents that could not be published still count as dealt with, or the progress would never
    // reach its total.
    EXPECT_EQ(RecordInt(kCount), 3);
    EXPECT_EQ(RecordInt(kFailed), 1);
    // The printed entry between the two published ones is untouched by the failure of the PDF and
    // is not in the rerun job either.
    EXPECT_THAT(Titles(), ElementsAre(L"b.sheaf"));
    const std::wstring log = LogText();
    const std::wstring notPublished =
        std::wstring(L" - failed: not published, the PDF could not be completed (") + c.reason;
    EXPECT_THAT(log, HasSubstr(L"1. C:\\Plans\\a.sheaf" + notPublished));
    EXPECT_THAT(log, HasSubstr(L"2. C:\\Plans\\b.sheaf - printed"));
    EXPECT_THAT(log, HasSubstr(L"3. C:\\Plans\\c.sheaf" + notPublished));
    EXPECT_THAT(log, HasSubstr(L"1 printed (1 not confirmed by the spooler), 2 failed"));
    // Both spellings are ruled out: the small letter stands in a document's own line, the capital
    // in the line about the whole PDF.
    EXPECT_THAT(log, Not(HasSubstr(L"published into")));
    EXPECT_THAT(log, Not(HasSubstr(L"Published into")));
    CJobState failed = FailedJob();
    ASSERT_EQ(failed.jobEntries.Size(), 2u);
    EXPECT_STREQ(failed.jobEntries.At(0).fileName, L"a.sheaf");
    // The rerun job holds the entry as it was asked for, in the order of the first job.
    EXPECT_EQ(failed.jobEntries.At(0).common.copies, 2);
    EXPECT_STREQ(failed.jobEntries.At(0).common.printerName, kPublishToPdfPrinter);
    EXPECT_STREQ(failed.jobEntries.At(1).fileName, L"c.sheaf");
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PublishBreakTest,
    ::testing::Values(
        BreakCase{"WriteFailsAtTheEnd", 100, false, false, L"the PDF file could not be written"},
        BreakCase{"WriteFailsMidWay", 70000, false, true, L"the PDF file could not be written"},
        BreakCase{"MoveFails", std::nullopt, true, false,
                  L"the PDF could not be moved onto C:\\Jobs\\week.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishTest, AWriteThatFailedMidWayFailsTheLaterDocumentsWithoutRenderingThem) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", HeavySheaf(3));
    fs.AddFile(L"C:\\Plans\\later.sheaf", SheafBytes(1));
    AddPublished(kDocs, L"a.sheaf");
    AddPublished(kDocs, L"later.sheaf");
    WriteJob();
    // Just past one piece of 64 x 1024 = 65536 bytes, so the first piece is taken and a later one
    // fails while pages are still being drawn.
    outputs.failWritesAfterBytes = 70000;
    // With n = 0 nothing is ever pressed; the wrapper only counts the looks. A run without a
    // failure would make 4 for the first document and 2 for the second, 6 in all.
    StopAtCheck looks(recordSource, 0, [] {});
    source = &looks;

    Run();

    // The later document was read (one look) but none of its pages drawn
    // (a look each, before each page): the write failed while the first
    // was drawn.
    EXPECT_LT(looks.checks, (1 + 3) + (1 + 1));

    const std::wstring log = LogText();
    EXPECT_THAT(log, HasSubstr(L"1. C:\\Plans\\a.sheaf - failed: not published"));
    // The later document carries the reason of the broken PDF, although nothing is wrong with the
    // document itself.
    EXPECT_THAT(log, HasSubstr(L"2. C:\\Plans\\later.sheaf - failed: not published, the PDF "
                               L"could not be completed (the PDF file could not be written)"));
    EXPECT_EQ(outputs.created, 2) << "the claim on the name and the file aside";
    EXPECT_THAT(FilesIn(fs, L"C:\\Jobs"),
                ElementsAre(L"week.bpj", L"week.failed.bpj", L"week.log"));
}

TEST_F(PublishTest, WithoutAWayToWriteFilesEveryPublishedDocumentFails) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    AddPublished(kDocs, L"a.sheaf");
    WriteJob();
    // The output files are left out here, and RunPrintJob is called directly because Run in the
    // fixture passes them each time.
    PrintJobServices services{fs, xml, spooler, order, clock};

    const PrintJobResult result = RunPrintJob(kJobPath, services, recordSource, options);

    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    EXPECT_THAT(LogText(), HasSubstr(L"1. C:\\Plans\\a.sheaf - failed: not published"));
    // Without them the run must fail the document in the log and not create the PDF by some other
    // way.
    EXPECT_FALSE(fs.Exists(kPdf));
}

// Where the stop button is pressed: at the n-th look for it.
struct StopCase {
    const char* name;
    // The three documents have two sheets each, so each takes 3 looks and the job 9. Look 3 comes
    // before the second page of a, 4 before b is read and 9 before the very last page.
    int check;
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

class PublishStopTest : public PublishTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PublishStopTest, AStopLeavesNoPdfAndNothingPublished) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(2));
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(2));
    fs.AddFile(L"C:\\Plans\\c.sheaf", SheafBytes(2));
    AddPublished(kDocs, L"a.sheaf");
    AddPublished(kDocs, L"b.sheaf");
    AddPublished(kDocs, L"c.sheaf");
    WriteJob();
    // Must come before the run, because the press writes into the record's memory.
    PublishRecord();
    // Plays the part of the module's process: the stop button sets the same byte that the instance
    // sets at its end.
    StopAtCheck stop(recordSource, GetParam().check, [this] { SetRecordByte(kDone, 1); });
    source = &stop;

    const PrintJobResult result = Run();

    // Also when eight of the nine looks went well: a stopped job leaves no partial PDF, so
    // documents already drawn count as not published.
    EXPECT_TRUE(result.pdfPath.empty());
    EXPECT_THAT(FilesIn(fs, L"C:\\Jobs"),
                ElementsAre(L"week.bpj", L"week.failed.bpj", L"week.log"));
    // A stop is logged apart from a failure, but it has the exit code of one, and all three
    // documents go into the rerun job.
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    const std::wstring log = LogText();
    for (const wchar_t* line : {L"1. C:\\Plans\\a.sheaf - not published: stopped",
                                L"2. C:\\Plans\\b.sheaf - not published: stopped",
                                L"3. C:\\Plans\\c.sheaf - not published: stopped"})
        EXPECT_THAT(log, HasSubstr(line));
    EXPECT_THAT(log, HasSubstr(L"3 not printed (stopped)"));
    EXPECT_EQ(FailedJob().jobEntries.Size(), 3u);
}

// Each document looks once before it is read and once before every page:
// a, a1, a2, b, b1, ...
INSTANTIATE_TEST_SUITE_P(Stops, PublishStopTest,
                         ::testing::Values(StopCase{"BetweenPagesOfTheFirst", 3},
                                           StopCase{"BeforeTheSecond", 4},
                                           StopCase{"OnTheLastPage", 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishTest, CentredInThePrinterMarginsIsCentredOnThePaper) {
    // Drawn at half size, so the alignment moves the sheet on the page.
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafOfPapers({{210, 297}}));
    CBatchPrintProp& entry = AddPublished(kDocs, L"a.sheaf");
    entry.common.fitToPaper = false;
    // Half size on paper of the same size leaves room around the drawing; fitted to the page, the
    // alignments could not be told apart.
    entry.common.printToScale = 50;
    // Changes only the alignment, writes the job again and runs it. Each run claims a new name
    // because the earlier PDFs stay, so the path is taken from the result and not from kPdf.
    const auto publishedWith = [&](std::int32_t alignment) {
        job.jobEntries.At(0).common.printAlignment = alignment;
        WriteJob();
        return fs.Contents(Run().pdfPath).value_or("none");
    };

    const std::string onPaper = publishedWith(kSheafAlignCentreOnPaper);
    const std::string inMargins = publishedWith(kSheafAlignCentreInMargins);
    const std::string upperLeft = publishedWith(kSheafAlignUpperLeft);

    // Whole files are compared, so this holds only while nothing in the PDF depends on its name or
    // on the run. Should all three runs give "none", the next line fails.
    EXPECT_EQ(inMargins, onPaper);
    EXPECT_NE(upperLeft, onPaper);
}

TEST_F(PublishTest, CopiesAreCutAtThePrintersLimitAndTheLogSaysSo) {
    fs.AddFile(L"C:\\Plans\\a.sheaf", SheafBytes(1));
    // One more than the limit: 1000 are asked and 999 are made.
    AddPublished(kDocs, L"a.sheaf").common.copies = kMaxPrintCopies + 1;
    WriteJob();

    const PrintJobResult result = Run();

    EXPECT_EQ(PdfPages().size(), static_cast<std::size_t>(kMaxPrintCopies));
    // The PDF is there and complete as far as it goes, but a shortened document must not pass as a
    // full success.
    EXPECT_EQ(result.exitCode, kPrintExitSomeFailed);
    EXPECT_THAT(LogText(), HasSubstr(L"1. C:\\Plans\\a.sheaf - published into the PDF, 999 pages; "
                                     L"only 999 of the 1000 copies asked were published"));
}

TEST_F(PublishTest, AJobPastTheWritersPageLimitPublishesNothing) {
    // 101 sheets in 999 copies: more pages than one PDF holds.
    fs.AddFile(L"C:\\Plans\\catalogue.sheaf", SheafBytes(101));
    fs.AddFile(L"C:\\Plans\\b.sheaf", SheafBytes(1));
    AddPublished(kDocs, L"b.sheaf");
    // 101 x 999 = 100899 pages, and with the one page of b 100900, past the limit of 100000.
    AddPublished(kDocs, L"catalogue.sheaf").common.copies = kMaxPrintCopies;
    WriteJob();

    const PrintJobResult result = Run();

    EXPECT_TRUE(result.pdfPath.empty());
    EXPECT_THAT(FilesIn(fs, L"C:\\Jobs"),
                ElementsAre(L"week.bpj", L"week.failed.bpj", L"week.log"));
    const std::wstring reason =
        L"failed: not published, the PDF could not be completed (the PDF file would have more "
        L"than 100000 pages)";
    // b comes first and would fit, but both share one PDF, so it fails with the same reason.
    EXPECT_THAT(LogText(), HasSubstr(L"1. C:\\Plans\\b.sheaf - " + reason));
    EXPECT_THAT(LogText(), HasSubstr(L"2. C:\\Plans\\catalogue.sheaf - " + reason));
}

TEST_F(PublishTest, ThePdfIsStreamedToTheFileAsideNotHeldUntilTheEnd) {
    const std::string heavy = HeavySheaf(3);
    for (const wchar_t* name : {L"a.sheaf", L"b.sheaf", L"c.sheaf"}) {
        fs.AddFile(std::wstring(kDocs) + L"\\" + name, heavy);
        AddPublished(kDocs, name);
    }
    WriteJob();
    // Looked at as the third document is read: two are drawn by then.
    std::size_t asideBytes = 0;
    // Each document takes 1 + 3 looks, so look 9 is the one before the third is read. The function
    // only measures the file aside and requests no stop.
    StopAtCheck look(recordSource, 4 + 4 + 1, [&] {
        asideBytes = fs.Contents(L"C:\\Jobs\\~week.pdf.publishing").value_or("").size();
    });
    // Points to a local object, which lives until after the run below.
    source = &look;

    const PrintJobResult result = Run();

    const std::size_t pdfBytes = fs.Contents(kPdf).value_or("").size();
    EXPECT_EQ(result.exitCode, kPrintExitAllPrinted);
    // At least one full piece had reached the file by then; a writer that held everything back
    // would leave it at 0.
    EXPECT_GE(asideBytes, 64u * 1024u);
    // The third document and the end of the PDF were still to come, so the finished file must be
    // larger.
    EXPECT_GT(pdfBytes, asideBytes);
}
