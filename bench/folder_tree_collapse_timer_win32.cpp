// Times expanding and collapsing a big folder in the folder tree of the real
// file selection page under Wine: folders of 3,000 and 47,000 entries, each
// opened with Right and closed with Left on the tree (the control's own
// expansion and collapse, announced to the page as a user's are), the tree
// redrawn after each. Prints both times per size and the ratio of collapse
// to expansion. Without arguments the folders are made in the temporary
// folder and removed again (Wine takes minutes to make 47,000 entries);
// with folder paths as arguments, those folders are timed as they are.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interface/win32_platform.h"
#include "platform/win32/win32_module_info.h"
#include "settings/resource_ids.h"
#include "ui/dialog.h"
#include "ui/module_state.h"
#include "viewer/win32/vn_meridan_viewer2.h"
#include "win32_timer.h"
#include "wizard/win32/sheaf_selection_dlg.h"

using benchtimer::Now;
using benchtimer::Times;

namespace {

constexpr int kRuns = 5;
// A class nobody registered: the page runs without a viewer control.
constexpr CLSID kNoSuchControl = {
    0x7c2a90d4, 0x15e3, 0x4b68, {0xa4, 0x0f, 0x93, 0x2d, 0x5b, 0x61, 0xe8, 0x07}};

class ModuleStrings : public IResourceStrings {
  public:
    explicit ModuleStrings(HINSTANCE module) : module_(module) {}
    std::wstring ResourceString(unsigned id) override {
        const wchar_t* text = nullptr;
        const int length = ::LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&text), 0);
        return length > 0 ? std::wstring(text, static_cast<std::size_t>(length)) : std::wstring();
    }

  private:
    HINSTANCE module_;
};

// The names of a big folder: one folder in five, the rest documents.
std::vector<std::pair<std::wstring, bool>> BigFolderNames(int entries) {
    std::vector<std::pair<std::wstring, bool>> names;
    for (int i = 0; i < entries; ++i) {
        const int n = (i * 7919) % entries;
        std::wstring stem = L"Level" + std::to_wstring(n % 97) + L"Plan" + std::to_wstring(n);
        const bool folder = i % 5 == 0;
        names.emplace_back(folder ? stem : stem + L".sheaf", folder);
    }
    return names;
}

// A folder of entries made for this run and removed again at the end.
class BigFolder {
  public:
    BigFolder(std::wstring root, int entries) : root_(std::move(root)), entries_(entries) {}
    ~BigFolder() {
        for (const auto& [name, folder] : BigFolderNames(made_)) {
            const std::wstring path = root_ + L"\\" + name;
            if (folder)
                ::RemoveDirectoryW(path.c_str());
            else
                ::DeleteFileW(path.c_str());
        }
        if (rootMade_) ::RemoveDirectoryW(root_.c_str());
    }
    BigFolder(const BigFolder&) = delete;
    BigFolder& operator=(const BigFolder&) = delete;

    bool Make() {
        if (!::CreateDirectoryW(root_.c_str(), nullptr)) return false;
        rootMade_ = true;
        for (const auto& [name, folder] : BigFolderNames(entries_)) {
            const std::wstring path = root_ + L"\\" + name;
            if (folder) {
                if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
            } else {
                HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
                if (file == INVALID_HANDLE_VALUE) return false;
                ::CloseHandle(file);
            }
            ++made_;
        }
        return true;
    }
    const std::wstring& root() const { return root_; }

  private:
    std::wstring root_;
    int entries_;
    int made_ = 0;
    bool rootMade_ = false;
};

