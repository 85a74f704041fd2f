#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_job.h"
#include "jobfile/job_file.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/native/libxml2_documents.h"

namespace {

struct Bench {
    CJobState state;
    FakeFileSystem fs;
    CLibxml2Documents documents;
    FakeMessageBoxes boxes;
    BenchStrings strings;
    std::wstring caption = L"Batch Print";
    CJobFile jobFile{state, fs, documents, boxes, strings, caption};
    Bench() { FillBenchJob(state, fs); }
};

void BM_JobSaveLoad(benchmark::State& s) {
    Bench b;
    for (auto _ : s) {
        if (!b.jobFile.SaveJobFile(kBenchJobPath, false)) s.SkipWithError("save failed");
        b.state.checkFilesOnLoad = true;
        const int count = b.jobFile.LoadJobFile(kBenchJobPath);
        b.state.checkFilesOnLoad = false;
        if (count != static_cast<int>(kBenchEntries)) s.SkipWithError("load failed");
    }
}
BENCHMARK(BM_JobSaveLoad)->Unit(benchmark::kMillisecond);

// The two halves apart, to see where the time goes.
void BM_JobSave(benchmark::State& s) {
    Bench b;
    for (auto _ : s)
        if (!b.jobFile.SaveJobFile(kBenchJobPath, false)) s.SkipWithError("save failed");
}
BENCHMARK(BM_JobSave)->Unit(benchmark::kMillisecond);

void BM_JobLoad(benchmark::State& s) {
    Bench b;
    b.jobFile.SaveJobFile(kBenchJobPath, false);
    for (auto _ : s) {
        b.state.checkFilesOnLoad = true;
        if (b.jobFile.LoadJobFile(kBenchJobPath) != static_cast<int>(kBenchEntries))
            s.SkipWithError("load failed");
        b.state.checkFilesOnLoad = false;
    }
}
BENCHMARK(BM_JobLoad)->Unit(benchmark::kMillisecond);

// The same file through libxml2 alone: parse from memory, write to memory.
void BM_BareDomLoadSave(benchmark::State& s) {
    Bench b;
    b.jobFile.SaveJobFile(kBenchJobPath, false);
    const std::string bytes = *b.fs.Contents(kBenchJobPath);
    for (auto _ : s) {
        xmlDocPtr doc = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                      "UTF-8", XML_PARSE_NONET);
        xmlChar* out = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
        // The bytes land in a file, as the job's do.
        b.fs.ReplaceFileWith(L"C:\\Jobs\\bare.bpj",
                             std::string(reinterpret_cast<const char*>(out), size));
        benchmark::DoNotOptimize(size);
        xmlFree(out);
        xmlFreeDoc(doc);
    }
}
BENCHMARK(BM_BareDomLoadSave)->Unit(benchmark::kMillisecond);

// Shows the runs as usual, and keeps the median of each benchmark for the
// ratio of the job against the bare parser.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::optional<double> Median(const std::string& name) const {
        const auto it = medians_.find(name);
        if (it == medians_.end()) return std::nullopt;
        return it->second;
    }

  private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Nine runs of each, taking turns in a random order so that a busy
    // machine slows both sides alike; flags on the command line come later
    // and win.
    std::vector<char*> args = {argv[0]};
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.push_back(repetitions.data());
    args.push_back(interleaving.data());
    args.push_back(aggregates.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::optional<double> job = reporter.Median("BM_JobSaveLoad");
    const std::optional<double> bare = reporter.Median("BM_BareDomLoadSave");
    if (job && bare && *bare > 0)
        std::printf("ratio of medians, job save+load / bare libxml2 load+save: %.2f\n",
                    *job / *bare);
    return 0;
}
