/*
 * Keeps each output file as an entry in the FakeFileSystem. CreateNew makes the entry and hands
 * out an object whose writes append to it, until MoveOnto or Discard closes the object. The
 * destructor discards a file that was not moved. Each object refers back to its FakeOutputFiles
 * for failure switches and counters, so that owner and the file system must outlive it.
 */
#include "platform/fake/fake_output_files.h"

namespace {

class FakeOutputFile : public IOutputFile {
  public:
    FakeOutputFile(FakeOutputFiles& owner, FakeFileSystem& fs, std::wstring path)
        : owner_(owner), fs_(fs), path_(std::move(path)) {}
    ~FakeOutputFile() override { Discard(); }

    bool Write(std::string_view bytes) override {
        if (closed_) return false;
        bool complete = true;
        if (owner_.failWritesAfterBytes) {
            // With a limit of 10 and 8 bytes written, room is 2: a write of 5 bytes keeps 2 and
            // returns false. A limit at or below written_ gives 0, since the unsigned subtraction
            // would wrap.
            const std::size_t room = *owner_.failWritesAfterBytes > written_
                                         ? *owner_.failWritesAfterBytes - written_
                                         : 0;
            if (bytes.size() > room) {
                bytes = bytes.substr(0, room);
                complete = false;
            }
        }
        written_ += bytes.size();
        return fs_.AppendToFile(path_, bytes) && complete;
    }

    bool Flush() override { return !closed_; }

    bool MoveOnto(const std::wstring& target) override {
        if (closed_) return false;
        closed_ = true;
        // As the system's move without replacing: any file or folder at
        // target refuses it.
        if (owner_.failMove || fs_.IsFolder(target) || fs_.Contents(target)) {
            // closed_ is already set, so the destructor's Discard will do nothing; the file has to
            // be removed here.
            fs_.RemoveFile(path_);
            return false;
        }
        const std::string bytes = fs_.Contents(path_).value_or(std::string());
        fs_.RemoveFile(path_);
        fs_.AddFile(target, bytes);
        ++owner_.moved;
        return true;
    }

    void Discard() override {
        if (closed_) return;
        closed_ = true;
        fs_.RemoveFile(path_);
    }

    const std::wstring& Path() const override { return path_; }

  private:
    FakeOutputFiles& owner_;
    FakeFileSystem& fs_;
    std::wstring path_;
    std::size_t written_ = 0;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<IOutputFile> FakeOutputFiles::CreateNew(const std::wstring& path) {
    if (!fs_.CreateNewFile(path)) return nullptr;
    ++created;
    return std::make_unique<FakeOutputFile>(*this, fs_, path);
}
