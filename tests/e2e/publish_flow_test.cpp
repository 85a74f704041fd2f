// A job published the whole way under Wine: the demo host's "Batch Print…"
// opens the wizard, the samples of every paper (the mixed-size documents
// among them) are put into the job through the folder tree, the host's print
// settings dialog switches every entry to "Publish to PDF" by its printer
// list and gives them their own paper sizes, one entry a paper of the
// dialog's table, one two copies and one a page range; the job is saved
// through the save dialog and printed by the host's printing instance. The
// one PDF beside the job is read with qpdf and poppler's tools: its pages in
// job order, each sheet on its own paper, the copies, the range and the
// bookmarks. A second print of the job publishes under a new name and leaves
// the first file as it was.
#include <windows.h>
// After windows.h, which they need.
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "contract/publish_to_pdf.h"
#include "demo_host/demo_host_ids.h"
#include "demo_host_process.h"
#include "host_process.h"
#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"
#include "platform/win32/win32_module_info.h"
#include "print_job/poppler_tools.h"
#include "selection_driver.h"
#include "settings/resource_ids.h"
#include "settings_page_driver.h"
#include "sheaf_samples/sheaf_samples.h"
#include "viewer_control/print_settings_ids.h"
#include "win32/win32_test_support.h"
#include "wizard_driver.h"

namespace {

using namespace std::chrono_literals;
using win32test::Narrow;

constexpr wchar_t kEnded[] = L"Batch print ended (";
constexpr wchar_t kSamplesFolder[] = L"sbp published samples";
constexpr wchar_t kJobName[] = L"week";

// A page as it shows, in points.
struct Paper {
    double width;
    double height;
    const char* name;
};
constexpr double kMm = 72.0 / 25.4;
constexpr Paper kA4Portrait{210 * kMm, 297 * kMm, "A4 portrait"};
constexpr Paper kA4Landscape{297 * kMm, 210 * kMm, "A4 landscape"};
constexpr Paper kA3Landscape{420 * kMm, 297 * kMm, "A3 landscape"};
constexpr Paper kA2Landscape{594 * kMm, 420 * kMm, "A2 landscape"};
constexpr Paper kLetter{612, 792, "Letter"};
constexpr Paper kTabloidLandscape{1224, 792, "Tabloid landscape"};

struct Page {
    int sheet;  // from 1
    Paper paper;
};

// The job, in its order: the document, the title its sheets show, its sheet
// count, and the pages it publishes.
struct Entry {
    const wchar_t* file;
    const char* title;
    int sheets;
    std::vector<Page> pages;
};
const std::vector<Entry>& Job() {
    static const std::vector<Entry> job = {
        // Two copies, collated.
        {L"site-plan.sheaf",
         "Site plan",
         3,
         {{1, kA4Portrait},
          {2, kA4Portrait},
          {3, kA4Portrait},
          {1, kA4Portrait},
          {2, kA4Portrait},
          {3, kA4Portrait}}},
        {L"mixed-sizes.sheaf",
         "Mixed set",
         3,
         {{1, kA4Portrait}, {2, kA3Landscape}, {3, kA4Landscape}}},
        {L"elevations-a3-landscape.sheaf", "Elevations", 2, {{1, kA3Landscape}, {2, kA3Landscape}}},
        // Sheets 2-3 of four.
        {L"details-letter.sheafx", "Details", 4, {{2, kLetter}, {3, kLetter}}},
        // On Tabloid chosen from the dialog's papers, turned to landscape.
        {L"tabloid-landscape.sheaf", "Wiring", 1, {{1, kTabloidLandscape}}},
        {L"sections-a2-cm.sheafx", "Sections", 2, {{1, kA2Landscape}, {2, kA2Landscape}}},
        {L"mixed-sizes.sheafx",
         "Mixed set",
         3,
         {{1, kA4Portrait}, {2, kA3Landscape}, {3, kA4Landscape}}},
    };
    return job;
}
constexpr int kCopiesRow = 0;
constexpr int kRangeRow = 3;
constexpr int kPickedPaperRow = 4;

int EndedCount(const std::wstring& status) {
    if (status.rfind(kEnded, 0) != 0) return 0;
    return _wtoi(status.c_str() + std::size(kEnded) - 1);
}

// Printing instances of the demo host running beside the host itself.
int InstancesBeside(DWORD host) {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"SheafViewerDemo.exe") == 0 && entry.th32ProcessID != host)
            ++count;
    ::CloseHandle(snapshot);
    return count;
}

