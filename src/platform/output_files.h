// Files written piece by piece and put in place only when complete: a file
// is created under a name of its own (never one that exists), written as the
// bytes come, and then either moved onto its final path or removed. Dropping
// a file that was not moved removes it, so a failed or stopped write leaves
// nothing behind; on Windows the system removes it too when the process is
// ended before it could (the file is created marked for deletion, and the
// mark is taken off only for the move). An empty output file held open is
// also how a name is claimed without leaving a file if the claim is never
// used.
#pragma once

#include <memory>
#include <string>
#include <string_view>

class IOutputFile {
  public:
    // Closes and removes the file unless it was moved into place.
    virtual ~IOutputFile() = default;
    // Appends bytes; false when not all of them were written (a full disk
    // may take part of them). The file is then of no use but stays until
    // it is dropped or discarded.
    virtual bool Write(std::string_view bytes) = 0;
    // Puts what was written on the disk; the file stays open.
    virtual bool Flush() = 0;
    // Flushes and closes the file and moves it to target, which must not
    // exist: nothing is ever replaced (a claim on the name is given up just
    // before). On false the file is removed; whatever is at target is left
    // as it was.
    virtual bool MoveOnto(const std::wstring& target) = 0;
    // Closes and removes the file now.
    virtual void Discard() = 0;
    virtual const std::wstring& Path() const = 0;
};

class IOutputFiles {
  public:
    virtual ~IOutputFiles() = default;
    // Creates an empty file at path; null when anything of that name exists
    // already (it is then not touched) or the file cannot be made.
    virtual std::unique_ptr<IOutputFile> CreateNew(const std::wstring& path) = 0;
};
