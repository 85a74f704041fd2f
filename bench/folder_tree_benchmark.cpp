// Listing and sorting a folder of 47,000 entries through the folder tree
// model, against a bare enumeration plus one sort of the same names, on the
// fake file system and the in-memory tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/natural_order.h"
#include "wizard/fake/fake_tree.h"
#include "wizard/folder_tree_model.h"

namespace {

constexpr wchar_t kBigFolder[] = L"C:\\Big";
constexpr int kEntries = 47000;

class NoStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return {}; }
};

// One folder in five, the rest documents; names with digit runs in
// scrambled order, so the sort has real work.
struct BigFolder {
    FakePlatform fakes;
    Platform platform = fakes.platform();
    NoStrings strings;
    BigFolder() {
        for (int i = 0; i < kEntries; ++i) {
            const int n = (i * 7919) % kEntries;
            const std::wstring stem = L"Level" + std::to_wstring(n % 97) + L"Plan" +
                                      std::to_wstring(n) + L"Rev" + std::to_wstring(n % 13);
            if (i % 5 == 0)
                fakes.fileSystem.AddFolder(std::wstring(kBigFolder) + L"\\" + stem);
            else
                fakes.fileSystem.AddFile(std::wstring(kBigFolder) + L"\\" + stem + L".sheaf");
        }
    }
};

BigFolder& Folder() {
    static BigFolder folder;
    return folder;
}

// One listing through the model into a fresh tree; the tree is handed back
// so that its destruction stays out of the measured time.
std::unique_ptr<FakeTree> ListThroughModel(BigFolder& f) {
    auto tree = std::make_unique<FakeTree>();
    CFolderTreeModel model(f.platform, *tree, f.strings);
    const TreeItem parent = tree->InsertItem(kNoTreeItem, ITreeStore::Place::Last, {L"Big"});
    if (!model.ListFolder(parent, kBigFolder) || tree->AliveCount() != kEntries + 1) return nullptr;
    return tree;
}

std::vector<std::wstring> BareEnumerateAndSort(BigFolder& f) {
    std::vector<FileEntry> entries =
        f.fakes.fileSystem.FindEntries(std::wstring(kBigFolder) + L"\\*.*");
    std::vector<std::wstring> names;
    names.reserve(entries.size());
    for (FileEntry& entry : entries) names.push_back(std::move(entry.name));
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return CompareNaturalOrder(a, b) < 0; });
    return names;
}

void BM_ModelListing(benchmark::State& s) {
    BigFolder& f = Folder();
    for (auto _ : s) {
        auto tree = ListThroughModel(f);
        if (!tree) s.SkipWithError("listing failed");
        s.PauseTiming();
        tree.reset();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_ModelListing)->Unit(benchmark::kMillisecond);

void BM_BareEnumerationAndSort(benchmark::State& s) {
    BigFolder& f = Folder();
    for (auto _ : s) {
        auto names = BareEnumerateAndSort(f);
        if (names.size() != static_cast<std::size_t>(kEntries)) s.SkipWithError("search failed");
        s.PauseTiming();
        names = {};
        s.ResumeTiming();
    }
}
BENCHMARK(BM_BareEnumerationAndSort)->Unit(benchmark::kMillisecond);

// Both in turns within each iteration, so that the ratio compares runs made
// under the same load; the reported time is the model's.
void BM_ModelAgainstBare(benchmark::State& s) {
    using Clock = std::chrono::steady_clock;
    BigFolder& f = Folder();
    double modelSeconds = 0, bareSeconds = 0;
    for (auto _ : s) {
        const auto start = Clock::now();
        auto tree = ListThroughModel(f);
        const auto listed = Clock::now();
        auto names = BareEnumerateAndSort(f);
        const auto sorted = Clock::now();
        if (!tree || names.size() != static_cast<std::size_t>(kEntries))
            s.SkipWithError("listing failed");
        const double model = std::chrono::duration<double>(listed - start).count();
        modelSeconds += model;
        bareSeconds += std::chrono::duration<double>(sorted - listed).count();
        s.SetIterationTime(model);
    }
    s.counters["model_ms"] = benchmark::Counter(modelSeconds * 1e3 / s.iterations());
    s.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1e3 / s.iterations());
    s.counters["ratio"] = benchmark::Counter(bareSeconds > 0 ? modelSeconds / bareSeconds : 0);
}
BENCHMARK(BM_ModelAgainstBare)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