// The names of the PDFs in a folder.
std::set<std::wstring> PdfsIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.path().extension() == L".pdf") names.insert(item.path().filename().wstring());
    return names;
}

// The names of every file in a folder.
std::set<std::wstring> FilesIn(const std::wstring& folder) {
    std::set<std::wstring> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        names.insert(item.path().filename().wstring());
    return names;
}

// The progress dialog of the host process: the dialog with the status line.
HWND FindProgressDialog(DWORD processId) {
    return win32test::FindTopLevel([processId](HWND w) {
        return win32test::ProcessOf(w) == processId && e2e::ClassOf(w) == L"#32770" &&
               ::IsWindowVisible(w) && ::GetDlgItem(w, IDC_PROGRESS_STATUS) != nullptr;
    });
}

// A page's size as it shows: a page turned by its rotation shows its sides
// swapped.
bool Shows(const poppler::PageInfo& page, const Paper& paper) {
    const bool turned = page.rotation % 180 != 0;
    const double w = turned ? page.height : page.width;
    const double h = turned ? page.width : page.height;
    return std::abs(w - paper.width) <= 1 && std::abs(h - paper.height) <= 1;
}

// What tells one file from another and from its earlier self: its file
// number, its size and when it was last written. A file written over, or
// replaced by a move, shows another; the same job published again gives the
// same bytes, so the bytes alone cannot tell.
struct FileIdentity {
    DWORD volume = 0, indexHigh = 0, indexLow = 0, sizeHigh = 0, sizeLow = 0;
    FILETIME written{};
    bool operator==(const FileIdentity& o) const {
        return volume == o.volume && indexHigh == o.indexHigh && indexLow == o.indexLow &&
               sizeHigh == o.sizeHigh && sizeLow == o.sizeLow &&
               ::CompareFileTime(&written, &o.written) == 0;
    }
};
std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = ::GetFileInformationByHandle(file, &info) != FALSE;
    ::CloseHandle(file);
    if (!read) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
                        info.nFileSizeHigh,        info.nFileSizeLow,   info.ftLastWriteTime};
}

struct Bookmark {
    int depth = 0;
    int page = 0;  // from 1; 0 when it leads nowhere
    std::string title;
};

class PublishFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = win32test::ExecutableFolder() + L"publish flow tests";
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(folder_), ignored);
        jobFolder_ = folder_ + L"\\job folder";
        ASSERT_TRUE(std::filesystem::create_directories(std::filesystem::path(jobFolder_)));
        job_ = jobFolder_ + L"\\" + kJobName + L".bpj";
        scratch_ = folder_ + L"\\tool output.txt";

        // The samples in a folder of the user's Documents, where the tree
        // reaches them.
        wchar_t documents[MAX_PATH] = {};
        ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, documents), S_OK);
        samples_ = std::wstring(documents) + L"\\" + kSamplesFolder;
        std::filesystem::remove_all(std::filesystem::path(samples_), ignored);
        ASSERT_TRUE(std::filesystem::create_directories(std::filesystem::path(samples_)));
        std::string error;
        ASSERT_TRUE(SheafWriteSamples(std::filesystem::path(samples_), error)) << error;

        Win32ModuleInfo info;
        const ModuleHandle strings = info.LoadResourceModule(win32test::ExecutableFolder() +
                                                             L"en-US\\SheafBatchPrintRes.dll");
        ASSERT_NE(strings, 0u);
        documentsLabel_ = info.LoadResourceString(strings, IDS_TREE_DOCUMENTS);
        info.FreeResourceModule(strings);
        ASSERT_FALSE(documentsLabel_.empty());

        host_ = std::make_unique<e2e::DemoHost>();
        ASSERT_NE(host_->window(), nullptr) << "the demo host's window came up";
        wizard_ = std::make_unique<e2e::WizardDriver>(host_->processId());
    }
    void TearDown() override {
        if (wizard_ && wizard_->WizardOpen()) {
            if (HWND dialog = wizard_->FindTopLevel(
                    [](HWND w) { return win32test::WindowText(w) == e2e::kPrintSettingsTitle; }))
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            wizard_->CloseEverything();
        }
        wizard_.reset();
        host_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(samples_), ignored);
    }

    // "Batch Print…", then Next to the file selection page.
    void OpenWizard() {
        host_->Command(kCommandBatchPrint);
        ASSERT_NE(wizard_->WaitForWizard(), nullptr) << "Batch Print opened the wizard";
        ASSERT_TRUE(wizard_->WaitForPage(0));
        ASSERT_TRUE(wizard_->ClickAndWaitForPage(IDOK, 1));
    }

    // Each document of the job clicked in the tree and added, one by one,
    // so that the job has them in its order.
    void AddTheSamples() {
        e2e::SelectionPageDriver page(*wizard_, host_->processId());
        ASSERT_TRUE(page.ok());
        HTREEITEM folder = page.Find({documentsLabel_, kSamplesFolder});
        ASSERT_NE(folder, nullptr) << "the samples under " << Narrow(documentsLabel_);
        int rows = 0;
        for (const Entry& entry : Job()) {
            HTREEITEM item = page.Child(folder, entry.file);
            ASSERT_NE(item, nullptr) << Narrow(entry.file);
            ASSERT_TRUE(page.Click(item));
            ASSERT_TRUE(page.Add(++rows)) << Narrow(entry.file);
        }
        ASSERT_TRUE(e2e::WaitUntil([&] { return wizard_->Enabled(IDOK); }));
        ASSERT_TRUE(wizard_->ClickAndWaitForPage(IDOK, 2));
    }

    // Through the host's print settings dialog, as a user goes: every entry
    // to "Publish to PDF" on its own paper, then one a paper of the list,
    // one two copies and one a range.
    void ChooseThePublishSettings() {
        e2e::SettingsPageDriver page(*wizard_, host_->processId());
        ASSERT_TRUE(page.ok());
        ASSERT_EQ(page.Rows(), static_cast<int>(Job().size()));
        for (std::size_t row = 0; row < Job().size(); ++row)
            ASSERT_EQ(page.Cell(static_cast<int>(row), 0), Job()[row].file) << "in the job's order";

        ASSERT_TRUE(page.Select(page.AllRows()));
        {
            const e2e::PrintSettingsDialog dialog = page.OpenDialog();
            ASSERT_NE(dialog.window(), nullptr) << "the host's print settings dialog opened";
            ASSERT_TRUE(dialog.Choose(IDC_PRINTER, kPublishToPdfPrinter))
                << "the dialog's printers offer \"Publish to PDF\"";
            ASSERT_TRUE(dialog.SetChecked(IDC_USE_SHEAF_PAPER, true));
            ASSERT_TRUE(dialog.Confirm());
        }
        ASSERT_TRUE(e2e::WaitUntil([&] {
            const std::vector<std::wstring> printers = page.Column(e2e::kPrinterColumn);
            return std::all_of(printers.begin(), printers.end(),
                               [](const std::wstring& p) { return p == kPublishToPdfPrinter; });
        })) << "every row shows the destination as its printer";

        ASSERT_TRUE(page.Select({kPickedPaperRow}));
        {
            const e2e::PrintSettingsDialog dialog = page.OpenDialog();
            ASSERT_NE(dialog.window(), nullptr);
            EXPECT_EQ(dialog.Chosen(IDC_PRINTER), kPublishToPdfPrinter)
                << "the dialog opens on the entry's destination";
            ASSERT_TRUE(dialog.SetChecked(IDC_USE_SHEAF_PAPER, false));
            ASSERT_TRUE(dialog.Choose(IDC_PAPER, L"Tabloid")) << "the standard papers";
            dialog.Click(IDC_LANDSCAPE);
            ASSERT_TRUE(dialog.Confirm());
        }
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return page.Cell(kPickedPaperRow, e2e::kOrientationColumn) == L"Landscape"; }));

        ASSERT_TRUE(page.Select({kCopiesRow}));
        {
            const e2e::PrintSettingsDialog dialog = page.OpenDialog();
            ASSERT_NE(dialog.window(), nullptr);
            dialog.Type(IDC_COPIES, L"2");
            ASSERT_TRUE(dialog.SetChecked(IDC_COLLATE, true));
            ASSERT_TRUE(dialog.Confirm());
        }
        ASSERT_TRUE(
            e2e::WaitUntil([&] { return page.Cell(kCopiesRow, e2e::kCopiesColumn) == L"2"; }));

        ASSERT_TRUE(page.Select({kRangeRow}));
        {
            const e2e::PrintSettingsDialog dialog = page.OpenDialog();
            ASSERT_NE(dialog.window(), nullptr);
            dialog.Click(IDC_RANGE_TEXT);
            dialog.Type(IDC_RANGE, L"2-3");
            ASSERT_TRUE(dialog.Confirm()) << "the range is taken";
        }
        ASSERT_EQ(page.Column(e2e::kPrinterColumn),
                  std::vector<std::wstring>(Job().size(), kPublishToPdfPrinter))
            << "the later passes kept the destination";
        ASSERT_TRUE(wizard_->ClickAndWaitForPage(IDOK, 3));
    }

    // Saved through the save dialog, then Finish.
    void SaveAndFinish() {
        wizard_->Click(IDC_SAVE_JOB);
        ASSERT_TRUE(wizard_->ChooseFile(wizard_->WaitForFileDialog(), job_));
        ASSERT_TRUE(e2e::WaitUntil([&] { return !e2e::ReadFileBytes(job_).empty(); }));
        Finish();
    }

    // Finish; a job equal to its file is not offered for saving, but should
    // the wizard ask, the job is saved over its file.
    void Finish() {
        wizard_->Click(IDOK);
        for (int i = 0; i < 5 && !e2e::WaitUntil([&] { return !wizard_->WizardOpen(); }, 2s); ++i) {
            const e2e::Box box = wizard_->WaitForBox();
            if (box.window == nullptr) continue;
            ADD_FAILURE() << "Finish asked: " << Narrow(box.text);
            const bool yes =
                std::find(box.buttons.begin(), box.buttons.end(), IDYES) != box.buttons.end();
            wizard_->Answer(box, yes ? IDYES : IDOK);
        }
        ASSERT_FALSE(wizard_->WizardOpen()) << "Finish closed the wizard";
    }

    // Until the host is called back for print n and its printing instance
    // has ended; a message box the module shows instead (a failed print
    // waits for its answer) ends the wait too, and the test.
    void WaitForPrint(int n) {
        HWND box = nullptr;
        e2e::WaitUntil(
            [&] {
                box = wizard_->FindTopLevel(
                    [](HWND w) { return ::GetDlgItem(w, e2e::kMessageText) != nullptr; });
                return box != nullptr || (EndedCount(host_->Status()) >= n &&
                                          InstancesBeside(host_->processId()) == 0);
            },
            180s);
        const std::string log = e2e::ReadFileBytes(jobFolder_ + L"\\" + kJobName + L".log");
        ASSERT_EQ(box, nullptr) << "the module says: "
                                << Narrow(
                                       win32test::WindowText(::GetDlgItem(box, e2e::kMessageText)))
                                << "\nthe log:\n"
                                << log;
        ASSERT_EQ(EndedCount(host_->Status()), n)
            << "called back once per print; status: " << Narrow(host_->Status())
            << ", instances running: " << InstancesBeside(host_->processId());
        EXPECT_NE(log.find("\nEnded: "), std::string::npos) << log;
        EXPECT_NE(log.find("Summary: " + std::to_string(Job().size()) + " documents, 0 printed, " +
                           std::to_string(Job().size()) + " published, 0 failed"),
                  std::string::npos)
            << log;
        for (const Entry& entry : Job()) {
            const std::string line = Narrow(entry.file) + " - published into the PDF, " +
                                     std::to_string(entry.pages.size()) + " page";
            EXPECT_NE(log.find(line), std::string::npos) << "wanted " << line << " in:\n" << log;
        }
    }

    std::string Tool(const std::string& command) {
        return poppler::RunShell(command, scratch_).value_or("(the tool gave nothing)");
    }
    std::string UnixPath(const std::wstring& name) {
        return poppler::UnixPath(jobFolder_ + L"\\" + name);
    }

    void ExpectQpdfCheckClean(const std::wstring& name) {
        const std::string out =
            Tool("{ qpdf --check " + poppler::Quoted(UnixPath(name)) + "; echo \"exit $?\"; }");
        EXPECT_NE(out.find("No syntax or stream encoding errors"), std::string::npos) << out;
        EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
    }

    // The outline as qpdf reads it: depth, page and title, in order.
    std::vector<Bookmark> Outline(const std::wstring& name) {
        const std::string out = Tool(
            "qpdf --json --json-key=outlines " + poppler::Quoted(UnixPath(name)) +
            " | jq -r 'def marks(d): .[] | \"\\(d)\\t\\(.destpageposfrom1 // 0)\\t\\(.title)\","
            " (.kids // [] | marks(d + 1)); .outlines | marks(0)'");
        std::vector<Bookmark> marks;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            Bookmark mark;
            std::string depth, page;
            if (!std::getline(fields, depth, '\t') || !std::getline(fields, page, '\t')) {
                ADD_FAILURE() << "not an outline line: " << line;
                continue;
            }
            std::getline(fields, mark.title);
            mark.depth = std::atoi(depth.c_str());
            mark.page = std::atoi(page.c_str());
            marks.push_back(mark);
        }
        return marks;
    }

    std::wstring folder_;
    std::wstring jobFolder_;
    std::wstring job_;
    std::wstring scratch_;
    std::wstring samples_;
    std::wstring documentsLabel_;
    std::unique_ptr<e2e::DemoHost> host_;
    std::unique_ptr<e2e::WizardDriver> wizard_;
};

