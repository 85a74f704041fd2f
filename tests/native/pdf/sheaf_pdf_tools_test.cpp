// The PDF writer's files through real readers: qpdf finds no fault, pdfinfo
// gives every page on its own paper, the title and the creator, pdftotext
// finds the texts, qpdf reads the outline, and pdftoppm draws each page as
// the renderer draws the sheet into a raster of its own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "native/pdf/pdf_tools.h"
#include "native/pdf/raster_canvas.h"
#include "pdf/sheaf_pdf_canvas.h"
#include "pdf/sheaf_pdf_writer.h"
#include "sheaf_samples/sheaf_samples.h"

namespace {

using namespace pdf_tools;

// Each byte becomes one wide character of its own, which is right for ASCII alone: a UTF-8 letter
// of two bytes would come out as two characters.
std::wstring Wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// The job: every sample in order, each sheet on the paper the document
// gives it (A4 for a sheet without), then a document whose name no
// single-byte encoding holds.
struct Job {
    // The pointers own nothing. Those to samples lead into the vector below, so it must not grow
    // once its addresses are taken.
    std::vector<std::pair<std::wstring, const SheafDocument*>> documents;
    std::vector<SheafSample> samples;
    SheafDocument foreign;
};

const wchar_t kForeignName[] =
    L"Plan \u03a9\u03bc\u03ad\u03b3\u03b1 \u6771\u4eac \u0141\u00f3d\u017a";
const wchar_t kJobTitle[] = L"Tower \u2013 issue \u00bb\u6771\u4eac\u00ab";

Job MakeJob() {
    Job job;
    job.samples = SheafMakeSamples();
    // The loop takes references because the address of s.document is kept; with a copy, the
    // pointer would dangle after each round.
    for (const SheafSample& s : job.samples)
        job.documents.emplace_back(Wide(s.fileName), &s.document);
    SheafSheet sheet;
    // Letter paper given in inches: 8.5 x 72 = 612 and 11 x 72 = 792 points, the last row of the
    // page size test.
    sheet.paper = SheafPaper{8.5, 11, kSheafUnitsInches};
    // The literal is cut after \x9F and \xB3 because a hex escape takes every hex digit that
    // follows, and the next letters, e and d, are hex digits too.
    SheafAddItem(sheet,
                 SheafText{{1, 5},
                           0.4,
                           "Stra\xC3\x9F"
                           "e \xE2\x82\xAC 5 \xC5\x81\xC3\xB3"
                           "d\xC5\xBA"},
                 {0, 0, 0});
    job.foreign.sheets.push_back(sheet);
    job.documents.emplace_back(kForeignName, &job.foreign);
    return job;
}

// Returns the whole file, or an empty string with the reason in error. The loops just stop at a
// refusal, because a failed writer stays failed and Finish() then reports it.
std::string WriteJob(const Job& job, std::string& error) {
    CSheafPdfMemorySink sink;
    CSheafPdfWriter writer(sink, {kJobTitle});
    for (const auto& [name, document] : job.documents) {
        if (!writer.BeginDocument(name)) break;
        for (std::size_t i = 0; i < document->sheets.size(); ++i) {
            const SheafSheet& sheet = document->sheets[i];
            SheafPdfPage page;
            page.paper = SheafPdfPaperForSheet(sheet, {});
            // The number starts again at 1 in each document, and the outline test builds its
            // expected titles the same way.
            if (!writer.AddPage(sheet, page, L"Sheet " + std::to_wstring(i + 1))) break;
        }
    }
    if (!writer.Finish()) {
        error = writer.Error();
        return {};
    }
    return sink.Bytes();
}

// The job is written once for the suite and then shared, so a test must leave the file and job_ as
// they are. One that needs a changed sheet works on a copy.
class SheafPdfTools : public ::testing::Test {
  protected:
    // The folder comes first because Pdf() builds its path from it. Empty bytes stop here with the
    // writer's reason, before a reader is run on a missing file.
    static void SetUpTestSuite() {
        folder_ = new ScratchFolder;
        job_ = new Job(MakeJob());
        std::string error;
        const std::string bytes = WriteJob(*job_, error);
        ASSERT_FALSE(bytes.empty()) << error;
        ASSERT_TRUE(SaveFile(Pdf(), bytes));
    }
    static void TearDownTestSuite() {
        delete job_;
        delete folder_;
    }
    static fs::path Pdf() { return folder_->Path() / "job.pdf"; }

