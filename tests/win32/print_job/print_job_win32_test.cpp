// The printing instance on the real spooler: the demo host is started as the
// module starts it (a job path as its whole command tail, progress through
// the record named in "BatchPrint") and unattended ("/print <job>"), and the
// PDFs that come out of the PDF queue are checked with poppler's tools.
#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "contract/product_name.h"
#include "contract/publish_to_pdf.h"
#include "jobfile/job_file.h"
#include "pdf_folder.h"
#include "platform/message_boxes.h"
#include "platform/win32/unique_handles.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_os_version.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_xml_documents.h"
#include "poppler_tools.h"
#include "print_job/print_progress.h"
#include "settings/printing_key.h"
#include "settings/resource_strings.h"
#include "settings/settings_key.h"
#include "sheaf/sheaf_io.h"
#include "sheaf_samples/sheaf_samples.h"
#include "win32_test_support.h"

namespace {

constexpr wchar_t kRecordName[] = L"9D7A33C1-5B0E-4F7A-9C1D-3E2F4A5B6C7D";

using win32test::Narrow;
using win32test::Wide;

class NoBoxes : public IMessageBoxes {
  public:
    int Show(WindowHandle, const std::wstring&, const std::wstring&, std::uint32_t) override {
        return mb::kAnswerOk;
    }
};
class NoStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return {}; }
};

using poppler::Pdf;

class PrintJobWin32Test : public ::testing::Test {
  protected:
    // As the module publishes it: a fresh record of its size, its name in
    // "BatchPrint".
    void PublishRecord(UniqueKernelHandle& mapping, UniqueMappedView& view) {
        mapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                           progress_record::kSize, kRecordName));
        ASSERT_TRUE(mapping);
        view.reset(::MapViewOfFile(mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
        ASSERT_TRUE(view);
        Win32Registry registry;
        Win32OsVersion os;
        CSystemVersion version(os);
        CSettingsKey key(registry);
        ASSERT_EQ(OpenPrintingKey(key, registry, version, kProductName), 0);
        ASSERT_TRUE(WriteStringValue(key, kBatchPrintValue, kRecordName));
    }

    void SetUp() override {
        samples_ = SBP_SHEAF_SAMPLES_DIR;
        std::replace(samples_.begin(), samples_.end(), L'/', L'\\');
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = win32test::ExecutableFolder() + L"print job tests\\" + Wide(test->name());
        // Each run starts from an empty folder: the instance never writes
        // over an earlier run's files.
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder_), ignored);
        std::filesystem::create_directories(std::filesystem::path(folder_), ignored);
        scratch_ = folder_ + L"\\tool output.txt";
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        pdfs_ = std::make_unique<poppler::PdfFolder>(scratch_);
        ASSERT_TRUE(pdfs_->known()) << "no PDF queue: run the tests through scripts/with-test-env";
    }
    void TearDown() override { ::CoUninitialize(); }

    std::wstring Sample(const wchar_t* name) const { return samples_ + L"\\" + name; }

    CBatchPrintProp& Add(const std::wstring& path) {
        const std::size_t slash = path.rfind(L'\\');
        CBatchPrintProp entry;
        SetString(entry.folder, path.substr(0, slash).c_str());
        SetString(entry.fileName, path.substr(slash + 1).c_str());
        return job_.jobEntries.At(job_.jobEntries.Append(entry));
    }

    std::wstring WriteJob(const wchar_t* name) {
        const std::wstring path = folder_ + L"\\" + name;
        NoBoxes boxes;
        NoStrings strings;
        const std::wstring caption;
        CJobFile writer(job_, files_, xml_, boxes, strings, caption);
        EXPECT_TRUE(writer.SaveJobFile(path, false));
        return path;
    }

    // Runs the demo host with the tail and returns its exit code; what it
    // writes to its error output lands in errors, when given.
    DWORD RunHost(const std::wstring& tail, std::string* errors = nullptr) {
        const std::wstring exe = win32test::ExecutableFolder() + L"SheafViewerDemo.exe";
        std::wstring line = L"\"" + exe + L"\" " + tail;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // The error output goes to a file of the test's, as a shell's
        // redirection hands it over.
        const std::wstring errorFile = folder_ + L"\\stderr.txt";
        UniqueKernelHandle errorOutput;
        if (errors != nullptr) {
            SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
            errorOutput.reset(::CreateFileW(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                            &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                            nullptr));
            if (errorOutput.get() == INVALID_HANDLE_VALUE) {
                errorOutput.release();
                ADD_FAILURE() << "cannot make the error output file";
                return 99;
            }
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdError = errorOutput.get();
        }
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, errors != nullptr, 0,
                              nullptr, nullptr, &startup, &process)) {
            ADD_FAILURE() << "cannot start the demo host";
            return 99;
        }
        UniqueKernelHandle thread(process.hThread), handle(process.hProcess);
        EXPECT_EQ(::WaitForSingleObject(handle.get(), 120000), WAIT_OBJECT_0);
        DWORD code = 99;
        ::GetExitCodeProcess(handle.get(), &code);
        if (errors != nullptr) {
            errorOutput.reset();
            *errors = poppler::ReadWholeFile(errorFile).value_or("");
        }
        return code;
    }

    // The PDFs that came out since the test started, in spool order; waits
    // (bounded) until there are `count` of them.
    std::vector<Pdf> NewPdfs(std::size_t count) { return pdfs_->New(count); }

    std::string Log(const std::wstring& jobPath) {
        return poppler::ReadWholeFile(jobPath.substr(0, jobPath.size() - 4) + L".log").value_or("");
    }

    std::wstring samples_;
    std::wstring folder_;
    std::wstring scratch_;
    std::unique_ptr<poppler::PdfFolder> pdfs_;
    Win32FileSystem files_;
    Win32XmlDocuments xml_;
    CJobState job_;
};

