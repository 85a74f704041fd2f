// The main of a fuzz target built without libFuzzer: runs the target once on
// each file named, and on each file of each folder named, as libFuzzer does
// when handed files. So the targets compile in every native tree, and a
// finding replays under that tree's sanitizers and debugger:
//   <target> <file or folder>...
// libFuzzer's own options (-name=value) are accepted and ignored. Exit code 0
// when every input ran, 1 when one could not be read, 2 without inputs; a
// target that finds a fault aborts.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool RunOn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        std::fprintf(stderr, "cannot read %s\n", file.string().c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    // An empty input still gets a valid pointer, as under libFuzzer.
    static const std::uint8_t kNothing = 0;
    const auto* data =
        bytes.empty() ? &kNothing : reinterpret_cast<const std::uint8_t*>(bytes.data());
    LLVMFuzzerTestOneInput(data, bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    bool readable = true;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "%s: ignored without libFuzzer\n", argv[i]);
            continue;
        }
        std::error_code error;
        if (!std::filesystem::is_directory(named, error)) {
            inputs.push_back(named);
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(named, error))
            if (!entry.is_directory()) files.push_back(entry.path());
        if (error) {
            std::fprintf(stderr, "cannot list %s\n", argv[i]);
            readable = false;
        }
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    if (inputs.empty() && readable) {
        std::fprintf(stderr, "usage: %s <input file or folder>...\n",
                     argc > 0 ? argv[0] : "fuzzer");
        return 2;
    }
    std::size_t ran = 0;
    for (const auto& input : inputs) {
        if (RunOn(input))
            ++ran;
        else
            readable = false;
    }
    std::fprintf(stderr, "ran %zu of %zu inputs\n", ran, inputs.size());
    return readable ? 0 : 1;
}
