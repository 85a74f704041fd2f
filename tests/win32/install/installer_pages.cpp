// Walks the setup program's or the uninstaller's pages as a user does, for the
// interactive installer test:
//   installer_pages install   <setup.exe>     <en-US|de-DE> <screenshot folder>
//   installer_pages uninstall <uninstall.exe> <en-US|de-DE> <screenshot folder>
// Starts the program, finds its windows, checks on each page what the user
// sees there (the page's title and texts in the expected language, the
// chosen installation type, the folder), saves a screenshot of it and clicks
// on by posting the button's click. Setup: language dialog, welcome,
// installation type (for me), folder, progress, finish. Uninstaller: confirm,
// settings (the box left unticked), progress, finish. Prints "ok: ..." for each
// check passed; at the first that fails prints "FAIL: ..." and exits 1 (the
// program it started is then ended). Exit 0 once the program ended by itself
// with exit code 0.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/unique_handles.h"
#include "screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Generous: a Wine desktop process may have to start again between windows.
constexpr auto kWait = 60s;

// Control ids of the setup program's frame and pages.
constexpr int kNext = 1;
constexpr int kBack = 3;
constexpr int kHeaderTitle = 1037;
constexpr int kFolderField = 1019;    // the folder page's edit
constexpr int kUninstallFrom = 1000;  // the confirm page's edit
constexpr int kProgressBar = 1004;
constexpr int kDetails = 1016;

// What a page shows in one language.
struct Texts {
    std::wstring setupCaption;
    std::wstring uninstallCaption;
    std::wstring languageName;  // as the language dialog lists it
    std::wstring next, install, uninstall, finish;
    std::wstring welcome;
    std::wstring modeTitle, modeUser, modeMachine;
    std::wstring folderTitle;
    std::wstring installed;
    std::wstring finished;
    std::wstring confirmTitle;
    std::wstring settingsTitle, settingsBox, keepsJobs;
    std::wstring uninstalled;
    std::wstring unfinished;
};

// The product's name as setup shows it: "SheafBatchPrint <version>".
Texts TextsFor(const std::wstring& locale, const std::wstring& name) {
    if (locale == L"de-DE")
        return {L"Installation von " + name,
                L"Deinstallation von " + name,
                L"Deutsch",
                L"&Weiter >",
                L"&Installieren",
                L"&Deinstallieren",
                L"&Fertigstellen",
                L"Willkommen zur Installation\r\nvon " + name,
                L"Installationsart",
                L"Nur f\u00fcr &mich (keine Administratorrechte n\u00f6tig)",
                L"F\u00fcr &alle Benutzer dieses Computers",
                L"Zielverzeichnis ausw\u00e4hlen",
                L"Die Installation ist vollst\u00e4ndig",
                L"Die Installation von " + name + L" wird abgeschlossen",
                L"Deinstallation von " + name,
                L"Ihre Einstellungen",
                L"Auch meine Einstellungen &entfernen (Sprache, letzter Auftragsordner)",
                L"Ihre Stapeldruck-Auftragsdateien bleiben in jedem Fall erhalten.",
                L"Die Deinstallation ist vollst\u00e4ndig",
                L"Die Deinstallation von " + name + L" wird abgeschlossen"};
    return {name + L" Setup",
            name + L" Uninstall",
            L"English",
            L"&Next >",
            L"&Install",
            L"&Uninstall",
            L"&Finish",
            L"Welcome to " + name + L" Setup",
            L"Installation type",
            L"Only for &me (no administrator rights needed)",
            L"For &everyone on this computer",
            L"Choose Install Location",
            L"Installation Complete",
            L"Completing " + name + L" Setup",
            L"Uninstall " + name,
            L"Your settings",
            L"Also &remove my settings (language, last job folder)",
            L"Your batch print job files are kept in any case.",
            L"Uninstallation Complete",
            L"Completing " + name + L" Uninstall"};
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                          nullptr, nullptr);
    return out;
}

// Line breaks shown as \n, so that a text prints on one line.
std::string OneLine(const std::wstring& text) {
    std::wstring flat;
    for (wchar_t c : text) {
        if (c == L'\r') continue;
        if (c == L'\n')
            flat += L"\\n";
        else
            flat += c;
    }
    return Narrow(flat);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// Asked of the window itself: an edit's text is not its caption for another
// process.
std::wstring TextOf(HWND window) {
    DWORD_PTR length = 0;
    if (window == nullptr ||
        !::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(),
                               reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                               &copied))
        return {};
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

bool WaitUntil(const std::function<bool()>& done, Clock::duration limit = kWait) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(50ms);
    }
}