TEST_F(PublishFlowTest, AJobOfEveryPaperPublishesIntoOnePdfInJobOrder) {
    ASSERT_NO_FATAL_FAILURE(OpenWizard());
    ASSERT_NO_FATAL_FAILURE(AddTheSamples());
    ASSERT_NO_FATAL_FAILURE(ChooseThePublishSettings());
    ASSERT_NO_FATAL_FAILURE(SaveAndFinish());
    ASSERT_NO_FATAL_FAILURE(WaitForPrint(1));

    const std::wstring pdfName = std::wstring(kJobName) + L".pdf";
    ASSERT_EQ(PdfsIn(jobFolder_), std::set<std::wstring>{pdfName})
        << "one PDF, named after the job, beside it";
    ExpectQpdfCheckClean(pdfName);

    // Every page in job order, on its sheet's paper, showing its sheet.
    std::size_t pageCount = 0;
    for (const Entry& entry : Job()) pageCount += entry.pages.size();
    const std::string pdf = UnixPath(pdfName);
    const std::optional<poppler::PdfInfo> info = poppler::Info(pdf, scratch_);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->title, Narrow(kJobName)) << "the document information names the job";
    ASSERT_EQ(info->pages, static_cast<int>(pageCount));
    ASSERT_EQ(info->pageInfo.size(), pageCount);
    const std::string text = Tool("pdftotext " + poppler::Quoted(pdf) + " -");
    std::vector<std::string> pageTexts;
    for (std::size_t start = 0, end; (end = text.find('\f', start)) != std::string::npos;
         start = end + 1)
        pageTexts.push_back(text.substr(start, end - start));
    ASSERT_EQ(pageTexts.size(), pageCount) << "pdftotext found every page";

    std::vector<Bookmark> expected;
    std::size_t at = 0;
    for (const Entry& entry : Job()) {
        expected.push_back({0, static_cast<int>(at + 1), Narrow(entry.file)});
        std::set<int> marked;
        for (std::size_t i = 0; i < entry.pages.size(); ++i, ++at) {
            const Page& page = entry.pages[i];
            SCOPED_TRACE("page " + std::to_string(at + 1) + ": " + Narrow(entry.file) + ", sheet " +
                         std::to_string(page.sheet));
            const poppler::PageInfo& shown = info->pageInfo[at];
            EXPECT_TRUE(Shows(shown, page.paper))
                << "on " << page.paper.name << " (" << page.paper.width << " x "
                << page.paper.height << " pt), shows " << shown.width << " x " << shown.height
                << " pt turned " << shown.rotation;
            EXPECT_NE(pageTexts[at].find(entry.title), std::string::npos) << pageTexts[at];
            const std::string sheetText =
                "Sheet " + std::to_string(page.sheet) + " of " + std::to_string(entry.sheets);
            EXPECT_NE(pageTexts[at].find(sheetText), std::string::npos)
                << "wanted " << sheetText << " in: " << pageTexts[at];
            // A sheet's bookmark leads to its first copy.
            if (marked.insert(page.sheet).second)
                expected.push_back(
                    {1, static_cast<int>(at + 1), "Sheet " + std::to_string(page.sheet)});
        }
    }

    // One bookmark per document, by its file name, and one per sheet under
    // it, by its number in the document, each leading to its page.
    const std::vector<Bookmark> outline = Outline(pdfName);
    ASSERT_EQ(outline.size(), expected.size())
        << Tool("qpdf --json --json-key=outlines " + poppler::Quoted(pdf));
    for (std::size_t i = 0; i < outline.size(); ++i) {
        SCOPED_TRACE("bookmark " + std::to_string(i + 1) + ": " + outline[i].title);
        EXPECT_EQ(outline[i].depth, expected[i].depth);
        EXPECT_EQ(outline[i].page, expected[i].page);
        EXPECT_EQ(outline[i].title, expected[i].title);
    }

    // The job printed again: a PDF of its own, the first as it was.
    const std::string first = e2e::ReadFileBytes(jobFolder_ + L"\\" + pdfName);
    ASSERT_FALSE(first.empty());
    const std::optional<FileIdentity> firstFile = IdentityOf(jobFolder_ + L"\\" + pdfName);
    ASSERT_TRUE(firstFile);
    ASSERT_NO_FATAL_FAILURE(OpenWizard());
    {
        e2e::SelectionPageDriver page(*wizard_, host_->processId());
        ASSERT_TRUE(page.ok());
        ASSERT_TRUE(e2e::WaitUntil([&] { return page.Rows() == static_cast<int>(Job().size()); }))
            << "the wizard reads the job saved in its last run again";
    }
    ASSERT_TRUE(wizard_->ClickAndWaitForPage(IDOK, 2));
    {
        e2e::SettingsPageDriver page(*wizard_, host_->processId());
        ASSERT_TRUE(page.ok());
        EXPECT_EQ(page.Column(e2e::kPrinterColumn),
                  std::vector<std::wstring>(Job().size(), kPublishToPdfPrinter))
            << "the saved job keeps the destination";
    }
    ASSERT_TRUE(wizard_->ClickAndWaitForPage(IDOK, 3));
    ASSERT_NO_FATAL_FAILURE(Finish());
    ASSERT_NO_FATAL_FAILURE(WaitForPrint(2));
    const std::wstring secondName = std::wstring(kJobName) + L" (2).pdf";
    EXPECT_EQ(PdfsIn(jobFolder_), (std::set<std::wstring>{pdfName, secondName}));
    EXPECT_TRUE(e2e::ReadFileBytes(jobFolder_ + L"\\" + pdfName) == first)
        << "the first PDF keeps its bytes";
    EXPECT_TRUE(IdentityOf(jobFolder_ + L"\\" + pdfName) == firstFile)
        << "the first PDF is the same file, not written again";
    ExpectQpdfCheckClean(secondName);
    const std::optional<poppler::PdfInfo> second = poppler::Info(UnixPath(secondName), scratch_);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pages, static_cast<int>(pageCount));
}