    // Static because GoogleTest makes a new fixture object for each test, while the folder and the
    // job must outlast them all.
    static ScratchFolder* folder_;
    static Job* job_;
};
ScratchFolder* SheafPdfTools::folder_ = nullptr;
Job* SheafPdfTools::job_ = nullptr;

TEST_F(SheafPdfTools, QpdfFindsNoFault) {
    const CommandResult r = RunTool("qpdf --check " + Quoted(Pdf()));
    // qpdf also ends with a status other than 0 when it has mere warnings, so this asks for more
    // than a readable file.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("No syntax or stream encoding errors found"), std::string::npos)
        << r.output;
}

TEST_F(SheafPdfTools, PageContentDecodesToWhatTheCanvasWrote) {
    // Object 3 is the first page's content: the page tree and the font come
    // first.
    const CommandResult r = RunTool("qpdf --show-object=3 --filtered-stream-data " + Quoted(Pdf()));
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 400);
    const SheafSheet& sheet = job_->samples[0].document.sheets[0];
    // Paper sides are in tenths of a millimetre: 2100 x 2970 is A4, or 595.276 x 841.89 points.
    const SheafPdfPageSize size = SheafPdfPageSizeOf({2100, 2970, kSheafOrientationPortrait});
    SheafPageArea area;
    // The drawable area is the whole paper, without margins. The writer's page must be laid out
    // the same way, or each coordinate in the comparison below would differ.
    area.paperWidth = area.drawableWidth = size.width;
    area.paperHeight = area.drawableHeight = size.height;
    // A point is 1/72 inch and an inch 25.4 mm, so a millimetre is about 2.835 units and 210 mm
    // come to 595.276.
    area.unitsPerMillimetreX = area.unitsPerMillimetreY = 72.0 / 25.4;
    CSheafPdfCanvas canvas(size.height);
    SheafRenderSheet(sheet, SheafComputePageTransform(SheafExtentOf(sheet), area, {}), {}, canvas);
    EXPECT_EQ(r.output, canvas.Content());
    // Equal contents would also pass if both were nearly empty; the least size rules that out.
    EXPECT_GT(r.output.size(), 1000u);
}

TEST_F(SheafPdfTools, EveryPageHasItsSheetsPaperAndTheInformationIsThere) {
    // Points as pdfinfo gives them, a row per document, a size per sheet.
    const std::string a4 = "595.276 x 841.89", a4l = "841.89 x 595.276", a3l = "1190.55 x 841.89",
                      letter = "612 x 792", tabloid = "1224 x 792", a2l = "1683.78 x 1190.55";
    // The rows follow the order in which MakeJob adds the documents, the foreign one last, so a
    // sample added or moved needs its row at the same place. They come to 147 pages.
    const std::vector<std::vector<std::string>> sizes = {
        {a4, a4, a4},   {a4, a4, a4}, {a3l, a3l}, {letter, letter, letter, letter},
        {tabloid},      {a2l, a2l},   {a4l, a4l}, {a4, a3l, a4l},
        {a4, a3l, a4l}, {a4l, a4l},   {a4l},      std::vector<std::string>(120, a4l),
        {letter},
    };
    std::vector<std::string> expected;
    for (const auto& row : sizes) expected.insert(expected.end(), row.begin(), row.end());

    // Without a page range pdfinfo gives the size of the first page alone. The last page asked for
    // may lie beyond the end, as pdfinfo stops at the real one.
    const CommandResult r = RunTool("pdfinfo -f 1 -l 100000 " + Quoted(Pdf()));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Field(r.output, "Pages"), std::to_string(expected.size()));
    const std::regex pageSize(R"(Page +(\d+) size: +([0-9.]+ x [0-9.]+) pts)");
    std::size_t page = 0;
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), pageSize), end; it != end;
         ++it) {
        // Stops before expected is read past its end when there are too many size lines; the check
        // after the loop catches too few.
        ASSERT_LT(page, expected.size());
        EXPECT_EQ((*it)[2].str(), expected[page]) << "page " << page + 1;
        ++page;
    }
    EXPECT_EQ(page, expected.size());
    EXPECT_EQ(Field(r.output, "Title"),
              "Tower \xE2\x80\x93 issue \xC2\xBB\xE6\x9D\xB1\xE4\xBA\xAC\xC2\xAB");
    EXPECT_EQ(Field(r.output, "Creator"), "Vantrel Plansight");
    // pdfinfo pads the page number to four places, hence the spaces in the key. Page 8 is the
    // second sheet of the third document (3 + 3 + 2), a landscape A3.
    EXPECT_EQ(Field(r.output, "Page    8 rot"), "0") << "landscape by its size, not turned";
}

