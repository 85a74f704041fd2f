// Output files in a FakeFileSystem, with the real ones' awkward sides: the
// file is there, empty, as soon as it is made; a write that fails may have
// written part of its bytes; the final move can fail, and then the file is
// gone and the target as it was.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/fake/fake_file_system.h"
#include "platform/output_files.h"

class FakeOutputFiles : public IOutputFiles {
  public:
    explicit FakeOutputFiles(FakeFileSystem& fs) : fs_(fs) {}
    std::unique_ptr<IOutputFile> CreateNew(const std::wstring& path) override;

    // Writes fail once this many bytes are in a file; the write that
    // passes the limit keeps what fits.
    std::optional<std::size_t> failWritesAfterBytes;
    // The move onto the final path fails.
    bool failMove = false;
    // What happened, for tests: files made and moved into place.
    int created = 0;
    int moved = 0;

  private:
    FakeFileSystem& fs_;
};
