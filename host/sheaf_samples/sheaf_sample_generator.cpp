// Writes the sample Sheaf documents into a folder:
//   sheaf_sample_generator <folder>
// The folder is created when missing. Exit code 0 on success, 1 with a
// message on standard error otherwise.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "sheaf_samples/sheaf_samples.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheaf_sample_generator <output folder>\n");
        return 1;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    if (failed || !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "sheaf_sample_generator: cannot create the folder %s\n", argv[1]);
        return 1;
    }
    std::string error;
    if (!SheafWriteSamples(folder, error)) {
        std::fprintf(stderr, "sheaf_sample_generator: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
