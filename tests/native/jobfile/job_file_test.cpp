/*
 * Checks how a batch print job is saved to, loaded from and compared with its job file, all on a
 * fake file system, so that each test decides which documents and folders exist. Two helpers build
 * job file text by hand, which lets a test feed the reader forms that the writer does not produce,
 * and a golden file pins the written bytes. The tests share the fixture's state: entries are put
 * into the job, the job file object acts on them, and then the entries, flags, recorded message
 * boxes and file text are examined. Saving and loading also set the job's path, and the comparison
 * reads the file at that path, so the order of calls within a test matters.
 */
#include "jobfile/job_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "model/record_errors.h"
#include "model/scoped_flag.h"
#include "native/jobfile/job_file_fixture.h"

// Builds one entry element holding the full set of 27 attributes, each with its default or the
// value the caller gives under the same name. Values go in as raw XML text without escaping, so a
// caller writes an ampersand as &amp; itself. A name in the map that is not in the table has no
// effect, because only the table is walked.
std::string EntryElement(const std::map<std::string, std::string>& override) {
    const std::pair<const char*, const char*> defaults[] = {{"FileName", "C:\\Plans\\Tower.sheaf"},
                                                            {"PageSize", "A1"},
                                                            {"NoOfSections", "2"},
                                                            {"Print_to_scale", "100"},
                                                            {"Print_Style", "0"},
                                                            {"Print_What", "0"},
                                                            {"Fit_To_Paper", "-1"},
                                                            {"Paper_Size", "9"},
                                                            {"Paper_Size_Width", "-1"},
                                                            {"Paper_Size_Height", "-1"},
                                                            {"Orientation", "2"},
                                                            {"Number_of_copies", "1"},
                                                            {"PrinterName", "PDF"},
                                                            {"Page_Range", "1"},
                                                            {"Print_Range_Str", ""},
                                                            {"Reverse_Order", "0"},
                                                            {"Collate", "0"},
                                                            {"printColor", "0"},
                                                            {"MarkupColor", "0"},
                                                            {"printAlignment", "0"},
                                                            {"Use_Sheaf_Paper_Size", "0"},
                                                            {"PrintasImage", "0"},
                                                            {"PaperName", "A4"},
                                                            {"useHPIP", "0"},
                                                            {"HPIPMediaID", "-1"},
                                                            {"HPIPExcludeEModel", "-1"},
                                                            {"HPIPPaperName", ""}};
    std::string element = "<Sheaf_File";
    for (const auto& [name, value] : defaults) {
        auto it = override.find(name);
        // The marker leaves the attribute out altogether, which makes the reader refuse the
        // element. An empty string is different: it writes an attribute with an empty value, and
        // the element is still accepted.
        if (it != override.end() && it->second == "<absent>") continue;
        element +=
            std::string(" ") + name + "=\"" + (it != override.end() ? it->second : value) + "\"";
    }
    return element + "/>";
}

