// A published job's PDF through the machine's tools: qpdf finds no fault,
// pdfinfo gives every page on its sheet's paper and the job's information,
// qpdf reads one bookmark per document with one per sheet under it (a
// second copy adds none), and pdftotext finds the sheets' texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "contract/product_name.h"
#include "contract/publish_to_pdf.h"
#include "native/pdf/pdf_tools.h"
#include "native/print_job/print_job_fixture.h"
#include "platform/utf8.h"

using namespace pdf_tools;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Builds a document with one sheet per width and height pair in millimetres, each holding a
// diagonal line and the same text, and returns its file bytes. EXPECT_TRUE does not return, so
// after a failed write the test is marked failed but still gets whatever bytes there are.
std::string SheafOfPapers(const std::vector<std::pair<double, double>>& papers,
                          const std::string& text) {
    SheafDocument document;
    for (const auto& [w, h] : papers) {
        SheafSheet sheet;
        sheet.paper = SheafPaper{w, h, kSheafUnitsMillimetres};
        SheafAddItem(sheet, SheafLine{{10, 10}, {w - 10, h - 10}}, {0, 0, 200});
        SheafAddItem(sheet, SheafText{{20, 20}, 5, text}, {0, 0, 0});
        document.sheets.push_back(sheet);
    }
    const SheafWriteResult written = WriteSheafBinary(document);
    EXPECT_TRUE(written.ok) << written.error;
    return {written.bytes.begin(), written.bytes.end()};
}

// Each test prints the whole job afresh in SetUp. The print runs on the fake file system, which
// the external tools cannot open, so the finished PDF is then saved to a real scratch folder. A
// failed ASSERT in SetUp keeps the test body from running on a missing PDF.
class PublishToolsTest : public PrintJobTest {
  protected:
    void SetUp() override {
        PrintJobTest::SetUp();
        ASSERT_FALSE(scratch_.Path().empty());
        fs.AddFile(L"C:\\Plans\\plan.sheaf",
                   SheafOfPapers({{210, 297}, {420, 297}}, "Ground floor"));
        fs.AddFile(L"C:\\Plans\\notes.sheaf", SheafOfPapers({{215.9, 279.4}}, "Door schedule"));
        for (const wchar_t* name : {L"plan.sheaf", L"notes.sheaf"}) {
            CBatchPrintProp& entry = AddEntry(kDocs, name);
            SetString(entry.common.printerName, kPublishToPdfPrinter);
            entry.common.useSheafPaperSize = true;
        }
        // Two collated copies of the two-sheet plan fill pages 1 to 4 in the order sheet 1, 2, 1,
        // 2; the notes follow as page 5. The tests below count on this order.
        job.jobEntries.At(0).common.copies = 2;
        job.jobEntries.At(0).common.collate = true;
        WriteJob();
        const PrintJobResult result = Run();
        ASSERT_EQ(result.exitCode, kPrintExitAllPrinted);
        const std::optional<std::string> bytes = fs.Contents(L"C:\\Jobs\\week.pdf");
        ASSERT_TRUE(bytes);
        ASSERT_TRUE(SaveFile(Pdf(), *bytes));
    }
    fs::path Pdf() const { return scratch_.Path() / "week.pdf"; }

    ScratchFolder scratch_;
};

}  // namespace

TEST_F(PublishToolsTest, QpdfFindsNoFault) {
    const CommandResult r = RunTool("qpdf --check " + Quoted(Pdf()));
    // qpdf also exits with a nonzero status for warnings alone, so 0 rules those out too.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("No syntax or stream encoding errors found"));
}

TEST_F(PublishToolsTest, EveryPageIsOnItsSheetsPaperAndTheJobNamesTheFile) {
    // Without a page range pdfinfo prints a single page size; with -f and -l it prints one line
    // per page.
    const CommandResult r = RunTool("pdfinfo -f 1 -l 5 " + Quoted(Pdf()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Field(r.output, "Pages"), "5");
    std::vector<std::string> sizes;
    for (int page = 1; page <= 5; ++page) {
        const std::string size = Field(r.output, "Page +" + std::to_string(page) + " size");
        // Cuts off the unit and any paper name pdfinfo puts after it, such as "(A4)".
        sizes.push_back(size.substr(0, size.find(" pts")));
    }
    // Points are millimetres / 25.4 * 72, shown to six significant digits: 210 gives 595.276, 420
    // gives 1190.55 and 215.9 gives 612.
    EXPECT_THAT(sizes, ElementsAre("595.276 x 841.89", "1190.55 x 841.89", "595.276 x 841.89",
                                   "1190.55 x 841.89", "612 x 792"));
    EXPECT_EQ(Field(r.output, "Title"), "week");
    std::string creator;
    for (const wchar_t* c = kProductName; *c != 0; ++c) AppendUtf8(creator, *c);
    EXPECT_EQ(Field(r.output, "Creator"), creator);
    EXPECT_EQ(Field(r.output, "Producer"), "SheafBatchPrint");
}

TEST_F(PublishToolsTest, OneBookmarkPerDocumentAndOnePerSheetNotPerCopy) {
    const CommandResult r = RunTool("qpdf --json=2 --json-key=outlines " + Quoted(Pdf()));
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> titles;
    const std::regex title(R"re("title": "([^"]*)")re");
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), title), end; it != end; ++it)
        titles.push_back((*it)[1].str());
    // qpdf lists an item's kids before its title, and its page before its
    // kids.
    EXPECT_THAT(titles, ElementsAre("Sheet 1", "Sheet 2", "plan.sheaf", "Sheet 1", "notes.sheaf"));
    std::vector<int> pages;
    const std::regex page(R"re("destpageposfrom1": ([0-9]+))re");
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), page), end; it != end; ++it)
        pages.push_back(std::stoi((*it)[1].str()));
    // Listed parent first: plan.sheaf on 1 with its sheets on 1 and 2, then notes.sheaf and its
    // sheet on 5. Pages 3 and 4, the second copy, are no bookmark's target.
    EXPECT_THAT(pages, ElementsAre(1, 1, 2, 5, 5));
}

TEST_F(PublishToolsTest, TheSheetsTextsAreText) {
    // The closing "-" sends the text to standard output, not to a file beside the PDF.
    const CommandResult r = RunTool("pdftotext -enc UTF-8 " + Quoted(Pdf()) + " -");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("Ground floor"));
    EXPECT_THAT(r.output, HasSubstr("Door schedule"));
}
