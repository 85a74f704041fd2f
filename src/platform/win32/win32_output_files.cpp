#include "platform/win32/win32_output_files.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/unique_handles.h"

namespace {

// A file marked for deletion goes when its last handle closes, also when the
// system closes it for a process that was ended.
bool MarkForDeletion(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof(disposition)) != FALSE;
}

class Win32OutputFile : public IOutputFile {
  public:
    Win32OutputFile(std::wstring path, UniqueKernelHandle file)
        : path_(std::move(path)), file_(std::move(file)) {}
    ~Win32OutputFile() override { Discard(); }
    Win32OutputFile(const Win32OutputFile&) = delete;
    Win32OutputFile& operator=(const Win32OutputFile&) = delete;

    bool Write(std::string_view bytes) override {
        if (!file_) return false;
        while (!bytes.empty()) {
            DWORD written = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
            if (!::WriteFile(file_.get(), bytes.data(), want, &written, nullptr) || written == 0)
                return false;
            bytes.remove_prefix(written);
        }
        return true;
    }

    bool Flush() override { return file_ && ::FlushFileBuffers(file_.get()) != FALSE; }

    bool MoveOnto(const std::wstring& target) override {
        if (!file_) return false;
        // Flushed while still marked, so that an ended process leaves
        // nothing for as long as it can.
        const bool flushed = Flush();
        marked_ = !(flushed && MarkForDeletion(file_.get(), false));
        file_.reset();
        if (!marked_ && ::MoveFileExW(path_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            removed_ = true;  // it is target's now
            return true;
        }
        Remove();
        return false;
    }

    void Discard() override {
        file_.reset();
        Remove();
    }

    const std::wstring& Path() const override { return path_; }

  private:
    // A marked file went with its handle: deleting its name again could
    // remove a file someone else has made since.
    void Remove() {
        if (removed_) return;
        removed_ = true;
        if (!marked_) ::DeleteFileW(path_.c_str());
    }

    std::wstring path_;
    UniqueKernelHandle file_;
    bool removed_ = false;
    bool marked_ = true;  // made marked for deletion
};

}  // namespace

std::unique_ptr<IOutputFile> Win32OutputFiles::CreateNew(const std::wstring& path) {
    // Not shared: nobody reads a file that is not complete yet.
    const HANDLE created = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                         CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) return nullptr;
    UniqueKernelHandle file(created);
    // Without the mark an ended process would leave the file behind.
    if (!MarkForDeletion(file.get(), true)) {
        file.reset();
        ::DeleteFileW(path.c_str());
        return nullptr;
    }
    return std::make_unique<Win32OutputFile>(path, std::move(file));
}