TEST_F(SheafPdfTools, TextIsFoundOnItsPage) {
    const CommandResult r = RunTool("pdftotext -enc UTF-8 " + Quoted(Pdf()) + " -");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> pages;
    std::stringstream all(r.output);
    // pdftotext ends each page with a form feed, so each piece is one page's text, and getline
    // adds no empty piece after the last feed.
    for (std::string page; std::getline(all, page, '\f');) pages.push_back(page);
    // Guards the fixed indexes below. They count from 0 over the whole job: pages[4] is page 5,
    // the second sheet of the second document, and pages[12] is the page after the first four
    // documents (3 + 3 + 2 + 4).
    ASSERT_GE(pages.size(), 15u);
    EXPECT_NE(pages[0].find("Site plan"), std::string::npos);
    EXPECT_NE(pages[0].find("Sheet 1 of 3"), std::string::npos);
    EXPECT_NE(pages[0].find("Check window width"), std::string::npos) << "the markup's note";
    EXPECT_NE(pages[0].find("Kitchen"), std::string::npos);
    EXPECT_NE(pages[4].find("Sheet 2 of 3"), std::string::npos);
    EXPECT_NE(pages[6].find("Elevations"), std::string::npos);
    EXPECT_NE(pages[12].find("Wiring"), std::string::npos);
    const std::string& last = pages[pages.size() - 1];
    EXPECT_NE(last.find("Stra\xC3\x9F"
                        "e \xE2\x82\xAC 5 L\xC3\xB3"
                        "dz"),
              std::string::npos)
        << "WinAnsi text, a letter outside it as its plain form: " << last;
}

TEST_F(SheafPdfTools, TheOutlineHasADocumentAndItsSheetsInJobOrder) {
    const CommandResult r = RunTool("qpdf --json=2 --json-key=outlines " + Quoted(Pdf()));
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> titles;
    // The raw string has a delimiter of its own because the pattern itself contains a bracket
    // followed by a quote, which would end a plain one.
    const std::regex title(R"re("title": "([^"]*)")re");
    for (std::sregex_iterator it(r.output.begin(), r.output.end(), title), end; it != end; ++it)
        titles.push_back((*it)[1].str());
    // qpdf lists an item's kids before its title: each document's sheets
    // come before the document.
    std::vector<std::string> expected;
    for (const SheafSample& s : job_->samples) {
        for (std::size_t i = 1; i <= s.document.sheets.size(); ++i)
            expected.push_back("Sheet " + std::to_string(i));
        expected.push_back(s.fileName);
    }
    expected.push_back("Sheet 1");
    expected.push_back(
        "Plan \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE6\x9D\xB1\xE4\xBA\xAC \xC5\x81\xC3\xB3"
        "d\xC5\xBA");
    // Comparing the whole lists also catches a title too many, one missing or a wrong order.
    EXPECT_EQ(titles, expected);
    // The last sheet bookmark leads to the last page.
    const CommandResult pages = RunTool("qpdf --show-npages " + Quoted(Pdf()));
    // stoi drops the newline that qpdf prints after the count.
    EXPECT_NE(r.output.rfind("\"destpageposfrom1\": " + std::to_string(std::stoi(pages.output))),
              std::string::npos);
}

// Reads a binary PPM (P6, maxval 255) as pdftoppm writes it.
bool ReadPpm(const fs::path& path, RasterImage& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    // Exactly one whitespace byte stands between the maxval and the pixels. The extraction above
    // leaves it unread, and without this call each colour value would be shifted by a byte.
    in.get();
    // A file that did not open ends here too, since magic stays empty. The sizes are checked
    // before they are multiplied for the buffer.
    if (magic != "P6" || maxval != 255 || image.width <= 0 || image.height <= 0) return false;
    image.rgb.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    // A read that comes up short sets the stream's fail state, so a truncated image is refused.
    return static_cast<bool>(in);
}

// Each channel has to agree by itself: 255 against 215 is near, 255 against 214 is not, however
// close the other two are.
bool Near(SheafColor a, SheafColor b) {
    const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    return d(a.red, b.red) <= 40 && d(a.green, b.green) <= 40 && d(a.blue, b.blue) <= 40;
}

// The share of pixels (outside text) of one image with no pixel of like
// colour within a pixel of the same place in the other, taken both ways.
double Mismatch(const RasterImage& pdf, const CRasterCanvas& reference) {
    const RasterImage& ref = reference.Image();
    // The two images may differ by a pixel in size through rounding, so the comparison keeps to
    // the area both have.
    const int w = std::min(pdf.width, ref.width);
    const int h = std::min(pdf.height, ref.height);
    const auto matched = [&](const RasterImage& a, const RasterImage& b, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int u = x + dx, v = y + dy;
                // The bounds are tested before At() is called, as the neighbours of an edge pixel
                // lie partly outside.
                if (u >= 0 && v >= 0 && u < w && v < h && Near(a.At(x, y), b.At(u, v))) return true;
            }
        return false;
    };
    std::size_t compared = 0, wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (reference.IsText(x, y)) continue;
            ++compared;
            // One direction is not enough. Where the PDF lacks a thin line, its white pixel still
            // finds white beside the line in the reference; the reference's line pixel, though,
            // finds no like colour in the PDF.
            if (!matched(pdf, ref, x, y) || !matched(ref, pdf, x, y)) ++wrong;
        }
    // With nothing to compare the result is the worst one, so an empty image can't pass as a
    // match.
    return compared == 0 ? 1.0 : static_cast<double>(wrong) / static_cast<double>(compared);
}

