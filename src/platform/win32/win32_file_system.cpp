#include "platform/win32/win32_file_system.h"

#include <windows.h>

#include <atomic>
#include <string>

#include "platform/win32/unique_handles.h"

std::vector<FileEntry> Win32FileSystem::FindEntries(const std::wstring& pattern) {
    std::vector<FileEntry> entries;
    WIN32_FIND_DATAW data{};
    UniqueFindHandle search(::FindFirstFileW(pattern.c_str(), &data));
    if (!search) return entries;
    do {
        entries.push_back({data.cFileName, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                               data.ftLastWriteTime.dwLowDateTime});
    } while (::FindNextFileW(search.get(), &data));
    return entries;
}

bool Win32FileSystem::FindsAny(const std::wstring& pattern) {
    WIN32_FIND_DATAW data{};
    UniqueFindHandle search(::FindFirstFileW(pattern.c_str(), &data));
    return static_cast<bool>(search);
}

bool Win32FileSystem::CanSearchIn(const std::wstring& folder) {
    WIN32_FIND_DATAW data{};
    const HANDLE found = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
    const DWORD error = ::GetLastError();
    UniqueFindHandle search(found);
    if (search) return true;
    // A folder lists at least "." unless it is the empty root of a drive.
    return error == ERROR_FILE_NOT_FOUND;
}

bool Win32FileSystem::MakeDirectory(const std::wstring& path) {
    return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

bool Win32FileSystem::RemoveFile(const std::wstring& path) {
    return ::DeleteFileW(path.c_str()) != FALSE;
}

bool Win32FileSystem::CreateNewFile(const std::wstring& path) {
    UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        return false;
    }
    return true;
}

std::wstring Win32FileSystem::TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return {};
    return std::wstring(buffer, length);
}

std::optional<std::string> Win32FileSystem::ReadFileBytes(const std::wstring& path,
                                                          std::size_t maxBytes) {
    UniqueKernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        file.release();
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 ||
        static_cast<unsigned long long>(size.QuadPart) > maxBytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        if (!::ReadFile(file.get(), bytes.data() + done, want, &read, nullptr) || read == 0)
            return std::nullopt;
        done += read;
    }
    return bytes;
}

namespace {

// Creates the side file for path, in the same folder so that the final move
// stays on one volume, under a name no other file has: the process and a
// running number make it unique, and CREATE_NEW never opens a file that
// exists. An empty handle when none can be made.
UniqueKernelHandle CreateSideFile(const std::wstring& path, std::wstring& sidePath) {
    static std::atomic<unsigned> next{0};
    const std::wstring stem = path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        sidePath = stem + std::to_wstring(next++) + L".partial";
        const HANDLE file = ::CreateFileW(sidePath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return UniqueKernelHandle(file);
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    sidePath.clear();
    return UniqueKernelHandle();
}

}  // namespace

bool Win32FileSystem::ReplaceFileWith(const std::wstring& path, const std::string& bytes) {
    // The new content goes to a file of its own beside the target; only a
    // complete file replaces the old one, in one step. No other file is
    // ever written or deleted on the way.
    std::wstring partial;
    {
        UniqueKernelHandle file = CreateSideFile(path, partial);
        if (!file) return false;
        std::size_t done = 0;
        while (done < bytes.size()) {
            DWORD written = 0;
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
            if (!::WriteFile(file.get(), bytes.data() + done, want, &written, nullptr) ||
                written == 0) {
                file.reset();
                ::DeleteFileW(partial.c_str());
                return false;
            }
            done += written;
        }
        if (!::FlushFileBuffers(file.get())) {
            file.reset();
            ::DeleteFileW(partial.c_str());
            return false;
        }
    }
    if (::MoveFileExW(partial.c_str(), path.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    ::DeleteFileW(partial.c_str());
    return false;
}