namespace {

// Wraps elements in the root the reader expects, on one line with a final line feed, the same
// layout the serializer gives.
std::string Job(const std::string& elements) {
    return "<configuration_file>" + elements + "</configuration_file>\n";
}

// The job of the golden file: escaping, text outside ASCII and the basic
// plane, tab/LF/CR, the unsigned forms, a folder entry, an entry without a
// name and one with a file name only.
void FillGoldenJob(CJobState& state, FakeFileSystem& fs) {
    // These documents exist, so the first entry and the folder are not reported as missing.
    // Loose.sheaf is deliberately not added, and the read-back test expects it in the report.
    fs.AddFile(L"C:\\Plans & Drawings\\Tower <A> \"B\" 'C'.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue 2\\a.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue 2\\b.sheaf");

    CBatchPrintProp doc = MakeEntry(L"C:\\Plans & Drawings", L"Tower <A> \"B\" 'C'.sheaf", L"A1");
    doc.sectionCount = 3;
    CommonPrintProperties& c = doc.common;
    // The name mixes characters that take two, three and four bytes in UTF-8; the last one lies
    // beyond U+FFFF and needs a surrogate pair where wchar_t has 16 bits.
    SetPrinterName(c, L"B\u00FCro \u2192 \u56F3\u9762 \U0001D11E");
    // Tab, line feed and carriage return have to be written as character references. A raw one
    // inside an attribute would come back as a space.
    SetPrintRangeStr(c, L"1-3,\t5\n7\r");
    SetPaperName(c, L"A4 210 x 297 mm");
    // A negative scale does not survive the round trip: it is written as 4294967296 - 5 =
    // 4294967291, which the reader clamps to 2147483647.
    c.printToScale = -5;
    // Unlike the scale, -1 survives here: this field keeps the low 16 bits, so 65535 in the file
    // reads as -1 again.
    c.paperSize = -1;
    c.copies = 2;
    c.printStyle = 1;
    c.printWhat = 2;
    c.fitToPaper = false;
    c.paperSizeWidth = 8410;
    c.paperSizeHeight = 5940;
    c.orientation = 1;
    c.pageRange = 3;
    c.reverseOrder = true;
    c.collate = true;
    c.printColor = 2;
    // A negative value in a field that must come back unchanged, since the read-back test compares
    // the whole entry and adjusts only the scale.
    c.markupColor = -16777216;
    c.printAlignment = 4;
    c.useSheafPaperSize = true;
    c.printAsImage = true;
    c.useHPIP = true;
    c.hpipMediaId = 260;
    c.hpipExcludeEModel = false;
    SetHpipPaperName(c, L"Bond");
    state.jobEntries.Append(doc);

    CBatchPrintProp folder = MakeEntry(L"C:\\Plans", L"Issue 2");
    folder.sectionCount = 9;  // recounted to 2 on saving
    state.jobEntries.Append(folder);
    // An entry without a folder or a name still gets an element when the job is saved, but loading
    // drops it, so the entries behind it move up by one.
    state.jobEntries.Append(CBatchPrintProp());
    state.jobEntries.Append(MakeEntry(nullptr, L"Loose.sheaf", L"A3"));
}

std::string GoldenBytes() {
    // Binary mode keeps the line endings as they are on disk, which a byte comparison needs. If
    // the file cannot be opened the result is an empty string, and the writing test turns that
    // into a message of its own.
    std::ifstream in(SBP_TEST_DATA_DIR "/jobfile/golden.bpj", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(JobFileTest, WritesTheGoldenBytes) {
    FillGoldenJob(state, fs);
    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\golden.bpj", false));
    const std::string written = FileText(L"C:\\Jobs\\golden.bpj");
    const std::string golden = GoldenBytes();
    ASSERT_FALSE(golden.empty()) << "golden file missing";
    EXPECT_EQ(written, golden);
    // A successful save makes the target the job's current path, which later comparisons use.
    EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\golden.bpj");
    EXPECT_TRUE(boxes.shown.empty());
    // The recount changes the entry in the job as well as the number in the file: 9 was set, and
    // the folder holds two documents.
    EXPECT_EQ(state.jobEntries.At(1).sectionCount, 2);
}

TEST_F(JobFileTest, TheGoldenFileReadsBackAsTheSameJob) {
    // Used here mainly for the documents it adds to the file system; the entries it appends are
    // copied below and then replaced by the load.
    FillGoldenJob(state, fs);
    CJobState saved;
    // The expected entries need a job of their own, because loading replaces those in the state.
    for (const CBatchPrintProp& e : state.jobEntries) saved.jobEntries.Append(e);
    saved.jobEntries.At(1).sectionCount = 2;
    // Written as 4294967291, read back clamped.
    saved.jobEntries.At(0).common.printToScale = 2147483647;

    fs.AddFile(L"C:\\Jobs\\golden.bpj", GoldenBytes());
    // The report of missing documents checked further down depends on this flag being set during
    // the load. It is cleared again before the comparison and the second save.
    state.checkFilesOnLoad = true;
    // The entry without a name has no attributes and is dropped.
    ASSERT_EQ(jobFile.LoadJobFile(L"C:\\Jobs\\golden.bpj"), 3);
    state.checkFilesOnLoad = false;
    EXPECT_TRUE(IsSameEntry(state.jobEntries.At(0), saved.jobEntries.At(0)));
    EXPECT_TRUE(IsSameEntry(state.jobEntries.At(1), saved.jobEntries.At(1)));
    // The indexes differ because the nameless entry at 2 was dropped: the loaded entry 2 is the
    // fourth one saved.
    EXPECT_TRUE(IsSameEntry(state.jobEntries.At(2), saved.jobEntries.At(3)));
    const CBatchPrintProp& first = state.jobEntries.At(0);
    EXPECT_EQ(first.common.printToScale, 2147483647);
    EXPECT_EQ(first.common.paperSize, -1);
    EXPECT_EQ(first.sectionCount, 3);
    EXPECT_TRUE(first.settingsLoaded);
    EXPECT_STREQ(first.common.printRangeStr, L"1-3,\t5\n7\r");
    // A page size that was null when saved comes back as null and not as an empty string.
    EXPECT_EQ(state.jobEntries.At(1).pageSize, nullptr);
    EXPECT_EQ(state.jobEntries.At(2).folder, nullptr);
    // An entry without a folder is listed with nothing before the backslash. The folder entry is
    // absent from the list because its documents exist.
    EXPECT_EQ(state.missingFilesReport, L"These documents are missing:\n      1. \\Loose.sheaf \n");
    EXPECT_TRUE(state.missingFilesPending);
    // The file already holds the corrected count of 2, so the recount on loading finds nothing to
    // change.
    EXPECT_FALSE(state.sectionCountChanged);
    // The file holds four elements for three entries.
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobChanged);
    // Saved again, nothing differs, the folder entry without page size included.
    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\golden.bpj", false));
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);
}

// The second argument of SaveJobFile chooses whether missing documents are shown in a message box.
// Either way the entries are all written, and the save succeeds.
TEST_F(JobFileTest, SaveReportsMissingDocumentsBeforeWritingThemAll) {
    fs.AddFile(L"C:\\Plans\\Here.sheaf");
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Gone.sheaf"));
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Here.sheaf"));
    state.jobEntries.Append(MakeEntry(L"C:\\Old", L"Folder"));
    state.jobEntries.Append(CBatchPrintProp());

    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\a.bpj", true));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The numbers count the missing documents, not the entries: the folder is the third entry but
    // the second line. The document that exists and the entry without a name are left out.
    EXPECT_EQ(boxes.shown[0].text,
              L"These documents are missing:\n      1. C:\\Plans\\Gone.sheaf \n"
              L"      2. C:\\Old\\Folder \n");
    EXPECT_EQ(boxes.shown[0].caption, L"Batch Print");
    EXPECT_EQ(boxes.shown[0].flags, mb::kOk);
    EXPECT_EQ(boxes.shown[0].owner, 0u);
    const std::string withReport = FileText(L"C:\\Jobs\\a.bpj");
    // A missing document stays in the file, so the job is not shortened by a drive or folder that
    // happens to be away.
    EXPECT_NE(withReport.find("FileName=\"C:\\Plans\\Gone.sheaf\""), std::string::npos);

    // The caption is fetched when a box is shown, not once at the start, so the next report has to
    // carry the new text.
    caption = L"Later caption";
    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\b.bpj", false));
    EXPECT_EQ(boxes.shown.size(), 1u);
    // Reporting has no influence on the content: both saves give the same bytes.
    EXPECT_EQ(FileText(L"C:\\Jobs\\b.bpj"), withReport);
    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\c.bpj", true));
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[1].caption, L"Later caption");
}