struct Rendered {
    RasterImage pdf;
    // Starts at the worst value, so that a comparison given up early never looks like a match.
    double mismatch = 1;
};

// Renders page `page` (1-based) of the job's PDF and the sheet through the
// raster canvas on the paper pdfinfo reports, at 50 pixels per inch.
Rendered Compare(const fs::path& pdf, const fs::path& folder, int page, const SheafSheet& sheet,
                 const SheafRenderOptions& options = {}) {
    Rendered out;
    constexpr int kDpi = 50;
    const std::string prefix = (folder / ("page" + std::to_string(page))).string();
    // Smoothing is off so that edges keep their full colours instead of blends that Near() would
    // refuse. With -singlefile the output is the prefix plus .ppm, without a page number.
    const CommandResult r = RunTool(
        "pdftoppm -r " + std::to_string(kDpi) + " -aa no -aaVector no -f " + std::to_string(page) +
        " -l " + std::to_string(page) + " -singlefile " + Quoted(pdf) + " '" + prefix + "'");
    if (r.status != 0 || !ReadPpm(prefix + ".ppm", out.pdf)) {
        ADD_FAILURE() << "pdftoppm: " << r.output;
        return out;
    }
    const CommandResult info = RunTool("pdfinfo -f " + std::to_string(page) + " -l " +
                                       std::to_string(page) + " " + Quoted(pdf));
    std::smatch m;
    if (!std::regex_search(info.output, m, std::regex(R"(size: +([0-9.]+) x ([0-9.]+) pts)"))) {
        ADD_FAILURE() << info.output;
        return out;
    }
    SheafPageArea area;
    area.paperWidth = area.drawableWidth = std::stod(m[1].str());
    area.paperHeight = area.drawableHeight = std::stod(m[2].str());
    area.unitsPerMillimetreX = area.unitsPerMillimetreY = 72.0 / 25.4;
    const double scale = kDpi / 72.0;
    // The pixel size is points x 50 / 72, rounded: A4 gives 413 x 585. The scale goes in as well,
    // as the sheet is laid out in points.
    CRasterCanvas reference(static_cast<int>(std::lround(area.paperWidth * scale)),
                            static_cast<int>(std::lround(area.paperHeight * scale)), scale);
    SheafRenderSheet(sheet, SheafComputePageTransform(SheafExtentOf(sheet), area, {}), options,
                     reference);
    EXPECT_LE(std::abs(out.pdf.width - reference.Image().width), 1);
    EXPECT_LE(std::abs(out.pdf.height - reference.Image().height), 1);
    out.mismatch = Mismatch(out.pdf, reference);
    return out;
}

