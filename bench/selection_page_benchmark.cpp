// Adding thousands of documents to the job through the file selection page's
// rules in one Add, on fakes that cost the same for every document and keep
// nothing per document: the duplicate check before each entry must not grow
// with the job. Compare the time per Add of 10,000 documents with that of
// 1,000 (at most 12 times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "contract/ordinal_case.h"
#include "jobfile/job_documents.h"
#include "platform/fake/fake_message_boxes.h"
#include "wizard/fake/fake_selection_page.h"
#include "wizard/selection_page_rules.h"

namespace {

class NoStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return L"text"; }
};

// A job list that only counts its rows: the fake list's selection rules walk
// every row and would measure themselves, and the real list keeps its texts
// in the control.
class RowsOnlyList : public IJobListView {
  public:
    int RowCount() const override { return rows; }
    void DeleteAllRows() override { rows = 0; }
    void AppendRow(const JobRowTexts&, int) override { ++rows; }
    void DeleteRow(int) override { --rows; }
    std::wstring CellText(int, int) const override { return {}; }
    void SetCellText(int, int, const std::wstring&) override {}
    void SetRowImage(int, int) override {}
    int SelectionMark() const override { return mark; }
    void SelectOnly(int row) override { mark = row; }
    void SelectRow(int row) override { mark = row; }
    bool AnyRowSelected() const override { return mark >= 0; }
    void Focus() override {}
    int rows = 0;
    int mark = -1;
};

// Every document of the benchmark exists, told by its name alone. A set of
// every path would be the fake's own structure growing with the job: its
// cache misses would be measured along with the page's.
class EveryDocumentExists : public IFileSystem {
  public:
    std::vector<FileEntry> FindEntries(const std::wstring& pattern) override {
        const std::size_t slash = pattern.rfind(L'\\');
        const std::wstring name = pattern.substr(slash == std::wstring::npos ? 0 : slash + 1);
        if (name.find_first_of(L"*?") != std::wstring::npos || !IsSheafFile(name)) return {};
        return {FileEntry{name, false}};
    }
    bool FindsAny(const std::wstring& pattern) override { return !FindEntries(pattern).empty(); }
    bool MakeDirectory(const std::wstring&) override { return false; }
    bool RemoveFile(const std::wstring&) override { return false; }
    bool CreateNewFile(const std::wstring&) override { return false; }
    std::wstring TemporaryFolder() override { return L"C:\\Temp\\"; }
    std::optional<std::string> ReadFileBytes(const std::wstring&, std::size_t) override {
        return std::nullopt;
    }
    bool ReplaceFileWith(const std::wstring&, const std::string&) override { return false; }
};

// A viewer that opens every document with the same three sheets of one size,
// for the same reason without a table of documents.
class ThreeSheetViewer : public IDocumentViewer {
  public:
    bool CreateViewer(WindowHandle) override { return true; }
    bool HasViewer() const override { return true; }
    void DestroyViewer() override {}
    bool LoadDocument(const std::wstring& path) override { return !path.empty(); }
    std::int32_t CheckDocument() override { return 1; }
    ViewerSections ReadSections() override { return sections_; }
    PrintSettingsCall ShowPrintSettings() override { return PrintSettingsCall::kFailed; }

  private:
    const ViewerSections sections_ = FakeDocumentViewer::Sheets(3, 420, 297, 1);
};

// A tree selection of count documents in folders of 100, each candidate
// made when the page asks for it, as the real tree makes it from its labels:
// a vector of every candidate would be another structure of the fakes that
// grows with the job (and clearing it would free thousands of texts inside
// the measured Add).
class GeneratedSelection : public ITreeSelection {
  public:
    explicit GeneratedSelection(int count) : count_(static_cast<TreeItem>(count)) {}
    TreeItem FirstSelected() override { return count_ > 0 ? 1 : kNoTreeItem; }
    TreeItem NextSelected(TreeItem item) override { return item < count_ ? item + 1 : kNoTreeItem; }
    void DeselectAll() override { count_ = 0; }
    std::optional<EntryCandidate> GetEntryCandidate(TreeItem node) override {
        const TreeItem i = node - 1;
        return EntryCandidate{L"Level" + std::to_wstring(i) + L".sheaf",
                              L"C:\\Plans\\Block" + std::to_wstring(i / 100)};
    }
    bool IsDriveName(const std::wstring& text) override {
        return SameIgnoringCase(text, L"C:") || SameIgnoringCase(text, L"D:");
    }

  private:
    TreeItem count_;
};

void AddDocuments(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    EveryDocumentExists files;
    ThreeSheetViewer viewer;
    NoStrings strings;
    FakeMessageBoxes boxes;
    CommonPrintProperties defaults;
    const std::wstring caption = L"Batch Print";
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<CJobState>();
        auto list = std::make_unique<RowsOnlyList>();
        GeneratedSelection tree(count);
        FakeSelectionPageWindow window;
        FakeButtons buttons;
        auto rules = std::make_unique<CSelectionPageRules>(
            SelectionPageContext{*job, defaults, strings, caption, files, boxes, viewer}, window,
            *list, tree, buttons);
        state.ResumeTiming();

        rules->OnAdd();

        // Only the Add is measured: the page and its job go while paused.
        state.PauseTiming();
        if (job->jobEntries.Size() != static_cast<std::size_t>(count))
            state.SkipWithError("not every document was added");
        rules.reset();
        job.reset();
        list.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The machine is shared: the fastest of the repetitions is the figure that
// load on other cores disturbs least.
BENCHMARK(AddDocuments)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });

}  // namespace

BENCHMARK_MAIN();