// Goes through several ways a save can fail. After each of the first three the job must still
// point to a.bpj, since the path may only move once a file has been written.
TEST_F(JobFileTest, AFailedSaveLeavesTheOldFileAndThePath) {
    const std::string old = Job(EntryElement());
    fs.AddFile(L"C:\\Jobs\\a.bpj", old);
    state.jobFilePath = L"C:\\Jobs\\a.bpj";

    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"x.sheaf"));
    // The failure is set for this path only, and the old content must survive it, so a write that
    // fails may not leave a truncated file behind.
    fs.FailWritesTo(L"C:\\Jobs\\a.bpj");
    EXPECT_FALSE(jobFile.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    EXPECT_EQ(FileText(L"C:\\Jobs\\a.bpj"), old);

    // A value XML cannot carry fails the save before anything is written.
    CBatchPrintProp bad = MakeEntry(L"C:\\Plans", L"y.sheaf");
    // U+0007 is a control character that XML 1.0 does not allow, not even as a character
    // reference. The first entry is fine, yet one bad value refuses the whole file.
    SetPrinterName(bad.common, L"bell\x07");
    state.jobEntries.Append(bad);
    EXPECT_FALSE(jobFile.SaveJobFile(L"C:\\Jobs\\b.bpj", false));
    EXPECT_FALSE(fs.Exists(L"C:\\Jobs\\b.bpj"));
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xDC00), L'\0'};
    SetPrinterName(state.jobEntries.At(1).common, lone);
    EXPECT_FALSE(jobFile.SaveJobFile(L"C:\\Jobs\\b.bpj", false));
    EXPECT_FALSE(fs.Exists(L"C:\\Jobs\\b.bpj"));
    EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\a.bpj");

    // Without an XML document, loading returns -1. This keeps it apart from the 0 returned for a
    // file that is absent or not well-formed, although a.bpj itself is intact here.
    documents.failCreate = true;
    EXPECT_FALSE(jobFile.SaveJobFile(L"C:\\Jobs\\c.bpj", false));
    EXPECT_EQ(jobFile.LoadJobFile(L"C:\\Jobs\\a.bpj"), -1);
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobFileUnreadable);
}

