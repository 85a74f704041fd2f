// The machine's PDF tools (qpdf, poppler's pdfinfo and friends) for native
// tests: a scratch folder of the test's own, a tool's exit status and
// output, and the fields of pdfinfo's report.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace pdf_tools {

namespace fs = std::filesystem;

// A folder of this test's own, made fresh and removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "sheaf-pdf-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

struct CommandResult {
    int status = -1;
    std::string output;
};

inline CommandResult RunTool(const std::string& command) {
    CommandResult r;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
    r.status = ::pclose(pipe);
    return r;
}

inline std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The value of a "Name:  value" line of pdfinfo's output.
inline std::string Field(const std::string& output, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(output, m, std::regex("(^|\n)" + name + ": *([^\n]*)\n"))) return {};
    return m[2].str();
}

inline bool SaveFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace pdf_tools