TEST_F(SheafPdfTools, PagesLookAsTheRendererDrawsTheSheets) {
    // The first page of every document, and every page of the mixed sizes.
    int page = 1;
    std::vector<std::pair<int, const SheafSheet*>> pages;
    for (const auto& [name, document] : job_->documents) {
        // The page number advances with each sheet, compared or not, because it counts through the
        // whole file while i starts again in each document.
        for (std::size_t i = 0; i < document->sheets.size(); ++i, ++page)
            if (i == 0 || name == L"mixed-sizes.sheaf")
                pages.emplace_back(page, &document->sheets[i]);
    }
    for (const auto& [number, sheet] : pages) {
        const Rendered r = Compare(Pdf(), folder_->Path(), number, *sheet);
        // At most 0.2 percent of the compared pixels may differ: on an A4 page of 413 x 585 pixels
        // that is about 480.
        EXPECT_LT(r.mismatch, 0.002) << "page " << number;
    }
}

TEST_F(SheafPdfTools, ThePixelComparisonSeesAWrongDrawing) {
    // The first page against the sheet drawn otherwise: the markup in
    // another colour, the sheet in grey, the sheet of another page.
    const SheafSheet& first = job_->samples[0].document.sheets[0];
    // A copy, since the job is shared by the other tests of the suite.
    SheafSheet blueMarkup = first;
    blueMarkup.markup.color = {0, 0, 255};
    SheafRenderOptions grey;
    grey.sheetMode = SheafColorMode::kGrayscale;
    EXPECT_GT(Compare(Pdf(), folder_->Path(), 1, blueMarkup).mismatch, 0.002);
    EXPECT_GT(Compare(Pdf(), folder_->Path(), 1, first, grey).mismatch, 0.002);
    // Compare() takes the paper from the PDF's page 1, so the foreign sheet is fitted to the same
    // A4 page and the drawing makes the difference, not the image size.
    EXPECT_GT(Compare(Pdf(), folder_->Path(), 1, job_->samples[2].document.sheets[0]).mismatch,
              0.002);
}

TEST(SheafPdfToolsLimits, AFileOfTheMostPagesReadsWhole) {
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    SheafSheet sheet;
    sheet.paper = SheafPaper{10, 10, kSheafUnitsMillimetres};
    // A line through the sheet's centre out to the coordinate limit on both
    // sides, and text of the largest height starting at the right edge.
    SheafAddItem(sheet, SheafLine{{5 - 1e7, 5 - 1e7}, {5 + 1e7, 5 + 1e7}}, {255, 0, 0}, 0.05);
    SheafAddItem(sheet, SheafText{{10, 0}, 1e6, "huge"}, {0, 0, 0});
    CSheafPdfMemorySink sink;
    CSheafPdfWriter writer(sink, {L"Most pages"});
    ASSERT_TRUE(writer.BeginDocument(L"All"));
    // An empty title gives a page no bookmark, so the outline stays small while the page count
    // reaches its limit.
    for (std::size_t i = 0; i < kSheafPdfMaxPages; ++i)
        ASSERT_TRUE(writer.AddPage(sheet, {}, i == 0 ? L"First" : L"")) << i;
    ASSERT_TRUE(writer.Finish()) << writer.Error();
    const fs::path pdf = folder.Path() / "most.pdf";
    ASSERT_TRUE(SaveFile(pdf, sink.Bytes()));
    const CommandResult info = RunTool("pdfinfo " + Quoted(pdf));
    EXPECT_EQ(Field(info.output, "Pages"), std::to_string(kSheafPdfMaxPages)) << info.output;
    const CommandResult check = RunTool("qpdf --check " + Quoted(pdf));
    EXPECT_EQ(check.status, 0) << check.output.substr(0, 2000);
    // The line, cut at the limit, still runs through the centre of the page
    // at 45 degrees.
    const CommandResult ppm = RunTool("pdftoppm -r 72 -aa no -aaVector no -f 1 -l 1 -singlefile " +
                                      Quoted(pdf) + " '" + (folder.Path() / "most").string() + "'");
    RasterImage image;
    ASSERT_TRUE(ReadPpm(folder.Path() / "most.ppm", image)) << ppm.output;
    const int cx = image.width / 2;
    const int cy = image.height / 2;
    // Image rows count downwards, so cy - d climbs to the right with the line. The other diagonal
    // must be white, which a mirrored line would fail; the two meet at the centre, hence no white
    // check at 0.
    for (int d : {-250, -100, 0, 100, 250}) {
        EXPECT_EQ(image.At(cx + d, cy - d), (SheafColor{255, 0, 0})) << d;
        if (d != 0) {
            EXPECT_EQ(image.At(cx + d, cy + d), (SheafColor{255, 255, 255})) << d;
        }
    }
}

}  // namespace