// The file says three sections and the folder holds four documents. Loading corrects the entry,
// rewrites the file at once and clears the flag, so the user sees no box and the comparison
// afterwards finds no change.
TEST_F(JobFileTest, AFolderRecountIsWrittenBackSilently) {
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\b.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\c.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\d.sheaf");
    const std::string saved = Job(
        EntryElement({{"FileName", "C:\\Plans\\Issue"}, {"NoOfSections", "3"}, {"PageSize", ""}}));
    ASSERT_EQ(LoadBytes(saved, L"C:\\Jobs\\f.bpj"), 1);
    EXPECT_EQ(state.jobEntries.At(0).sectionCount, 4);
    EXPECT_FALSE(state.sectionCountChanged);
    EXPECT_TRUE(boxes.shown.empty());
    const std::string rewritten = FileText(L"C:\\Jobs\\f.bpj");
    EXPECT_NE(rewritten.find("NoOfSections=\"4\""), std::string::npos);
    EXPECT_FALSE(state.missingFilesPending);
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);
}

// A recount is written back only where rewriting loses nothing: a file
// opened read-only, or one with an element the reader refused, stays as it
// was, byte for byte, while the job takes the recounted value.
TEST_F(JobFileTest, AFolderRecountLeavesTheFileAloneWhenRewritingItWouldLoseSomething) {
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\b.sheaf");
    const std::string folder =
        EntryElement({{"FileName", "C:\\Plans\\Issue"}, {"NoOfSections", "3"}, {"PageSize", ""}});
    // Lacks one attribute, so the reader refuses it. A rewrite from the loaded entries would drop
    // this element from the file.
    const std::string refused = EntryElement({{"HPIPPaperName", "<absent>"}});

    // One way in which a rewrite is not allowed; the last member is the number of entries the load
    // has to return.
    struct Case {
        const char* name;
        std::string text;
        bool readOnly;
        int entries;
    };
    // The refused element stands once behind and once before the folder, so the decision to
    // rewrite cannot be taken before the whole file has been read.
    const Case cases[] = {
        {"opened read-only", Job(folder + EntryElement()), true, 2},
        {"an element refused", Job(folder + refused), false, 1},
        {"an element refused before the folder", Job(refused + folder), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the flag for one round and puts the earlier value back at the end of it, even when
        // an ASSERT leaves the test early. The check after the loop relies on this.
        const CScopedFlag readOnly(state.loadReadOnly, c.readOnly);
        ASSERT_EQ(LoadBytes(c.text, L"C:\\Jobs\\f.bpj"), c.entries);
        EXPECT_EQ(FileText(L"C:\\Jobs\\f.bpj"), c.text) << "the file is as it was";
        // The folder is entry 0 in all three cases, because a refused element before it takes up
        // no place in the job.
        EXPECT_EQ(state.jobEntries.At(0).sectionCount, 2) << "the job is recounted";
        EXPECT_FALSE(state.sectionCountChanged);
        EXPECT_TRUE(boxes.shown.empty());
    }
    EXPECT_FALSE(state.loadReadOnly);
}

// A comparison that recounts a folder leaves the flag set; the next file
// loaded, whose counts are right, is not rewritten because of it.
TEST_F(JobFileTest, ARecountSeenByAComparisonDoesNotRewriteTheNextFileLoaded) {
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    fs.AddFile(L"C:\\Jobs\\stale.bpj",
               Job(EntryElement(
                   {{"FileName", "C:\\Plans\\Issue"}, {"NoOfSections", "3"}, {"PageSize", ""}})));
    state.jobFilePath = L"C:\\Jobs\\stale.bpj";
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Issue"));
    // Called for its side effect only: the file says 3 and the folder holds one document, so the
    // comparison sets the flag. The assertion below makes sure that the rest of the test starts
    // from that state.
    jobFile.CompareJobWithFile();
    ASSERT_TRUE(state.sectionCountChanged);

    // Written by another program: a declaration, line breaks, indentation.
    const std::string other = "<?xml version=\"1.0\"?>\n<configuration_file>\n  " + EntryElement() +
                              "\n</configuration_file>\n";
    ASSERT_EQ(LoadBytes(other, L"C:\\Jobs\\other.bpj"), 1);
    // The serializer writes a single line without a declaration, so any rewrite would show up as a
    // difference here, even one that kept all the values.
    EXPECT_EQ(FileText(L"C:\\Jobs\\other.bpj"), other) << "nothing in it was corrected";
    // Loading has to clear what the comparison left behind, not merely ignore it.
    EXPECT_FALSE(state.sectionCountChanged);
}

// Whether an entry is a folder is told from its name: Tower.SHEAFX counts as a document whatever
// the case of its extension, and an entry without a name is left alone too.
TEST_F(JobFileTest, RefreshSectionCountTouchesFolderEntriesOnly) {
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Issue"));
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Tower.SHEAFX"));
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", nullptr));
    // A count that no folder here would give, so an entry that was recounted can be told from one
    // that was not.
    for (CBatchPrintProp& e : state.jobEntries) e.sectionCount = 7;
    for (std::size_t i = 0; i < 3; ++i) jobFile.RefreshSectionCount(i);
    EXPECT_EQ(state.jobEntries.At(0).sectionCount, 1);
    EXPECT_EQ(state.jobEntries.At(1).sectionCount, 7);
    EXPECT_EQ(state.jobEntries.At(2).sectionCount, 7);
    // The index equal to the number of entries is the first one out of range, and it throws rather
    // than being ignored.
    EXPECT_THROW(jobFile.RefreshSectionCount(3), CInvalidArgumentError);
}

TEST_F(JobFileTest, ReadsEachAttributeByTheNumberRules) {
    // A row overrides some attributes and says whether the element is still accepted. The check is
    // null for refused rows and is called only for accepted ones; its lambdas capture nothing, so
    // a plain function pointer is enough.
    struct Case {
        const char* name;
        std::map<std::string, std::string> attributes;
        bool accepted;
        void (*check)(const CBatchPrintProp&);
    };
    const Case cases[] = {
        {"booleans as numbers",
         {{"Collate", "1"}, {"Reverse_Order", "-1"}, {"useHPIP", " 7"}},
         true,
         [](const CBatchPrintProp& e) {
             // Any number other than zero is true, -1 as well as 7, and the space before the 7 is
             // skipped.
             EXPECT_TRUE(e.common.collate);
             EXPECT_TRUE(e.common.reverseOrder);
             EXPECT_TRUE(e.common.useHPIP);
         }},
        {"booleans as words",
         {{"Collate", "True"}, {"Fit_To_Paper", "false"}, {"HPIPExcludeEModel", ""}},
         true,
         [](const CBatchPrintProp& e) {
             // Words contain no leading number and so read as 0. Even the word True gives false,
             // and an empty value does the same.
             EXPECT_FALSE(e.common.collate);
             EXPECT_FALSE(e.common.fitToPaper);
             EXPECT_FALSE(e.common.hpipExcludeEModel);
         }},
        {"numbers beyond 32 bits",
         {{"Print_Style", "99999999999"},
          {"printColor", "-99999999999"},
          {"Print_to_scale", "4294967291"},
          {"Number_of_copies", "65538"}},
         true,
         [](const CBatchPrintProp& e) {
             // Out-of-range numbers stop at the nearest 32-bit limit instead of wrapping around.
             EXPECT_EQ(e.common.printStyle, 2147483647);
             EXPECT_EQ(e.common.printColor, -2147483647 - 1);
             EXPECT_EQ(e.common.printToScale, 2147483647);
             // The number of copies is a 16-bit field: 65538 is 65536 + 2, and only the low bits,
             // 2, remain.
             EXPECT_EQ(e.common.copies, 2);
         }},
        {"paper id 65535",
         {{"Paper_Size", "65535"}},
         true,
         [](const CBatchPrintProp& e) { EXPECT_EQ(e.common.paperSize, -1); }},
        {"numbers with trailing text",
         {{"Orientation", " 1 (portrait)"}, {"Page_Range", "x"}},
         true,
         [](const CBatchPrintProp& e) {
             // Reading stops at the first character that is not a digit, and text that does not
             // start with a number counts as 0. Neither makes the element refused.
             EXPECT_EQ(e.common.orientation, 1);
             EXPECT_EQ(e.common.pageRange, 0);
         }},
        {"file name without backslash",
         {{"FileName", "Tower.sheaf"}},
         true,
         [](const CBatchPrintProp& e) {
             // Without a backslash there is no place to split, so both parts are null. The element
             // is still accepted, because the attribute is there.
             EXPECT_EQ(e.folder, nullptr);
             EXPECT_EQ(e.fileName, nullptr);
         }},
        {"split at the last backslash",
         {{"FileName", "\\\\srv\\share\\a\\b.sheaf"}},
         true,
         [](const CBatchPrintProp& e) {
             // Only the last backslash separates the name; the leading pair of a network path
             // stays in the folder.
             EXPECT_STREQ(e.folder, L"\\\\srv\\share\\a");
             EXPECT_STREQ(e.fileName, L"b.sheaf");
         }},
        {"empty strings are absent",
         {{"PageSize", ""}, {"PrinterName", ""}, {"PaperName", ""}, {"FileName", "\\"}},
         true,
         [](const CBatchPrintProp& e) {
             // Empty text becomes null, so code that tests for null need not test for empty text
             // as well. A lone backslash splits into two empty halves, both of which become null.
             EXPECT_EQ(e.pageSize, nullptr);
             EXPECT_EQ(e.common.printerName, nullptr);
             EXPECT_EQ(e.common.paperName, nullptr);
             EXPECT_EQ(e.folder, nullptr);
             EXPECT_EQ(e.fileName, nullptr);
         }},
        {"escaped text",
         {{"PrinterName", "A &amp; B &lt;&#9;&#10;&#13;&gt;"}},
         true,
         [](const CBatchPrintProp& e) { EXPECT_STREQ(e.common.printerName, L"A & B <\t\n\r>"); }},
        {"raw line breaks become spaces",
         {{"Print_Range_Str", "1\n2\t3"}},
         true,
         [](const CBatchPrintProp& e) { EXPECT_STREQ(e.common.printRangeStr, L"1 2 3"); }},
        {"last attribute missing", {{"HPIPPaperName", "<absent>"}}, false, nullptr},
        {"first attribute missing", {{"FileName", "<absent>"}}, false, nullptr},
        {"attribute name in other case", {{"PageSize", "<absent>"}}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string element = EntryElement(c.attributes);
        // The helper only writes names from its table, so the other spelling is inserted by hand,
        // just before the closing two characters. The element then has pagesize but no PageSize
        // and must be refused.
        if (std::string(c.name) == "attribute name in other case")
            element.insert(element.size() - 2, " pagesize=\"A1\"");
        // A second, complete element follows the one under test. It shows that a refused element
        // does not end the reading: the count is then 1 instead of 0.
        const int count = LoadBytes(Job(element + EntryElement()));
        ASSERT_EQ(count, c.accepted ? 2 : 1);
        if (c.accepted) c.check(state.jobEntries.At(0));
        // In a refused row, entry 0 is the complete element that followed.
        EXPECT_TRUE(state.jobEntries.At(0).settingsLoaded);
    }
}

TEST_F(JobFileTest, LoadingKeepsOrReplacesTheJobAsTheFileAllows) {
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Kept.sheaf"));
    state.jobFilePath = L"C:\\Jobs\\kept.bpj";

    // Text that cannot be parsed must leave both the entries and the path as they were. The result
    // is 0, the same as for a file without entries, so a caller cannot tell the two apart by the
    // number alone.
    EXPECT_EQ(LoadBytes("not xml at all"), 0);
    EXPECT_EQ(state.jobEntries.Size(), 1u);
    EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\kept.bpj");
    EXPECT_EQ(jobFile.LoadJobFile(L"C:\\Jobs\\nowhere.bpj"), 0);
    EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\kept.bpj");
    EXPECT_EQ(state.jobLoadCount, 0u) << "nothing was read";

    // A well-formed file without entries empties the job and takes the path.
    EXPECT_EQ(LoadBytes("<configuration_file/>", L"C:\\Jobs\\empty.bpj"), 0);
    // Here the 0 means an empty job that was really loaded: the path moves and the load counter
    // goes up, which it did not for the two unreadable files.
    EXPECT_TRUE(state.jobEntries.Empty());
    EXPECT_EQ(state.jobFilePath, L"C:\\Jobs\\empty.bpj");
    EXPECT_FALSE(state.missingFilesPending);
    EXPECT_EQ(state.jobLoadCount, 1u) << "the job was replaced";
}

// Loading only stores the report and marks it as pending; no box may appear at this point. The
// wording and numbering are the same as in the report made when saving.
TEST_F(JobFileTest, LoadingListsMissingDocumentsForLater) {
    fs.AddFile(L"C:\\Plans\\Tower.sheaf");
    const std::string text =
        Job(EntryElement() + EntryElement({{"FileName", "C:\\Plans\\Gone.sheaf"}}) +
            EntryElement({{"FileName", "C:\\Gone\\Folder"}, {"NoOfSections", "0"}}));
    ASSERT_EQ(LoadBytes(text), 3);
    EXPECT_TRUE(state.missingFilesPending);
    EXPECT_EQ(state.missingFilesReport,
              L"These documents are missing:\n      1. C:\\Plans\\Gone.sheaf \n"
              L"      2. C:\\Gone\\Folder \n");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(JobFileTest, ComparesTheJobWithItsFile) {
    // An empty job without a path has nothing to save and counts as unchanged. With entries but no
    // path the answer becomes JobNotSaved.
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Tower.sheaf", L"A1"));
    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"Issue"));  // no page size
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobNotSaved);

    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);

    // The section count is stored but not compared. It follows from the documents, so a different
    // count is not an edit by the user.
    state.jobEntries.At(0).sectionCount = 12;
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);

    SetPrinterName(state.jobEntries.At(0).common, L"Other printer");
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobChanged);
    // Each edit is undone before the next one, so that every result rests on a single difference.
    // The return to JobUnchanged also shows that the comparison keeps no memory of the last one.
    SetPrinterName(state.jobEntries.At(0).common, nullptr);
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);
    state.jobEntries.At(1).common.paperSize = 8;
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobChanged);
    state.jobEntries.At(1).common.paperSize = -1;

    state.jobEntries.Append(MakeEntry(L"C:\\Plans", L"More.sheaf"));
    // An additional entry is a change even though the two stored ones still match.
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobChanged);
    state.jobEntries.RemoveAt(2);

    fs.AddFile(L"C:\\Jobs\\a.bpj", "<broken");
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobFileUnreadable);
    fs.RemoveFile(L"C:\\Jobs\\a.bpj");
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobFileUnreadable);

    // An element that is not accepted is passed over.
    fs.AddFile(L"C:\\Jobs\\a.bpj", Job(EntryElement({{"FileName", "C:\\Plans\\Tower.sheaf"},
                                                     {"PageSize", "A1"},
                                                     {"PrinterName", ""},
                                                     {"Paper_Size", "65535"},
                                                     {"PaperName", ""},
                                                     {"Fit_To_Paper", "-1"}}) +
                                       "<Sheaf_File/>"));
    // The refused element still counts towards the number of elements, so two elements face two
    // entries. Only the first pair is compared by its values.
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);
}

