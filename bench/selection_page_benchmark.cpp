// Adding thousands of documents to the job through the file selection page's
// rules in one Add, on files found by path and a fake viewer: the duplicate
// check before each entry must not grow with the job. Compare the time per
// Add of 10,000 documents with that of 1,000 (at most 12 times).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_text.h"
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
    int RowCount() override { return rows; }
    void DeleteAllRows() override { rows = 0; }
    void AppendRow(const JobRowTexts&, int) override { ++rows; }
    void DeleteRow(int) override { --rows; }
    std::wstring CellText(int, int) override { return {}; }
    void SetCellText(int, int, const std::wstring&) override {}
    void SetRowImage(int, int) override {}
    int SelectionMark() override { return mark; }
    void MarkRow(int row) override { mark = row; }
    void SelectRow(int row) override { mark = row; }
    bool AnyRowSelected() override { return mark >= 0; }
    void Focus() override {}
    int rows = 0;
    int mark = -1;
};

// Files found by their exact path in constant time: the fake file system's
// ordered map would add its own logarithm to the measurement.
class HashedFiles : public IFileSystem {
  public:
    std::vector<FileEntry> FindEntries(const std::wstring& pattern) override {
        if (!paths.contains(fake::Folded(pattern))) return {};
        return {FileEntry{pattern.substr(pattern.rfind(L'\\') + 1), false}};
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
    std::unordered_set<std::wstring> paths;
};

// count documents in folders of 100, each with three sheets of one size.
struct Documents {
    HashedFiles fs;
    FakeDocumentViewer viewer;
    std::vector<std::optional<EntryCandidate>> candidates;
    explicit Documents(int count) {
        for (int i = 0; i < count; ++i) {
            const std::wstring folder = L"C:\\Plans\\Block" + std::to_wstring(i / 100);
            const std::wstring name = L"Level" + std::to_wstring(i) + L".sheaf";
            fs.paths.insert(fake::Folded(folder + L"\\" + name));
            viewer.AddDocument(folder + L"\\" + name, FakeDocumentViewer::Sheets(3, 420, 297, 1));
            candidates.push_back(EntryCandidate{name, folder});
        }
    }
};

Documents& DocumentsOf(int count) {
    static std::map<int, std::unique_ptr<Documents>> made;
    auto& documents = made[count];
    if (!documents) documents = std::make_unique<Documents>(count);
    return *documents;
}

void AddDocuments(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Documents& documents = DocumentsOf(count);
    NoStrings strings;
    FakeMessageBoxes boxes;
    CommonPrintProperties defaults;
    const std::wstring caption = L"Batch Print";
    for (auto _ : state) {
        state.PauseTiming();
        auto job = std::make_unique<CJobState>();
        auto list = std::make_unique<RowsOnlyList>();
        FakeTreeSelection tree;
        FakeSelectionPageWindow window;
        FakeButtons buttons;
        tree.selected = documents.candidates;
        CSelectionPageRules rules(SelectionPageContext{*job, defaults, strings, caption,
                                                       documents.fs, boxes, documents.viewer},
                                  window, *list, tree, buttons);
        state.ResumeTiming();

        rules.OnAdd();

        state.PauseTiming();
        if (job->jobEntries.Size() != static_cast<std::size_t>(count))
            state.SkipWithError("not every document was added");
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