// Points of the standard papers.
constexpr double kA4W = 595, kA4H = 842, kA3W = 842, kA3H = 1191, kLetterW = 612, kLetterH = 792;

bool IsSize(const poppler::PageInfo& page, double w, double h) {
    return std::abs(page.width - w) < 2 && std::abs(page.height - h) < 2;
}

}  // namespace

TEST_F(PrintJobWin32Test, UnattendedPrintingGivesOnePdfPerDocumentWithTheEntrysSettings) {
    CBatchPrintProp& plan = Add(Sample(L"site-plan.sheaf"));  // 3 sheets, A4 portrait
    plan.common.copies = 2;
    plan.common.collate = true;
    plan.common.reverseOrder = true;
    plan.common.pageRange = 2;
    SetString(plan.common.printRangeStr, L"2-3");
    plan.common.orientation = 1;
    CBatchPrintProp& own = Add(Sample(L"elevations-a3-landscape.sheaf"));  // 2 sheets, 420 x 297
    own.common.useSheafPaperSize = true;
    CBatchPrintProp& letter = Add(Sample(L"details-letter.sheafx"));  // 4 sheets
    letter.common.paperSize = 1;
    letter.common.orientation = 1;
    letter.common.printColor = 2;
    letter.common.markupColor = 2;
    Add(Sample(L"no-such-document.sheaf"));
    CBatchPrintProp& landscape = Add(Sample(L"site-plan.sheafx"));
    landscape.common.orientation = 2;
    landscape.common.printColor = 1;
    landscape.common.markupColor = 1;
    SetString(landscape.common.printerName, L"Printer Gone Away");
    CBatchPrintProp& image = Add(Sample(L"tabloid-landscape.sheaf"));
    image.common.printAsImage = true;
    image.common.orientation = 2;
    const std::wstring jobPath = WriteJob(L"week job.bpj");

    EXPECT_EQ(RunHost(L"/print " + jobPath), 1u);  // one document is missing

    const std::vector<Pdf> pdfs = NewPdfs(5);
    ASSERT_EQ(pdfs.size(), 5u);
    EXPECT_EQ(pdfs[0].info.title, "site-plan.sheaf");
    EXPECT_EQ(pdfs[1].info.title, "elevations-a3-landscape.sheaf");
    EXPECT_EQ(pdfs[2].info.title, "details-letter.sheafx");
    EXPECT_EQ(pdfs[3].info.title, "site-plan.sheafx");
    EXPECT_EQ(pdfs[4].info.title, "tabloid-landscape.sheaf");

    // Sheets 2 and 3, reversed, two collated copies: 3 2 3 2.
    ASSERT_EQ(pdfs[0].info.pages, 4);
    const char* expectedSheets[] = {"Sheet 3 of 3", "Sheet 2 of 3", "Sheet 3 of 3", "Sheet 2 of 3"};
    for (int page = 1; page <= 4; ++page) {
        EXPECT_NE(poppler::PageText(pdfs[0].path, page, scratch_)
                      .value_or("")
                      .find(expectedSheets[page - 1]),
                  std::string::npos)
            << "page " << page;
        EXPECT_TRUE(IsSize(pdfs[0].info.pageInfo[page - 1], kA4W, kA4H));
        EXPECT_EQ(pdfs[0].info.pageInfo[page - 1].rotation, 0);
    }
    // The document's own paper: A3, turned to landscape.
    ASSERT_EQ(pdfs[1].info.pages, 2);
    EXPECT_TRUE(IsSize(pdfs[1].info.pageInfo[0], kA3W, kA3H));
    EXPECT_EQ(pdfs[1].info.pageInfo[0].rotation, 90);
    // Letter by its paper identifier, in grayscale: no colour on the page.
    ASSERT_EQ(pdfs[2].info.pages, 4);
    EXPECT_TRUE(IsSize(pdfs[2].info.pageInfo[0], kLetterW, kLetterH));
    const std::optional<poppler::Raster> gray = poppler::Render(pdfs[2].path, 1, 30, scratch_);
    ASSERT_TRUE(gray);
    EXPECT_GT(poppler::InkedPixels(*gray), 100u);
    EXPECT_EQ(poppler::ColouredPixels(*gray), 0u);
    // Landscape on the default printer in black and white: the rendered page
    // is wider than tall, and free of colour.
    ASSERT_EQ(pdfs[3].info.pages, 3);
    const std::optional<poppler::Raster> bw = poppler::Render(pdfs[3].path, 1, 30, scratch_);
    ASSERT_TRUE(bw);
    EXPECT_GT(bw->width, bw->height);
    EXPECT_GT(poppler::InkedPixels(*bw), 100u);
    EXPECT_EQ(poppler::ColouredPixels(*bw), 0u);
    // In colour, printed as an image: colour is there.
    ASSERT_EQ(pdfs[4].info.pages, 1);
    const std::optional<poppler::Raster> colour = poppler::Render(pdfs[4].path, 1, 30, scratch_);
    ASSERT_TRUE(colour);
    EXPECT_GT(colour->width, colour->height);
    EXPECT_GT(poppler::ColouredPixels(*colour), 100u);

    const std::string log = Log(jobPath);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(log.find("no-such-document.sheaf - skipped: the document is missing"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("site-plan.sheafx: the printer Printer Gone Away is not installed; printed "
                       "on the default printer SheafPDF."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Summary: 6 documents, 5 printed"), std::string::npos) << log;
    // Nothing failed, so there is nothing to print again.
    EXPECT_EQ(log.find("To print again"), std::string::npos);
}

TEST_F(PrintJobWin32Test, TheInstanceReportsThroughTheRecordNamedInBatchPrint) {
    // A folder of its own: documents in natural order, a damaged one, and a
    // document of the other form, which the module does not count.
    const std::wstring set = folder_ + L"\\Sheet Set";
    ::CreateDirectoryW(set.c_str(), nullptr);
    std::string error;
    for (const SheafSample& sample : SheafMakeSamples()) {
        if (sample.fileName == "site-plan.sheaf") {
            for (const char* name : {"plan 10.sheaf", "plan 2.sheaf"}) {
                ASSERT_TRUE(SaveSheafFile(std::filesystem::path(set) / name, sample.document,
                                          SheafForm::kBinary, error))
                    << error;
            }
        }
        if (sample.fileName == "site-plan.sheafx") {
            ASSERT_TRUE(SaveSheafFile(std::filesystem::path(set) / "other.sheafx", sample.document,
                                      SheafForm::kText, error));
        }
    }
    ASSERT_TRUE(files_.ReplaceFileWith(set + L"\\plan 3.sheaf", "damaged beyond reading"));
    CBatchPrintProp& folder = Add(set);
    folder.common.pageRange = 2;
    SetString(folder.common.printRangeStr, L"1");
    Add(Sample(L"tabloid-landscape.sheaf"));
    const std::wstring jobPath = WriteJob(L"with record.bpj");

    UniqueKernelHandle mapping;
    UniqueMappedView view;
    ASSERT_NO_FATAL_FAILURE(PublishRecord(mapping, view));

    EXPECT_EQ(RunHost(jobPath), 1u);

    const auto* bytes = static_cast<const unsigned char*>(view.get());
    std::int32_t count = 0, failed = 0;
    std::memcpy(&count, bytes + progress_record::kProgressCountOffset, 4);
    std::memcpy(&failed, bytes + progress_record::kPrintFailedOffset, 4);
    EXPECT_EQ(count, 5);  // the four documents in the folder and the tabloid
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(bytes[progress_record::kPrintDoneOffset], 1);

    // The job of what failed, beside the job, readable by the module's code
    // (read before the PDF tools run: after them, MSXML cannot be created
    // in this process under Wine).
    const std::wstring again = folder_ + L"\\with record.failed.bpj";
    CJobState reread;
    NoBoxes boxes;
    NoStrings strings;
    const std::wstring caption;
    CJobFile reader(reread, files_, xml_, boxes, strings, caption);
    ASSERT_EQ(reader.LoadJobFile(again), 1);
    EXPECT_STREQ(reread.jobEntries.At(0).fileName, L"plan 3.sheaf");
    EXPECT_STREQ(reread.jobEntries.At(0).common.printRangeStr, L"1");

    const std::vector<Pdf> pdfs = NewPdfs(4);
    ASSERT_EQ(pdfs.size(), 4u);
    EXPECT_EQ(pdfs[0].info.title, "other.sheafx");
    EXPECT_EQ(pdfs[1].info.title, "plan 2.sheaf");
    EXPECT_EQ(pdfs[2].info.title, "plan 10.sheaf");
    EXPECT_EQ(pdfs[3].info.title, "tabloid-landscape.sheaf");
    EXPECT_EQ(pdfs[0].info.pages, 1);

    const std::string log = Log(jobPath);
    EXPECT_NE(log.find("plan 3.sheaf - failed: the document is damaged"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed documents:"), std::string::npos);
    EXPECT_NE(log.find(Narrow(again)), std::string::npos) << log;
}

TEST_F(PrintJobWin32Test, AnUnreadableJobEndsTheMonitoringAsFailedAndExitsWithTwo) {
    UniqueKernelHandle mapping;
    UniqueMappedView view;
    ASSERT_NO_FATAL_FAILURE(PublishRecord(mapping, view));
    const std::wstring jobPath = folder_ + L"\\not a job.bpj";
    ASSERT_TRUE(files_.ReplaceFileWith(jobPath, "this is no XML"));

    EXPECT_EQ(RunHost(jobPath), 2u);

    const auto* bytes = static_cast<const unsigned char*>(view.get());
    std::int32_t failed = 0;
    std::memcpy(&failed, bytes + progress_record::kPrintFailedOffset, 4);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(bytes[progress_record::kPrintDoneOffset], 1);
    // A file that is no job gets no log: what lies beside it may be a file
    // of the user's.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder_ + L"\\not a job.log")));

    // Unattended, the console hears why nothing printed and no log came.
    std::string errors;
    EXPECT_EQ(RunHost(L"/print " + folder_ + L"\\absent.bpj", &errors), 2u);
    EXPECT_NE(errors.find("The job cannot be printed: the file does not exist."), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("No log was written: the job file could not be read"), std::string::npos)
        << errors;
    EXPECT_EQ(RunHost(L"/print", &errors), 2u);
    EXPECT_EQ(errors,
              "The job cannot be printed: no job file was named.\r\n"
              "No log was written: no job file was named.\r\n");
}

// A job saved under the name its log would have keeps its bytes: the log is
// not written over it, whatever the case of its extension.
TEST_F(PrintJobWin32Test, AJobNamedLikeItsLogIsNeverWrittenOver) {
    Add(Sample(L"site-plan.sheaf"));
    const std::wstring jobPath = WriteJob(L"week.LOG");
    const std::optional<std::string> before = poppler::ReadWholeFile(jobPath);
    ASSERT_TRUE(before.has_value());

    std::string errors;
    EXPECT_EQ(RunHost(L"/print " + jobPath, &errors), 0u);

    EXPECT_EQ(poppler::ReadWholeFile(jobPath), before);
    EXPECT_NE(errors.find("No log was written: its path "), std::string::npos) << errors;
    EXPECT_NE(errors.find("is the job file's own."), std::string::npos) << errors;
    EXPECT_NE(errors.find("Summary: 1 document, 1 printed"), std::string::npos) << errors;
    NewPdfs(1);
}

TEST_F(PrintJobWin32Test, UnattendedPrintingSaysOnItsConsoleWhenTheLogCannotBeWritten) {
    Add(Sample(L"site-plan.sheaf"));
    Add(Sample(L"no-such-document.sheaf"));
    const std::wstring jobPath = WriteJob(L"week.bpj");
    // A folder stands where the log would go.
    ASSERT_TRUE(::CreateDirectoryW((folder_ + L"\\week.log").c_str(), nullptr));

    std::string errors;
    EXPECT_EQ(RunHost(L"/print " + jobPath, &errors), 1u);

    EXPECT_NE(errors.find("No log was written: "), std::string::npos) << errors;
    EXPECT_NE(errors.find("week.log cannot be written."), std::string::npos) << errors;
    EXPECT_NE(errors.find("Summary: 2 documents, 1 printed"), std::string::npos) << errors;
    EXPECT_NE(errors.find("1 missing"), std::string::npos) << errors;
    NewPdfs(1);  // the spooler's output of this test is not left to the next
}

TEST_F(PrintJobWin32Test, ARecordAlreadyMarkedDonePrintsNothingAndSaysSo) {
    // The user cancelled before the instance got going: it reads the byte
    // in the real mapping and stops before the first page.
    Add(Sample(L"site-plan.sheaf"));
    Add(Sample(L"tabloid-landscape.sheaf"));
    const std::wstring jobPath = WriteJob(L"cancelled.bpj");
    UniqueKernelHandle mapping;
    UniqueMappedView view;
    ASSERT_NO_FATAL_FAILURE(PublishRecord(mapping, view));
    static_cast<unsigned char*>(view.get())[progress_record::kPrintDoneOffset] = 1;

    EXPECT_EQ(RunHost(jobPath), 1u);

    const auto* bytes = static_cast<const unsigned char*>(view.get());
    std::int32_t count = 0, failed = 0;
    std::memcpy(&count, bytes + progress_record::kProgressCountOffset, 4);
    std::memcpy(&failed, bytes + progress_record::kPrintFailedOffset, 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(bytes[progress_record::kPrintDoneOffset], 1);
    const std::string log = Log(jobPath);
    EXPECT_NE(log.find("site-plan.sheaf - not printed: printing was stopped"), std::string::npos)
        << log;
    EXPECT_NE(log.find("tabloid-landscape.sheaf - not printed: printing was stopped"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("cancelled.failed.bpj"), std::string::npos) << log;
}

TEST_F(PrintJobWin32Test, PublishesThePdfEntriesIntoOnePdfBesideTheJobAndPrintsTheOthers) {
    CBatchPrintProp& mixed = Add(Sample(L"mixed-sizes.sheaf"));  // A4, A3 wide, A4 wide
    SetString(mixed.common.printerName, kPublishToPdfPrinter);
    mixed.common.useSheafPaperSize = true;
    CBatchPrintProp& printed = Add(Sample(L"site-plan.sheaf"));  // on the default printer
    printed.common.pageRange = 2;
    SetString(printed.common.printRangeStr, L"1");
    CBatchPrintProp& copies = Add(Sample(L"elevations-a3-landscape.sheaf"));
    SetString(copies.common.printerName, L"publish to pdf");
    copies.common.paperSize = 9;  // A4, turned to suit the sheets
    copies.common.copies = 2;
    copies.common.collate = true;
    CBatchPrintProp& a2 = Add(Sample(L"sections-a2-cm.sheafx"));
    SetString(a2.common.printerName, kPublishToPdfPrinter);
    a2.common.useSheafPaperSize = true;
    a2.common.reverseOrder = true;
    const std::wstring jobPath = WriteJob(L"publish job.bpj");

    EXPECT_EQ(RunHost(L"/print " + jobPath), 0u);
    EXPECT_EQ(RunHost(L"/print " + jobPath), 0u);

    const std::string pdf = poppler::UnixPath(folder_ + L"\\publish job.pdf");
    const std::optional<std::string> check = poppler::RunShell(
        "{ qpdf --check " + poppler::Quoted(pdf) + "; echo status $?; }", scratch_);
    ASSERT_TRUE(check);
    EXPECT_NE(check->find("No syntax or stream encoding errors found"), std::string::npos)
        << *check;
    EXPECT_NE(check->find("status 0"), std::string::npos) << *check;
    const std::optional<poppler::PdfInfo> info = poppler::Info(pdf, scratch_);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, "publish job");
    ASSERT_EQ(info->pages, 3 + 4 + 2);
    const std::pair<double, double> sizes[] = {{kA4W, kA4H}, {kA3H, kA3W}, {kA4H, kA4W},
                                               {kA4H, kA4W}, {kA4H, kA4W}, {kA4H, kA4W},
                                               {kA4H, kA4W}, {1684, 1191}, {1684, 1191}};
    for (int page = 0; page < info->pages; ++page) {
        EXPECT_TRUE(IsSize(info->pageInfo[page], sizes[page].first, sizes[page].second))
            << "page " << page + 1 << ": " << info->pageInfo[page].width << " x "
            << info->pageInfo[page].height;
        EXPECT_EQ(info->pageInfo[page].rotation, 0);
    }
    // The second run claimed the next name; nothing is left aside.
    const std::optional<poppler::PdfInfo> second =
        poppler::Info(poppler::UnixPath(folder_ + L"\\publish job (2).pdf"), scratch_);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pages, 9);
    WIN32_FIND_DATAW found{};
    UniqueFindHandle aside(::FindFirstFileW((folder_ + L"\\~*").c_str(), &found));
    EXPECT_EQ(aside.get(), INVALID_HANDLE_VALUE) << Narrow(found.cFileName);

    // The printer entry printed as ever, once a run.
    const std::vector<Pdf> pdfs = NewPdfs(2);
    ASSERT_EQ(pdfs.size(), 2u);
    for (const Pdf& p : pdfs) {
        EXPECT_EQ(p.info.title, "site-plan.sheaf");
        EXPECT_EQ(p.info.pages, 1);
    }

    const std::string log = Log(jobPath);
    const std::string folder = Narrow(folder_);
    for (const std::string& line :
         {"Published into " + folder + "\\publish job (2).pdf: 3 documents, 9 pages.",
          "1. " + Narrow(Sample(L"mixed-sizes.sheaf")) + " - published into the PDF, 3 pages",
          "2. " + Narrow(Sample(L"site-plan.sheaf")) + " - printed",
          "3. " + Narrow(Sample(L"elevations-a3-landscape.sheaf")) +
              " - published into the PDF, 4 pages",
          "4. " + Narrow(Sample(L"sections-a2-cm.sheafx")) + " - published into the PDF, 2 pages",
          std::string("Summary: 4 documents, 1 printed")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("3 published, 0 failed"), std::string::npos) << log;
}

TEST_F(PrintJobWin32Test, AStopWhilePublishingLeavesNoPdfAndNothingPublished) {
    // Long enough to be stopped between its pages: 120 sheets in 400
    // copies, the job's only document.
    CBatchPrintProp& many = Add(Sample(L"many-sheets.sheaf"));
    SetString(many.common.printerName, kPublishToPdfPrinter);
    many.common.copies = 400;
    const std::wstring jobPath = WriteJob(L"stopped publish.bpj");
    UniqueKernelHandle mapping;
    UniqueMappedView view;
    ASSERT_NO_FATAL_FAILURE(PublishRecord(mapping, view));
    // The user presses stop once the PDF is being written.
    const std::wstring aside = folder_ + L"\\~stopped publish.pdf.publishing";
    bool sawAside = false;
    std::thread stopper([&] {
        for (int waited = 0; waited < 60000 && !sawAside; waited += 5) {
            sawAside = ::GetFileAttributesW(aside.c_str()) != INVALID_FILE_ATTRIBUTES;
            if (!sawAside) ::Sleep(5);
        }
        static_cast<volatile unsigned char*>(view.get())[progress_record::kPrintDoneOffset] = 1;
    });

    const DWORD code = RunHost(jobPath);
    stopper.join();

    EXPECT_TRUE(sawAside);
    EXPECT_EQ(code, 1u);
    for (const wchar_t* left : {L"\\stopped publish.pdf", L"\\~stopped publish.pdf.publishing"})
        EXPECT_EQ(::GetFileAttributesW((folder_ + left).c_str()), INVALID_FILE_ATTRIBUTES)
            << Narrow(left);
    const std::string log = Log(jobPath);
    EXPECT_NE(log.find("many-sheets.sheaf - not published: stopped"), std::string::npos) << log;
    EXPECT_EQ(log.find("Published into"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped publish.failed.bpj"), std::string::npos) << log;
}
