#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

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

}  // namespace

BENCHMARK_MAIN();