// A publish stopped part-way, as a user stops it: through the progress
// dialog's Cancel, or the host's Cancel Batch Print. Either way nothing is
// left beside the job that could pass for its PDF: no PDF, not even an empty
// one, and no part of one.
enum class StopBy { kProgressDialog, kHost };
void PrintTo(StopBy way, std::ostream* out) {
    *out << (way == StopBy::kProgressDialog ? "the progress dialog" : "the host");
}

class StoppedPublishTest : public PublishFlowTest, public ::testing::WithParamInterface<StopBy> {
  protected:
    // Long enough to be stopped on the way: a hundred and twenty sheets in
    // many copies, then a document the stop leaves out.
    bool WriteLongJob() {
        Win32Platform real;
        CSheafBatchPrintApp app(real.platform(),
                                reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr)));
        for (const auto& [name, copies] :
             {std::pair{L"many-sheets.sheaf", kLongCopies}, std::pair{L"site-plan.sheaf", 1}}) {
            CBatchPrintProp entry;
            SetString(entry.folder, samples_.c_str());
            SetString(entry.fileName, name);
            SetPrinterName(entry.common, kPublishToPdfPrinter);
            entry.common.usePrinterName = true;
            entry.common.copies = static_cast<std::int16_t>(copies);
            entry.common.collate = true;
            entry.common.orientation = 1;
            entry.common.fitToPaper = true;
            entry.common.useSheafPaperSize = true;
            entry.sectionCount = name == std::wstring(L"many-sheets.sheaf") ? 120 : 3;
            app.jobEntries.Append(entry);
        }
        return app.SaveJobFile(job_, false);
    }
    static constexpr int kLongCopies = 300;
};

