// The job the benchmarks save and load: 10,000 document entries with
// typical settings, every document present on the fake file system.
#pragma once

#include <cstddef>

#include "model/job_state.h"
#include "platform/fake/fake_file_system.h"
#include "settings/resource_strings.h"

inline constexpr std::size_t kBenchEntries = 10000;
inline constexpr wchar_t kBenchJobPath[] = L"C:\\Jobs\\bench.bpj";

void FillBenchJob(CJobState& state, FakeFileSystem& fs, std::size_t entries = kBenchEntries);

class BenchStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return L"Missing:\n"; }
};
