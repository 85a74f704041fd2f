// Times the folder tree model listing a real folder of 47,000 entries under
// the platform against a bare FindFirstFileW loop plus one sort of the same
// names with the platform's natural order, and prints both and their ratio.
// Without an argument the folder is made in the temporary folder and removed
// again (Wine takes minutes to make 47,000 entries in one folder); with a
// folder path as argument, that folder is listed as it is.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "interface/win32_platform.h"
#include "win32_timer.h"
#include "wizard/fake/fake_tree.h"
#include "wizard/folder_tree_model.h"

using benchtimer::Now;
using benchtimer::Times;

namespace {

constexpr int kEntries = 47000;

class NoStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return {}; }
};

// The names of the big folder: one folder in five, the rest documents, with
// digit runs in scrambled order.
std::vector<std::pair<std::wstring, bool>> BigFolderNames() {
    std::vector<std::pair<std::wstring, bool>> names;
    for (int i = 0; i < kEntries; ++i) {
        const int n = (i * 7919) % kEntries;
        std::wstring stem = L"Level" + std::to_wstring(n % 97) + L"Plan" + std::to_wstring(n) +
                            L"Rev" + std::to_wstring(n % 13);
        const bool folder = i % 5 == 0;
        names.emplace_back(folder ? stem : stem + L".sheaf", folder);
    }
    return names;
}

bool MakeBigFolder(const std::wstring& root) {
    if (!::CreateDirectoryW(root.c_str(), nullptr)) return false;
    for (const auto& [name, folder] : BigFolderNames()) {
        const std::wstring path = root + L"\\" + name;
        if (folder) {
            if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
            continue;
        }
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        ::CloseHandle(file);
    }
    return true;
}

void RemoveBigFolder(const std::wstring& root) {
    for (const auto& [name, folder] : BigFolderNames()) {
        const std::wstring path = root + L"\\" + name;
        if (folder)
            ::RemoveDirectoryW(path.c_str());
        else
            ::DeleteFileW(path.c_str());
    }
    ::RemoveDirectoryW(root.c_str());
}

std::size_t BareListing(const std::wstring& root) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE search = ::FindFirstFileW((root + L"\\*.*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        names.emplace_back(data.cFileName);
    } while (::FindNextFileW(search, &data));
    ::FindClose(search);
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return ::StrCmpLogicalW(a.c_str(), b.c_str()) < 0;
    });
    return names.size();
}

std::size_t ModelListing(Win32Platform& real, const std::wstring& root) {
    Platform platform = real.platform();
    NoStrings strings;
    FakeTree tree;
    CFolderTreeModel model(platform, tree, strings);
    const TreeItem parent = tree.InsertItem(kNoTreeItem, ITreeStore::Place::Last, {L"Big"});
    model.ListFolder(parent, root);
    return tree.AliveCount() - 1;
}

}  // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const bool given = argv != nullptr && argc > 1;
    std::wstring root = given ? argv[1] : L"";
    if (argv != nullptr) ::LocalFree(argv);
    if (!given) {
        wchar_t temp[MAX_PATH + 1] = {};
        if (::GetTempPathW(MAX_PATH + 1, temp) == 0) return 1;
        root = std::wstring(temp) + L"SheafTreeTimer" + std::to_wstring(::GetCurrentProcessId());
        std::printf("making %d entries...\n", kEntries);
        const double made = Now();
        if (!MakeBigFolder(root)) {
            std::printf("the folder could not be made\n");
            RemoveBigFolder(root);
            return 1;
        }
        std::printf("made in %.1f s\n", Now() - made);
    }
    // The search's own count, "." and ".." included.
    const std::size_t found = BareListing(root);
    if (found == 0) {
        std::printf("the folder cannot be searched\n");
        return 1;
    }

    Win32Platform real;
    Times model, bare;
    bool ok = true;
    for (int run = 0; run < 7; ++run) {
        double start = Now();
        const std::size_t listed = ModelListing(real, root);
        model.runs.push_back(Now() - start);
        start = Now();
        const std::size_t searched = BareListing(root);
        bare.runs.push_back(Now() - start);
        ok = ok && searched == found &&
             (given || (listed == static_cast<std::size_t>(kEntries) && found == kEntries + 2u));
    }
    if (!given) RemoveBigFolder(root);
    if (!ok) {
        std::printf("a listing came out short\n");
        return 1;
    }
    std::printf("%u entries searched\n", static_cast<unsigned>(found));
    std::printf("model listing: min %.1f ms, median %.1f ms\n", model.Min() * 1e3,
                model.Median() * 1e3);
    std::printf("bare FindFirstFileW loop + sort: min %.1f ms, median %.1f ms\n", bare.Min() * 1e3,
                bare.Median() * 1e3);
    std::printf("ratio: min %.2f, median %.2f\n", model.Min() / bare.Min(),
                model.Median() / bare.Median());
    return 0;
}