TEST_P(StoppedPublishTest, LeavesNoPdfBesideTheJob) {
    ASSERT_TRUE(WriteLongJob());
    ASSERT_NO_FATAL_FAILURE(OpenWizard());
    ASSERT_TRUE(wizard_->OpenJob(job_));
    ASSERT_TRUE(wizard_->WaitForPage(2)) << "the job was read";
    ASSERT_TRUE(wizard_->ClickAndWaitForPage(IDOK, 3));
    ASSERT_NO_FATAL_FAILURE(Finish());

    // Stopped once the PDF is being written beside the job.
    const auto writing = [&] {
        for (const std::wstring& name : FilesIn(jobFolder_))
            if (name.rfind(L"~", 0) == 0) return true;
        return false;
    };
    ASSERT_TRUE(e2e::WaitUntil(writing, 60s)) << "the publish began";
    if (GetParam() == StopBy::kProgressDialog) {
        HWND progress = nullptr;
        ASSERT_TRUE(e2e::WaitUntil(
            [&] { return (progress = FindProgressDialog(host_->processId())) != nullptr; }));
        ::PostMessageW(::GetDlgItem(progress, IDCANCEL), BM_CLICK, 0, 0);
        const e2e::Box question = wizard_->WaitForBox(progress);
        ASSERT_NE(question.window, nullptr) << "the user is asked to confirm the stop";
        ASSERT_TRUE(wizard_->Answer(question, IDOK));
    } else {
        host_->Command(kCommandCancelBatchPrint);
    }
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            return EndedCount(host_->Status()) == 1 && InstancesBeside(host_->processId()) == 0;
        },
        60s))
        << "status: " << Narrow(host_->Status());

    std::set<std::wstring> left;
    for (const std::wstring& name : FilesIn(jobFolder_))
        if (name.rfind(L"~", 0) == 0 || std::filesystem::path(name).extension() == L".pdf")
            left.insert(name);
    EXPECT_TRUE(left.empty()) << "left beside the job: " << Narrow(*left.begin());
    if (GetParam() == StopBy::kProgressDialog) {
        const std::string log = e2e::ReadFileBytes(jobFolder_ + L"\\" + kJobName + L".log");
        EXPECT_NE(log.find("many-sheets.sheaf - not published: stopped"), std::string::npos) << log;
        EXPECT_EQ(log.find("published into the PDF"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, StoppedPublishTest,
                         ::testing::Values(StopBy::kProgressDialog, StopBy::kHost),
                         [](const auto& info) {
                             return info.param == StopBy::kProgressDialog
                                        ? std::string("ThroughTheProgressDialog")
                                        : std::string("ThroughTheHost");
                         });

}  // namespace