TEST_F(JobFileTest, TheComparisonLooksOnlyAtWhatTheFileStores) {
    fs.AddFile(L"C:\\Plans\\Tower.sheaf");
    CBatchPrintProp entry = MakeEntry(L"C:\\Plans", L"Tower.sheaf", L"A1");
    CommonPrintProperties& c = entry.common;
    SetPrinterName(c, L"PDF");
    SetPaperName(c, L"A4");
    SetPrintRangeStr(c, L"1-3");
    SetHpipPaperName(c, L"Bond");
    // Must be off, because the scale is compared only when the sheet is not fitted to the paper,
    // and one of the rows below changes the scale.
    c.fitToPaper = false;
    c.printToScale = -5;  // written unsigned, read back clamped
    // What the host's print dialog sets and the file does not keep.
    c.usePrinterName = true;
    SetString(c.prnFileName, L"plot.prn");
    c.hostFlag = true;
    c.hostValue = 7;
    c.hostOption = 9;
    c.paperLength = 4200;
    c.paperWidth = 2970;
    c.useDefaultResolution = false;
    c.resolutionX = 600;
    c.resolutionY = 1200;
    // These five describe sections, loading and printing progress. They get unusual values here,
    // and the comparison must pass over them.
    entry.sectionCount = 5;
    entry.settingsLoaded = true;
    entry.progressCount = 3;
    entry.printDone = true;
    entry.printFailed = 1;
    state.jobEntries.Append(entry);
    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    // The job holds -5 and the file reads back as 2147483647, yet the result is JobUnchanged. The
    // job's scale therefore has to be compared in the form it takes after writing and reading, not
    // as it stands.
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);

    // A change of any stored field is a change; each row changes one.
    struct Change {
        const char* field;
        std::function<void(CBatchPrintProp&)> apply;
    };
    // Covers each stored attribute except the section count, with the file name split into folder
    // and name; a newly stored field needs a row here. The rows with pdf, bond and tower.sheaf
    // differ from the saved text only in case, so strings must be compared exactly.
    const std::vector<Change> changes = {
        {"printToScale", [](CBatchPrintProp& e) { e.common.printToScale = 50; }},
        {"printStyle", [](CBatchPrintProp& e) { e.common.printStyle = 1; }},
        {"printWhat", [](CBatchPrintProp& e) { e.common.printWhat = 1; }},
        {"fitToPaper", [](CBatchPrintProp& e) { e.common.fitToPaper = true; }},
        {"paperSize", [](CBatchPrintProp& e) { e.common.paperSize = 8; }},
        {"paperSizeWidth", [](CBatchPrintProp& e) { e.common.paperSizeWidth = 2100; }},
        {"paperSizeHeight", [](CBatchPrintProp& e) { e.common.paperSizeHeight = 2970; }},
        {"orientation", [](CBatchPrintProp& e) { e.common.orientation = 1; }},
        {"copies", [](CBatchPrintProp& e) { e.common.copies = 2; }},
        {"printerName", [](CBatchPrintProp& e) { SetPrinterName(e.common, L"pdf"); }},
        {"pageRange", [](CBatchPrintProp& e) { e.common.pageRange = 2; }},
        {"printRangeStr", [](CBatchPrintProp& e) { SetPrintRangeStr(e.common, nullptr); }},
        {"reverseOrder", [](CBatchPrintProp& e) { e.common.reverseOrder = true; }},
        {"collate", [](CBatchPrintProp& e) { e.common.collate = true; }},
        {"printColor", [](CBatchPrintProp& e) { e.common.printColor = 1; }},
        {"markupColor", [](CBatchPrintProp& e) { e.common.markupColor = 2; }},
        {"printAlignment", [](CBatchPrintProp& e) { e.common.printAlignment = 3; }},
        {"useSheafPaperSize", [](CBatchPrintProp& e) { e.common.useSheafPaperSize = true; }},
        {"printAsImage", [](CBatchPrintProp& e) { e.common.printAsImage = true; }},
        {"paperName", [](CBatchPrintProp& e) { SetPaperName(e.common, L"A3"); }},
        {"useHPIP", [](CBatchPrintProp& e) { e.common.useHPIP = true; }},
        {"hpipMediaId", [](CBatchPrintProp& e) { e.common.hpipMediaId = 4; }},
        {"hpipExcludeEModel", [](CBatchPrintProp& e) { e.common.hpipExcludeEModel = false; }},
        {"hpipPaperName", [](CBatchPrintProp& e) { SetHpipPaperName(e.common, L"bond"); }},
        {"fileName", [](CBatchPrintProp& e) { SetString(e.fileName, L"tower.sheaf"); }},
        {"folder", [](CBatchPrintProp& e) { SetString(e.folder, L"C:\\Other"); }},
        {"pageSize", [](CBatchPrintProp& e) { SetString(e.pageSize, nullptr); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.field);
        // Each row starts again from the saved entry, and the file is not written in between, so
        // changes do not add up from one row to the next.
        state.jobEntries.RemoveAll();
        CBatchPrintProp changed;
        CopyAllFrom(changed, entry);
        change.apply(changed);
        state.jobEntries.Append(changed);
        EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobChanged);
    }

    // The scale does not matter while the sheet is fitted to the paper.
    CBatchPrintProp fitted;
    CopyAllFrom(fitted, entry);
    fitted.common.fitToPaper = true;
    state.jobEntries.RemoveAll();
    state.jobEntries.Append(fitted);
    ASSERT_TRUE(jobFile.SaveJobFile(L"C:\\Jobs\\a.bpj", false));
    // Changed only after the save, so the file and the job really hold different scales.
    state.jobEntries.At(0).common.printToScale = 300;
    EXPECT_EQ(jobFile.CompareJobWithFile(), CJobFile::JobUnchanged);
}

}  // namespace