BOOL CALLBACK Collect(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::vector<HWND> TopLevels() {
    std::vector<HWND> found;
    ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<HWND> Descendants(HWND root) {
    std::vector<HWND> found;
    ::EnumChildWindows(root, Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The windows under root that are on screen (visible, and so is every window
// above them), of the given class when one is given.
std::vector<HWND> Shown(HWND root, const std::wstring& className = {}) {
    std::vector<HWND> shown;
    for (HWND w : Descendants(root))
        if (::IsWindowVisible(w) && (className.empty() || ClassOf(w) == className))
            shown.push_back(w);
    return shown;
}

bool ShowsText(HWND root, const std::wstring& text) {
    for (HWND w : Shown(root))
        if (TextOf(w) == text) return true;
    return false;
}

class Walk {
  public:
    Walk(std::wstring locale, std::wstring folder)
        : locale_(std::move(locale)), shots_(std::move(folder)) {}

    [[noreturn]] void Fail(const std::string& what) {
        std::printf("FAIL: %s\n", what.c_str());
        // What the screen showed instead.
        for (HWND w : TopLevels())
            if (::IsWindowVisible(w))
                std::printf("  window: %s '%s'\n", Narrow(ClassOf(w)).c_str(),
                            OneLine(TextOf(w)).c_str());
        std::fflush(stdout);
        EndWhatWeStarted();
        std::exit(1);
    }
    void Ok(const std::string& what) {
        std::printf("ok: %s\n", what.c_str());
        std::fflush(stdout);
    }
    void Check(bool passed, const std::string& what) {
        if (!passed) Fail(what);
        Ok(what);
    }

    // The screen the pages are drawn for: 96 DPI, as the prefix sets it.
    void CheckDpi() {
        HDC screen = ::GetDC(nullptr);
        const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
        Check(dpi == 96, "the screen has " + std::to_string(dpi) + " DPI");
    }

    bool Start(const std::wstring& program) {
        std::wstring line = L"\"" + program + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &info))
            return false;
        ::CloseHandle(info.hThread);
        process_.reset(info.hProcess);
        return true;
    }

    // A visible dialog window of ours (of the program started or, for the
    // uninstaller, of the copy it runs on from) whose caption begins with
    // caption (setup adds the page's own part after it).
    HWND FindDialog(const std::wstring& caption) const {
        for (HWND w : TopLevels())
            if (ClassOf(w) == L"#32770" && ::IsWindowVisible(w) && TextOf(w).starts_with(caption))
                return w;
        return nullptr;
    }
    HWND WaitForDialog(const std::wstring& caption) const {
        HWND found = nullptr;
        WaitUntil([&] { return (found = FindDialog(caption)) != nullptr; });
        return found;
    }

    // The page dialog the frame shows.
    HWND Page(HWND frame) const {
        for (HWND w : Shown(frame, L"#32770"))
            if (::GetParent(w) == frame) return w;
        return nullptr;
    }

    // Waits until the frame's header title (the inner pages) or a text of
    // its page (welcome and finish) reads text.
    bool WaitForPage(HWND frame, const std::wstring& text) {
        return WaitUntil([&] {
            HWND page = Page(frame);
            if (page == nullptr) return false;
            HWND header = ::GetDlgItem(frame, kHeaderTitle);
            if (header != nullptr && ::IsWindowVisible(header) && TextOf(header) == text)
                return true;
            return ShowsText(page, text);
        });
    }

    // Waits until every window under root has painted what it shows:
    // the owning thread answers and nothing is left to paint.
    bool WaitPainted(HWND root) {
        return WaitUntil([&] {
            DWORD_PTR result = 0;
            if (!::SendMessageTimeoutW(root, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
                return false;
            if (::GetUpdateRect(root, nullptr, FALSE)) return false;
            for (HWND w : Shown(root))
                if (::GetUpdateRect(w, nullptr, FALSE)) return false;
            return true;
        });
    }

    // Over every other window, so that the screen shows it whole.
    void Shoot(HWND window, const std::string& name) {
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (!WaitPainted(window)) Fail(name + ": the window did not finish painting");
        RECT rect{};
        ::GetWindowRect(window, &rect);
        const std::wstring folder = shots_ + L"\\" + locale_;
        ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
        const std::wstring path =
            folder + L"\\install-" + std::wstring(name.begin(), name.end()) + L".png";
        Check(e2e::SaveScreenRect(rect, path), "screenshot install-" + name + ".png");
    }

    // Clicks a button of the frame once it is enabled and reads label.
    void Click(HWND frame, int id, const std::wstring& label) {
        HWND button = ::GetDlgItem(frame, id);
        if (!WaitUntil([&] {
                return button != nullptr && ::IsWindowEnabled(button) && TextOf(button) == label;
            }))
            Fail("the button reads '" + OneLine(TextOf(button)) + "' (enabled " +
                 std::to_string(::IsWindowEnabled(button)) + "), not '" + OneLine(label) + "'");
        ::PostMessageW(button, BM_CLICK, 0, 0);
    }

    bool Checked(HWND button) const {
        return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    HWND ButtonReading(HWND page, const std::wstring& text) const {
        for (HWND w : Shown(page, L"Button"))
            if (TextOf(w) == text) return w;
        return nullptr;
    }

    // The program ends by itself once its last page is done.
    void WaitForEnd(HANDLE process, const std::string& what) {
        if (::WaitForSingleObject(process,
                                  static_cast<DWORD>(std::chrono::milliseconds(kWait).count())) !=
            WAIT_OBJECT_0)
            Fail(what + " did not end");
        DWORD code = 1;
        ::GetExitCodeProcess(process, &code);
        Check(code == 0, what + " ended with exit code " + std::to_string(code));
    }

    void EndWhatWeStarted() {
        if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT)
            ::TerminateProcess(process_.get(), 3);
        if (copy_ && ::WaitForSingleObject(copy_.get(), 0) == WAIT_TIMEOUT)
            ::TerminateProcess(copy_.get(), 3);
    }

    HANDLE process() const { return process_.get(); }
    // The uninstaller goes on in a copy of itself: that copy's process.
    void Adopt(HWND window) {
        DWORD id = 0;
        ::GetWindowThreadProcessId(window, &id);
        copy_.reset(
            ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, id));
    }
    HANDLE copy() const { return copy_ ? copy_.get() : process_.get(); }

  private:
    std::wstring locale_;
    std::wstring shots_;
    UniqueHandle<HANDLE, KernelHandleTraits> process_;
    UniqueHandle<HANDLE, KernelHandleTraits> copy_;
};

// "SheafBatchPrint <version>", from the version block of the program.
std::wstring ProductName(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
    std::vector<BYTE> block(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (size == 0 || !::GetFileVersionInfoW(program.c_str(), 0, size, block.data()) ||
        !::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))
        return {};
    return L"SheafBatchPrint " + std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

std::wstring PerUserFolder() {
    wchar_t local[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local);
    return std::wstring(local) + L"\\Programs\\Vantrel\\SheafBatchPrint";
}

// The welcome or finish page's title, drawn as setup draws it (its dialog
// font, 12 points, bold), fits in its label: no line of it is cut off.
void CheckTitleFits(Walk& walk, HWND frame, const std::wstring& title) {
    HWND label = nullptr;
    for (HWND w : Shown(walk.Page(frame), L"Static"))
        if (TextOf(w) == title) label = w;
    walk.Check(label != nullptr, "the page's title is a label of its own");
    RECT client{};
    ::GetClientRect(label, &client);
    HDC screen = ::GetDC(nullptr);
    const UniqueHandle<HFONT, FontTraits> font(
        ::CreateFontW(-::MulDiv(12, ::GetDeviceCaps(screen, LOGPIXELSY), 72), 0, 0, 0, FW_BOLD,
                      FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Shell Dlg"));
    HGDIOBJ old = ::SelectObject(screen, font.get());
    RECT needed{0, 0, client.right, 0};
    ::DrawTextW(screen, title.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    walk.Check(font && needed.bottom > 0 && needed.bottom <= client.bottom,
               "the title fits its label (" + std::to_string(needed.bottom) + " of " +
                   std::to_string(client.bottom) + " pixels high)");
}

// The progress page once its work is done: its title says so, the bar is
// full and the details list what was done.
void CheckProgressDone(Walk& walk, HWND frame, const std::wstring& title) {
    walk.Check(walk.WaitForPage(frame, title), "progress page: " + Narrow(title));
    HWND page = walk.Page(frame);
    HWND bar = ::GetDlgItem(page, kProgressBar);
    const auto position = ::SendMessageW(bar, PBM_GETPOS, 0, 0);
    const auto top = ::SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
    walk.Check(bar != nullptr && ::IsWindowVisible(bar) && position == top && top > 0,
               "progress page: the bar is full (" + std::to_string(position) + " of " +
                   std::to_string(top) + ")");
    HWND details = ::GetDlgItem(page, kDetails);
    const auto lines = ::SendMessageW(details, LVM_GETITEMCOUNT, 0, 0);
    walk.Check(details != nullptr && ::IsWindowVisible(details) && lines > 1,
               "progress page: the details show " + std::to_string(lines) + " lines");
}

int Install(const std::wstring& setup, const std::wstring& locale, const std::wstring& shots) {
    Walk walk(locale, shots);
    const std::wstring name = ProductName(setup);
    walk.Check(!name.empty(), "the setup program names " + Narrow(name));
    const Texts texts = TextsFor(locale, name);
    walk.CheckDpi();
    walk.Check(walk.Start(setup), "setup started");

    // The language dialog, the system's language chosen.
    HWND language = walk.WaitForDialog(L"Installer Language");
    walk.Check(language != nullptr, "the language dialog shows");
    walk.Check(ShowsText(language, L"Please select a language."), "it asks for a language");
    HWND list = nullptr;
    for (HWND w : Shown(language, L"ComboBox")) list = w;
    walk.Check(list != nullptr, "it offers a list of languages");
    const auto count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
    const auto chosen = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
    std::wstring chosenName(256, L'\0');
    if (chosen >= 0 && ::SendMessageW(list, CB_GETLBTEXTLEN, chosen, 0) < 256)
        chosenName.resize(static_cast<std::size_t>(::SendMessageW(
            list, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(chosenName.data()))));
    else
        chosenName.clear();
    walk.Check(count == 2, "it offers 2 languages (" + std::to_string(count) + ")");
    walk.Check(chosenName == texts.languageName, "it proposes the system's language " +
                                                     Narrow(texts.languageName) + " (shows '" +
                                                     Narrow(chosenName) + "')");
    walk.Shoot(language, "language");
    ::PostMessageW(::GetDlgItem(language, IDOK), BM_CLICK, 0, 0);

    // Welcome.
    HWND frame = walk.WaitForDialog(texts.setupCaption);
    walk.Check(frame != nullptr, "the setup window '" + Narrow(texts.setupCaption) + "' shows");
    walk.Check(walk.WaitForPage(frame, texts.welcome), "welcome page: " + OneLine(texts.welcome));
    walk.Check(!::IsWindowVisible(::GetDlgItem(frame, kBack)) ||
                   !::IsWindowEnabled(::GetDlgItem(frame, kBack)),
               "welcome page: nothing to go back to");
    CheckTitleFits(walk, frame, texts.welcome);
    walk.Shoot(frame, "welcome");
    walk.Click(frame, kNext, texts.next);

    // Installation type: for me, proposed.
    walk.Check(walk.WaitForPage(frame, texts.modeTitle),
               "installation type page: " + Narrow(texts.modeTitle));
    HWND page = walk.Page(frame);
    HWND forMe = walk.ButtonReading(page, texts.modeUser);
    HWND forAll = walk.ButtonReading(page, texts.modeMachine);
    walk.Check(forMe != nullptr && forAll != nullptr,
               "installation type page offers: " + Narrow(texts.modeUser) + " / " +
                   Narrow(texts.modeMachine));
    walk.Check(walk.Checked(forMe) && !walk.Checked(forAll),
               "installation type page: for me is chosen");
    walk.Shoot(frame, "type");
    walk.Click(frame, kNext, texts.next);

    // The folder: the user's own programs folder.
    walk.Check(walk.WaitForPage(frame, texts.folderTitle),
               "folder page: " + Narrow(texts.folderTitle));
    page = walk.Page(frame);
    const std::wstring folder = TextOf(::GetDlgItem(page, kFolderField));
    walk.Check(folder == PerUserFolder(), "folder page proposes " + Narrow(folder) +
                                              " (the user's " + Narrow(PerUserFolder()) + ")");
    walk.Shoot(frame, "folder");
    walk.Click(frame, kNext, texts.install);

    // Progress: stays, with its details, once done.
    CheckProgressDone(walk, frame, texts.installed);
    walk.Shoot(frame, "progress");
    walk.Click(frame, kNext, texts.next);

    // Finish.
    walk.Check(walk.WaitForPage(frame, texts.finished), "finish page: " + Narrow(texts.finished));
    CheckTitleFits(walk, frame, texts.finished);
    walk.Shoot(frame, "finish");
    walk.Click(frame, kNext, texts.finish);
    walk.WaitForEnd(walk.process(), "setup");
    return 0;
}

int Uninstall(const std::wstring& uninstaller, const std::wstring& locale,
              const std::wstring& shots) {
    Walk walk(locale, shots);
    const std::wstring name = ProductName(uninstaller);
    walk.Check(!name.empty(), "the uninstaller names " + Narrow(name));
    const Texts texts = TextsFor(locale, name);
    std::wstring folder = uninstaller.substr(0, uninstaller.find_last_of(L'\\'));
    walk.CheckDpi();
    walk.Check(walk.Start(uninstaller), "uninstaller started");

    // No language question: the uninstaller speaks the language setup was
    // run in.
    HWND frame = nullptr;
    bool asked = false;
    WaitUntil([&] {
        asked = walk.FindDialog(L"Installer Language") != nullptr;
        frame = walk.FindDialog(texts.uninstallCaption);
        return asked || frame != nullptr;
    });
    walk.Check(!asked, "the uninstaller does not ask for the language again");
    walk.Check(frame != nullptr,
               "the uninstaller's window '" + Narrow(texts.uninstallCaption) + "' shows");
    walk.Adopt(frame);

    walk.Check(walk.WaitForPage(frame, texts.confirmTitle),
               "confirm page: " + Narrow(texts.confirmTitle));
    const std::wstring from = TextOf(::GetDlgItem(walk.Page(frame), kUninstallFrom));
    walk.Check(
        from == folder + L"\\" || from == folder,
        "confirm page: uninstalls from " + Narrow(from) + " (expected " + Narrow(folder) + ")");
    walk.Shoot(frame, "uninstall-confirm");
    walk.Click(frame, kNext, texts.next);

    walk.Check(walk.WaitForPage(frame, texts.settingsTitle),
               "settings page: " + Narrow(texts.settingsTitle));
    HWND page = walk.Page(frame);
    HWND box = walk.ButtonReading(page, texts.settingsBox);
    walk.Check(box != nullptr, "settings page offers: " + Narrow(texts.settingsBox));
    walk.Check(!walk.Checked(box), "settings page: the box is not ticked");
    walk.Check(ShowsText(page, texts.keepsJobs), "settings page: " + Narrow(texts.keepsJobs));
    walk.Shoot(frame, "uninstall-settings");
    walk.Click(frame, kNext, texts.uninstall);

    CheckProgressDone(walk, frame, texts.uninstalled);
    walk.Shoot(frame, "uninstall-progress");
    walk.Click(frame, kNext, texts.next);

    walk.Check(walk.WaitForPage(frame, texts.unfinished),
               "finish page: " + Narrow(texts.unfinished));
    CheckTitleFits(walk, frame, texts.unfinished);
    walk.Shoot(frame, "uninstall-finish");
    walk.Click(frame, kNext, texts.finish);
    walk.WaitForEnd(walk.copy(), "the uninstaller");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fputs(
            "usage: installer_pages install|uninstall <program> <en-US|de-DE> <screenshot "
            "folder>\n",
            stderr);
        return 2;
    }
    const std::wstring what = argv[1];
    wchar_t full[MAX_PATH] = {};
    ::GetFullPathNameW(argv[2], MAX_PATH, full, nullptr);
    if (what == L"install") return Install(full, argv[3], argv[4]);
    if (what == L"uninstall") return Uninstall(full, argv[3], argv[4]);
    std::fputs("installer_pages: install or uninstall\n", stderr);
    return 2;
}