// The page in a shown frame, as the wizard has it.
class RealPage {
  public:
    bool Open(const std::wstring& resources) {
        INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&classes);
        module_ = info_.LoadResourceModule(resources);
        if (module_ == 0) return false;
        scope_.emplace(reinterpret_cast<HINSTANCE>(module_));
        strings_ = std::make_unique<ModuleStrings>(reinterpret_cast<HINSTANCE>(module_));
        page_ = std::make_unique<CSheafSelectionDlg>(
            SelectionPageServices{job_, defaults_, *strings_, caption_, platform_},
            std::make_unique<CVnMeridanViewer2>(kNoSuchControl));
        if (!frame_.Create(nullptr) || !page_->Create(frame_.GetSafeHwnd())) return false;
        ::ShowWindow(frame_.GetSafeHwnd(), SW_SHOW);
        ::ShowWindow(page_->GetSafeHwnd(), SW_SHOW);
        ::UpdateWindow(frame_.GetSafeHwnd());
        return page_->tree().get() != nullptr;
    }
    ~RealPage() {
        if (page_) page_->DestroyWindow();
        page_.reset();
        frame_.DestroyWindow();
        scope_.reset();
        if (module_ != 0) info_.FreeResourceModule(module_);
    }

    CMSTreeCtrl& tree() { return page_->tree(); }

    // The node of a folder path, reached from Computer through the drive and
    // every folder on the way, each expanded as it is passed.
    TreeItem Node(std::wstring path) {
        TreeItem at = page_->model()->computerNode();
        while (at != kNoTreeItem && !path.empty()) {
            const std::size_t slash = path.find(L'\\');
            const std::wstring label = path.substr(0, slash);
            path = slash == std::wstring::npos ? L"" : path.substr(slash + 1);
            tree().view().Expand(reinterpret_cast<HTREEITEM>(at));
            TreeItem child = tree().FirstChild(at);
            while (child != kNoTreeItem && _wcsicmp(tree().Label(child).c_str(), label.c_str()))
                child = tree().NextSibling(child);
            at = child;
        }
        return at;
    }

    // The control's own handling of a key on the caret, then the redraw.
    double TimeKey(TreeItem caret, WPARAM key) {
        HWND window = tree().get();
        ::SendMessageW(window, TVM_SELECTITEM, TVGN_CARET, static_cast<LPARAM>(caret));
        ::UpdateWindow(window);
        const double start = Now();
        ::SendMessageW(window, WM_KEYDOWN, key, 0);
        ::UpdateWindow(window);
        return Now() - start;
    }

    std::size_t ChildCount(TreeItem item) {
        std::size_t count = 0;
        for (TreeItem c = tree().FirstChild(item); c != kNoTreeItem; c = tree().NextSibling(c))
            ++count;
        return count;
    }
    bool IsExpanded(TreeItem item) {
        return (::SendMessageW(tree().get(), TVM_GETITEMSTATE, static_cast<WPARAM>(item),
                               TVIS_EXPANDED) &
                TVIS_EXPANDED) != 0;
    }

  private:
    Win32ModuleInfo info_;
    ModuleHandle module_ = 0;
    std::optional<CResourceHandleScope> scope_;
    std::unique_ptr<ModuleStrings> strings_;
    Win32Platform real_;
    Platform platform_ = real_.platform();
    CJobState job_;
    CommonPrintProperties defaults_;
    std::wstring caption_ = L"Folder tree collapse timer";
    CDialog frame_{IDD_WIZARD_FRAME};
    std::unique_ptr<CSheafSelectionDlg> page_;
};

std::wstring ExecutableFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

// Times one folder; false when a run did not list it whole or did not close
// it again.
bool TimeFolder(const std::wstring& folder, std::size_t expected) {
    RealPage page;
    if (!page.Open(ExecutableFolder() + L"en-US\\SheafBatchPrintRes.dll")) {
        std::printf("the page could not be made\n");
        return false;
    }
    const TreeItem node = page.Node(folder);
    if (node == kNoTreeItem) {
        std::printf("the folder is not in the tree: %ls\n", folder.c_str());
        return false;
    }
    Times expand, collapse;
    std::size_t listed = 0;
    for (int run = 0; run < kRuns; ++run) {
        if (page.IsExpanded(node)) page.TimeKey(node, VK_LEFT);
        expand.runs.push_back(page.TimeKey(node, VK_RIGHT));
        listed = page.ChildCount(node);
        if (!page.IsExpanded(node) || (expected != 0 && listed != expected)) {
            std::printf("run %d listed %u entries\n", run, static_cast<unsigned>(listed));
            return false;
        }
        collapse.runs.push_back(page.TimeKey(node, VK_LEFT));
        if (page.IsExpanded(node) || page.ChildCount(node) != 0 || !page.tree().HasChildren(node)) {
            std::printf("run %d did not close the folder with its button kept\n", run);
            return false;
        }
    }
    std::printf(
        "%u entries: expand min %.1f ms, median %.1f ms; collapse min %.1f ms, median "
        "%.1f ms; collapse / expand: median %.2f\n",
        static_cast<unsigned>(listed), expand.Min() * 1e3, expand.Median() * 1e3,
        collapse.Min() * 1e3, collapse.Median() * 1e3, collapse.Median() / expand.Median());
    return true;
}

}  // namespace

int main() {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    std::vector<std::wstring> given;
    for (int i = 1; argv != nullptr && i < argc; ++i) given.emplace_back(argv[i]);
    if (argv != nullptr) ::LocalFree(argv);

    bool ok = true;
    if (!given.empty()) {
        for (const std::wstring& folder : given) ok = TimeFolder(folder, 0) && ok;
        return ok ? 0 : 1;
    }
    wchar_t temp[MAX_PATH + 1] = {};
    if (::GetTempPathW(MAX_PATH + 1, temp) == 0) return 1;
    std::wstring base(temp);
    if (!base.empty() && base.back() == L'\\') base.pop_back();
    for (const int entries : {3000, 47000}) {
        BigFolder folder(base + L"\\SheafCollapseTimer" + std::to_wstring(::GetCurrentProcessId()) +
                             L"-" + std::to_wstring(entries),
                         entries);
        std::printf("making %d entries...\n", entries);
        std::fflush(stdout);
        const double made = Now();
        if (!folder.Make()) {
            std::printf("the folder could not be made\n");
            return 1;
        }
        std::printf("made in %.1f s\n", Now() - made);
        ok = TimeFolder(folder.root(), static_cast<std::size_t>(entries)) && ok;
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
