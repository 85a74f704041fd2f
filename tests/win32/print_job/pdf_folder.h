// The test spooler's PDF folder (SBP_CUPS_PDF_FOLDER, the machine's path),
// read when made and again after a print: the PDFs that came out since, in
// spool order, with what poppler's tools say of each.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/unique_handles.h"
#include "poppler_tools.h"
#include "win32/win32_test_support.h"

namespace poppler {

struct Pdf {
    int jobNumber = 0;
    std::string path;  // the machine's path
    PdfInfo info;
};

class PdfFolder {
  public:
    // scratch: the file the tools write their output to.
    explicit PdfFolder(std::wstring scratch) : scratch_(std::move(scratch)) {
        if (const char* folder = std::getenv("SBP_CUPS_PDF_FOLDER")) folder_ = folder;
        before_ = Names();
    }
    // Whether the spooler names its folder: tests run through
    // scripts/with-test-env.
    bool known() const { return !folder_.empty(); }
    const std::wstring& scratch() const { return scratch_; }

    // The PDFs written since the folder was read first, in spool order;
    // waits (bounded) until there are count of them, then until each is
    // written whole, and expects the tools to read each.
    std::vector<Pdf> New(std::size_t count) const {
        std::vector<Pdf> pdfs;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            pdfs.clear();
            for (const auto& [name, written] : Names()) {
                const auto old = before_.find(name);
                if (old != before_.end() && old->second == written) continue;
                const std::size_t at = name.rfind("job_");
                Pdf pdf;
                pdf.jobNumber = at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 4);
                pdf.path = folder_ + "/" + name;
                pdfs.push_back(pdf);
            }
            if (pdfs.size() >= count || std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        std::sort(pdfs.begin(), pdfs.end(),
                  [](const Pdf& a, const Pdf& b) { return a.jobNumber < b.jobNumber; });
        for (Pdf& pdf : pdfs) {
            // A file shows up before the backend has written it to its end.
            EXPECT_TRUE(WaitUntilWrittenWhole(pdf.path)) << pdf.path;
            std::optional<PdfInfo> info = Info(pdf.path, scratch_);
            EXPECT_TRUE(info) << pdf.path;
            if (info) pdf.info = *info;
        }
        return pdfs;
    }

  private:
    // The PDFs with their times of writing: the backend names files after
    // the title and the job number, which starts again with every spooler,
    // so a file of an earlier run can be written over.
    std::map<std::string, std::uint64_t> Names() const {
        std::map<std::string, std::uint64_t> names;
        if (folder_.empty()) return names;
        WIN32_FIND_DATAW found{};
        UniqueFindHandle search(
            ::FindFirstFileW((WindowsPath(folder_) + L"\\*.pdf").c_str(), &found));
        if (search.get() == INVALID_HANDLE_VALUE) return names;
        do {
            names[win32test::Narrow(found.cFileName)] =
                (static_cast<std::uint64_t>(found.ftLastWriteTime.dwHighDateTime) << 32) |
                found.ftLastWriteTime.dwLowDateTime;
        } while (::FindNextFileW(search.get(), &found));
        return names;
    }

    std::string folder_;
    std::wstring scratch_;
    std::map<std::string, std::uint64_t> before_;
};

}  // namespace poppler
