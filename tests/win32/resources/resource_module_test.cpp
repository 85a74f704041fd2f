// Checks the satellite resource modules as the module uses them: each one is
// loaded as a data file (none of its code runs), and its dialogs, strings,
// icon and bitmap are looked up through that handle.
#include <windows.h>
// windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "resource_test_inputs.h"
#include "settings/resource_ids.h"
#include "win32/win32_test_support.h"

namespace {

// Held as a wstring so that comparing it with a locale pointer compares the text. Two plain
// pointers would be compared by address.
const std::wstring kReferenceLocale = L"en-US";
constexpr int kImageSize = 17;
// The strip may hold more images than this. With 17 pixels each it is at least 19 * 17 = 323
// pixels wide.
constexpr int kMinimumImages = 19;
// Given to ImageList_LoadImageW as the mask colour, which makes the white pixels of the images
// transparent.
const COLORREF kWhite = RGB(255, 255, 255);

// ---------------------------------------------------------------------------
// What the module expects of the resource modules.

struct Control {
    int id;
    // Compared without regard to case, as Windows itself treats window class names.
    const wchar_t* windowClass;
};

// TablesCoverEveryIdentifierOfTheHeader requires a row for each IDD_ identifier and a place in
// some row for each IDC_ identifier, so a new one in the header has to be entered here as well.
struct DialogControls {
    int dialog;
    std::vector<Control> controls;
};

// Every dialog template with the controls the module addresses in it.
const std::vector<DialogControls> kDialogs = {
    {IDD_WIZARD_FRAME,
     {{IDOK, WC_BUTTONW},
      {IDCANCEL, WC_BUTTONW},
      {IDC_SAVE_JOB, WC_BUTTONW},
      {IDC_PAGE_AREA, WC_STATICW},
      {IDC_BACK, WC_BUTTONW},
      {IDC_EDIT_PRINT_SETTINGS, WC_BUTTONW},
      {IDC_OPEN_JOB, WC_BUTTONW},
      {IDC_OPEN_LOG, WC_BUTTONW}}},
    {IDD_STARTUP_PAGE,
     {{IDC_HEADING, WC_STATICW}, {IDC_TEXT1, WC_STATICW}, {IDC_TEXT2, WC_STATICW}}},
    {IDD_SELECTION_PAGE,
     {{IDC_HEADING, WC_STATICW},
      {IDC_TEXT1, WC_STATICW},
      {IDC_TEXT2, WC_STATICW},
      {IDC_FOLDER_TREE, WC_TREEVIEWW},
      {IDC_JOB_LIST, WC_LISTVIEWW},
      {IDC_ADD, WC_BUTTONW},
      {IDC_REMOVE, WC_BUTTONW},
      {IDC_MOVE_UP, WC_BUTTONW},
      {IDC_MOVE_DOWN, WC_BUTTONW}}},
    {IDD_PRINTER_SETTINGS_PAGE,
     {{IDC_HEADING, WC_STATICW},
      {IDC_TEXT1, WC_STATICW},
      {IDC_TEXT2, WC_STATICW},
      {IDC_JOB_LIST, WC_LISTVIEWW}}},
    {IDD_SAVE_PRINT_PAGE,
     {{IDC_HEADING, WC_STATICW}, {IDC_TEXT1, WC_STATICW}, {IDC_TEXT2, WC_STATICW}}},
    {IDD_PROGRESS, {{IDCANCEL, WC_BUTTONW}, {IDC_PROGRESS_STATUS, WC_STATICW}}},
};

// Controls the module creates itself; no template holds them.
const std::set<int> kControlsMadeInCode = {IDC_VIEWER};

// The pages in wizard order, with the fonts the module gives their texts and
// whether the second text block is drawn on the white banner.
struct Page {
    int dialog;
    // Goes into LOGFONTW::lfHeight as a positive number, which asks for the height of the whole
    // character cell and not of the letters alone.
    int headingHeight;
    // False moves IDC_TEXT2 to the other side of the banner test: it must then stay clear of the
    // banner and not lie inside it.
    bool text2OnBanner;
};
// The order is a rule: CreateWizard makes the pages in it, so kPages[i], wizard.pages[i] and
// kFrameButtonsOfPage[i] describe the same page, and the tests reach the selection and settings
// pages as 1 and 2.
const Page kPages[] = {
    {IDD_STARTUP_PAGE, 20, true},
    {IDD_SELECTION_PAGE, 14, true},
    {IDD_PRINTER_SETTINGS_PAGE, 14, true},
    {IDD_SAVE_PRINT_PAGE, 14, false},
};
constexpr int kBodyFontHeight = 14;

// Buttons of the frame that the module shows only on some pages, and the
// ones it shows on each page, by page index.
const std::set<int> kFrameOptionalButtons = {IDC_BACK, IDC_OPEN_JOB, IDC_EDIT_PRINT_SETTINGS,
                                             IDC_SAVE_JOB, IDC_OPEN_LOG};
// Next and Cancel are not listed, because they are visible from the template on. The first page
// adds nothing to them.
const std::set<int> kFrameButtonsOfPage[] = {
    {},
    {IDC_BACK, IDC_OPEN_JOB},
    {IDC_BACK, IDC_EDIT_PRINT_SETTINGS},
    {IDC_BACK, IDC_SAVE_JOB, IDC_OPEN_LOG},
};

// Strings that read the same in every language: the unit abbreviations and
// the desktop, which German systems also call "Desktop".
const std::set<int> kSameInEveryLanguage = {IDS_UNIT_INCHES, IDS_UNIT_MILLIMETERS,
                                            IDS_UNIT_CENTIMETERS, IDS_TREE_DESKTOP};

// ---------------------------------------------------------------------------
// Identifiers of the header, read from its text.

struct HeaderId {
    std::string name;
    int value;
};

// Reading the text lets the tests walk over all identifiers by prefix, which the preprocessor's
// macros do not allow. A line that does not match is skipped.
std::vector<HeaderId> HeaderIds() {
    std::vector<HeaderId> ids;
    // Only plain decimal definitions match: "#define IDS_EXAMPLE 3004" gives the name and 3004. A
    // hexadecimal value or a comment behind the number would keep the line out, and the identifier
    // would then go unchecked.
    const std::regex define(R"(^\s*#define\s+(ID[A-Z]_\w+)\s+(\d+)\s*$)");
    std::istringstream in(kResourceIdsText);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, define)) {
            ids.push_back({m[1].str(), std::stoi(m[2].str())});
        }
    }
    return ids;
}

std::vector<int> HeaderIdsOfKind(const std::string& prefix) {
    std::vector<int> values;
    for (const HeaderId& id : HeaderIds()) {
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test.
        if (id.name.rfind(prefix, 0) == 0) {
            values.push_back(id.value);
        }
    }
    return values;
}

// ---------------------------------------------------------------------------
// Helpers.

std::wstring ModulePath(const std::wstring& locale) {
    // The locale is appended directly, so the folder has to end with a backslash. Each locale has
    // its own subfolder with a module of the same file name.
    return win32test::ExecutableFolder() + locale + L"\\SheafBatchPrintRes.dll";
}

using win32test::Narrow;

// Owns one loaded module. Copying is ruled out because two owners would free the same handle
// twice.
class Module {
  public:
    explicit Module(const std::wstring& locale)
        : path_(ModulePath(locale)),
          handle_(LoadLibraryExW(path_.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Module() {
        if (handle_) FreeLibrary(handle_);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Null when the module could not be loaded; the constructor does not report it, so users check
    // this first.
    HMODULE get() const { return handle_; }
    const std::wstring& path() const { return path_; }

    // LoadStringW returns the number of characters copied and 0 for an unknown id, so an absent
    // string and an empty one both come back as an empty text. Texts are cut at 1023 characters.
    std::wstring String(int id) const {
        wchar_t buffer[1024] = {};
        int n = LoadStringW(handle_, static_cast<UINT>(id), buffer, 1024);
        return std::wstring(buffer, static_cast<size_t>(n));
    }

  private:
    // Must stay declared before handle_: members are initialised in the order of declaration, and
    // the initialiser of handle_ reads this path.
    std::wstring path_;
    HMODULE handle_;
};

// Owns a window handle and destroys the window at the end of its life. The move operations
// suppress copying, so a window has one owner, and Window objects can still be returned and kept
// in a vector.
class Window {
  public:
    explicit Window(HWND handle = nullptr) : handle_(handle) {}
    Window(Window&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    // The swap hands the old window to the source, whose destructor then destroys it. In "own =
    // CreateHidden(...)" the temporary takes over the null of own and has nothing to do.
    Window& operator=(Window&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Window() {
        // Destroying a parent destroys its children too, so a handle kept here may already be
        // dead; IsWindow skips it.
        if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
    }
    HWND get() const { return handle_; }

  private:
    HWND handle_;
};

class Font {
  public:
    // A copy of a font with another weight and height, as the module makes
    // the fonts of its page texts.
    Font(HFONT from, int weight, int height) {
        // Starting from the source font's description keeps its face and character set; only the
        // two members set below differ.
        LOGFONTW lf = {};
        GetObjectW(from, sizeof lf, &lf);
        lf.lfWeight = weight;
        lf.lfHeight = height;
        handle_ = CreateFontIndirectW(&lf);
    }
    // A font must not be deleted while a device context still has it selected, so whoever selects
    // it puts the old font back first.
    ~Font() { DeleteObject(handle_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT get() const { return handle_; }

  private:
    HFONT handle_;
};

// TRUE for WM_INITDIALOG lets the dialog manager set the initial focus; FALSE for all other
// messages leaves them to its default handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// Makes a modeless dialog from its template and does not show it. On failure the result holds
// null. A page template has the WS_CHILD style and needs a parent.
Window CreateHidden(const Module& module, int dialog, HWND parent = nullptr) {
    return Window(
        CreateDialogParamW(module.get(), MAKEINTRESOURCEW(dialog), parent, QuietDialogProc, 0));
}

using win32test::WindowText;

using win32test::ClassOf;

LONG Style(HWND window) { return GetWindowLongW(window, GWL_STYLE); }

// All the bits must be set, not just one. WS_CAPTION, for instance, contains WS_BORDER, so a test
// for any common bit would take a merely bordered window for one with a caption.
bool HasStyle(HWND window, LONG bits) { return (Style(window) & bits) == bits; }

// The rectangle of a child in its parent's client coordinates.
RECT RectIn(HWND parent, HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    // A null source window means screen coordinates. A RECT has the layout of two POINTs, so both
    // corners are converted in one call.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Rectangles that only touch do not overlap: 0 to 50 and 50 to 100 share no pixel, since right and
// bottom are exclusive.
bool Overlap(const RECT& a, const RECT& b) {
    RECT common;
    return IntersectRect(&common, &a, &b) != FALSE;
}

// Equal edges count as inside, so a control may reach right up to the border of its dialog.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Lists direct children from the top of the Z order to the bottom. For a wizard frame they include
// the page dialogs, which CreateWizard makes children of the frame.
std::vector<HWND> Children(HWND dialog) {
    std::vector<HWND> children;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        children.push_back(c);
    }
    return children;
}

// Used only to word failure messages. The position is in the parent's client coordinates, the same
// the layout checks compare.
std::string Describe(HWND control) {
    std::ostringstream out;
    RECT r = RectIn(GetParent(control), control);
    out << "control " << GetDlgCtrlID(control) << " \"" << Narrow(WindowText(control)) << "\" at ("
        << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
    return out.str();
}

// The low bits of a static's style are one number and not separate flags, so the whole field is
// compared. HasStyle would also take a black frame (7) for the white rectangle (6).
bool IsBannerBackground(HWND control) {
    return _wcsicmp(ClassOf(control).c_str(), WC_STATICW) == 0 &&
           (Style(control) & SS_TYPEMASK) == SS_WHITERECT;
}

bool IsSeparator(HWND control) {
    return _wcsicmp(ClassOf(control).c_str(), WC_STATICW) == 0 &&
           (Style(control) & SS_TYPEMASK) == SS_ETCHEDHORZ;
}

// The letter of a "&" mnemonic, upper-cased; 0 when the text has none.
wchar_t Mnemonic(const std::wstring& text) {
    // The bound i + 1 < size keeps text[i + 1] valid, ends at once for an empty text and ignores a
    // lone "&" at the end. "&&" is a literal ampersand and is skipped whole: "Save && &Print"
    // gives P.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == L'&') {
            if (text[i + 1] == L'&') {
                ++i;
                continue;
            }
            // CharUpperW converts a zero-terminated string in place. It also handles letters such
            // as umlauts, so "&ü" and "&Ü" count as the same mnemonic.
            wchar_t letter[2] = {text[i + 1], 0};
            CharUpperW(letter);
            return letter[0];
        }
    }
    return 0;
}

// True when the text looks like UTF-8 read as a single-byte code page.
bool LooksMisdecoded(const std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // U+FFFD is what a decoder puts in for bytes it cannot read.
        if (text[i] == 0xFFFD) return true;
        // An "ö" is C3 B6 in UTF-8 and arrives as U+00C3 U+00B6 when each byte becomes a
        // character. A dash such as E2 80 93 turns into U+00E2 U+20AC, because code page 1252 has
        // the euro sign at 80. A lone "Ã" or "â" before an ordinary letter passes.
        if ((text[i] == 0x00C2 || text[i] == 0x00C3 || text[i] == 0x00E2) && i + 1 < text.size() &&
            ((text[i + 1] >= 0x0080 && text[i + 1] <= 0x00BF) || text[i + 1] == 0x20AC)) {
            return true;
        }
    }
    return false;
}

// The wizard as the module builds it: the frame, with the pages created as
// its children from their templates (all hidden here).
struct Wizard {
    // Declared before the pages so that it is destroyed after them; the pages go while their
    // parent still exists.
    Window frame;
    std::vector<Window> pages;
};

Wizard CreateWizard(const Module& module) {
    Wizard wizard;
    wizard.frame = CreateHidden(module, IDD_WIZARD_FRAME);
    // Without a frame there is no parent for the pages, so the list stays empty. The tests check
    // the frame or the page count before relying on the pages.
    if (!wizard.frame.get()) return wizard;
    for (const Page& page : kPages) {
        // A page that cannot be created is still added, holding null, so the indexes keep matching
        // kPages.
        wizard.pages.push_back(CreateHidden(module, page.dialog, wizard.frame.get()));
    }
    return wizard;
}

// ---------------------------------------------------------------------------

class ResourceModuleTest : public ::testing::TestWithParam<const wchar_t*> {
  protected:
    // A dialog template with a tree view or list view cannot be created until these classes are
    // registered. Once for the suite is enough, as the registration lasts for the process.
    static void SetUpTestSuite() {
        INITCOMMONCONTROLSEX icc = {
            sizeof icc, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
    }

    void SetUp() override {
        // Each test loads the module of its locale anew. The fatal check below skips the test body
        // on failure, so module() always has a loaded handle there.
        module_ = std::make_unique<Module>(GetParam());
        ASSERT_NE(module_->get(), nullptr) << "cannot load " << Narrow(module_->path())
                                           << " as a data file, error " << GetLastError();
    }

    const Module& module() const { return *module_; }

  private:
    std::unique_ptr<Module> module_;
};

TEST(ResourceIdsTest, TablesCoverEveryIdentifierOfTheHeader) {
    const std::vector<HeaderId> ids = HeaderIds();
    std::map<std::string, int> byName;
    // The index operator also adds a name it does not find, with value 0, so an identifier the
    // pattern failed to read shows up as a mismatch below.
    for (const HeaderId& id : ids) byName[id.name] = id.value;
    // The header is read as text; make sure that reading sees what the
    // compiler sees.
    ASSERT_EQ(byName["IDD_STARTUP_PAGE"], IDD_STARTUP_PAGE);
    ASSERT_EQ(byName["IDC_HEADING"], IDC_HEADING);
    ASSERT_EQ(byName["IDS_JOB_SAVE_FAILED"], IDS_JOB_SAVE_FAILED);
    ASSERT_EQ(byName["IDS_UNIT_CENTIMETERS"], IDS_UNIT_CENTIMETERS);
    ASSERT_EQ(byName["IDB_TREE_IMAGES"], IDB_TREE_IMAGES);

    std::set<int> dialogs;
    // Starting from the controls made in code lets their identifiers pass without a row in a
    // dialog.
    std::set<int> controls = kControlsMadeInCode;
    for (const DialogControls& d : kDialogs) {
        dialogs.insert(d.dialog);
        for (const Control& c : d.controls) controls.insert(c.id);
    }
    // Only dialogs and controls are held against the tables. Strings, icons and bitmaps have no
    // table; they are looked up in each module by EveryIdentifierOfTheHeaderIsInTheModule.
    for (const HeaderId& id : ids) {
        if (id.name.rfind("IDD_", 0) == 0) {
            EXPECT_TRUE(dialogs.count(id.value)) << id.name << " is in no row of the dialog table";
        } else if (id.name.rfind("IDC_", 0) == 0) {
            EXPECT_TRUE(controls.count(id.value)) << id.name << " is in no dialog of the table";
        }
    }
}

TEST_P(ResourceModuleTest, EveryIdentifierOfTheHeaderIsInTheModule) {
    Wizard wizard = CreateWizard(module());
    for (const DialogControls& d : kDialogs) {
        // Keeps the progress dialog alive while its controls are checked. For the frame and the
        // pages it stays empty, because wizard owns those.
        Window own;
        HWND dialog = nullptr;
        if (d.dialog == IDD_WIZARD_FRAME) {
            dialog = wizard.frame.get();
        } else if (d.dialog == IDD_PROGRESS) {
            own = CreateHidden(module(), d.dialog);
            dialog = own.get();
        } else {
            // Finds the page by its dialog id. A dialog that is neither the frame, the progress
            // dialog nor a row of kPages leaves null behind and fails the assertion below.
            for (size_t i = 0; i < wizard.pages.size(); ++i) {
                if (kPages[i].dialog == d.dialog) dialog = wizard.pages[i].get();
            }
        }
        ASSERT_NE(dialog, nullptr)
            << "dialog " << d.dialog << " cannot be created, error " << GetLastError();
        for (const Control& c : d.controls) {
            HWND control = GetDlgItem(dialog, c.id);
            ASSERT_NE(control, nullptr) << "dialog " << d.dialog << " lacks control " << c.id;
            EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), c.windowClass), 0)
                << "dialog " << d.dialog << ", control " << c.id << " is a "
                << Narrow(ClassOf(control));
        }
    }
    // The ids come from the header, so a string added there is demanded of every locale without a
    // change here.
    for (int id : HeaderIdsOfKind("IDS_")) {
        EXPECT_FALSE(module().String(id).empty()) << "string " << id << " is missing or empty";
    }
    for (int id : HeaderIdsOfKind("IDI_")) {
        // Size 0 with LR_DEFAULTSIZE asks for the system's icon size. The bitmaps below are loaded
        // without that flag, so there 0 means the size stored in the resource.
        HANDLE icon =
            LoadImageW(module().get(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
        EXPECT_NE(icon, nullptr) << "icon " << id;
        if (icon) DestroyIcon(static_cast<HICON>(icon));
    }
    for (int id : HeaderIdsOfKind("IDB_")) {
        HANDLE bitmap = LoadImageW(module().get(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0,
                                   LR_CREATEDIBSECTION);
        EXPECT_NE(bitmap, nullptr) << "bitmap " << id;
        if (bitmap) DeleteObject(bitmap);
    }
}

TEST_P(ResourceModuleTest, DialogsHaveTheWindowStylesTheModuleReliesOn) {
    Wizard wizard = CreateWizard(module());
    HWND frame = wizard.frame.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(HasStyle(frame, WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_FALSE(HasStyle(frame, WS_CHILD));

    for (size_t i = 0; i < wizard.pages.size(); ++i) {
        HWND page = wizard.pages[i].get();
        ASSERT_NE(page, nullptr) << "page " << kPages[i].dialog;
        // A page has to be a child window, or it would float as a window of its own and not sit in
        // the frame.
        EXPECT_TRUE(HasStyle(page, WS_CHILD)) << "page " << kPages[i].dialog;
        // DS_CONTROL gives the page this extended style, which lets the Tab key move from the
        // frame's buttons into the controls of the page.
        EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
            << "page " << kPages[i].dialog << " needs DS_CONTROL";
        // Comparing the masked bits with 0 demands that none of them is set. A border would also
        // shrink the client area, and the texts with it.
        EXPECT_EQ(Style(page) & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_VISIBLE), 0)
            << "page " << kPages[i].dialog << " must be a plain hidden child";
    }

    Window progress = CreateHidden(module(), IDD_PROGRESS);
    ASSERT_NE(progress.get(), nullptr);
    EXPECT_TRUE(HasStyle(progress.get(), WS_POPUP | WS_CAPTION));
    EXPECT_FALSE(HasStyle(progress.get(), WS_VISIBLE)) << "the module decides when it shows";
    EXPECT_FALSE(WindowText(progress.get()).empty()) << "the title is the start of the caption";

    // Every dialog uses the shell dialog font; the pages make their text
    // fonts from it.
    std::vector<HWND> all = {frame, progress.get()};
    for (const Window& page : wizard.pages) all.push_back(page.get());
    // The fonts are asked from the created dialogs, so this checks the font really in use and not
    // the template's entry.
    for (HWND dialog : all) {
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW lf = {};
        GetObjectW(font, sizeof lf, &lf);
        // Only the start of the name is compared, so both "MS Shell Dlg" and "MS Shell Dlg 2"
        // pass.
        EXPECT_EQ(std::wstring(lf.lfFaceName).rfind(L"MS Shell Dlg", 0), 0u)
            << Narrow(lf.lfFaceName);
    }
}

TEST_P(ResourceModuleTest, ControlsStartAsTheFirstPageShowsThem) {
    Wizard wizard = CreateWizard(module());
    HWND frame = wizard.frame.get();
    ASSERT_NE(frame, nullptr);
    for (int id : kFrameOptionalButtons) {
        EXPECT_FALSE(HasStyle(GetDlgItem(frame, id), WS_VISIBLE)) << "frame button " << id;
    }
    EXPECT_TRUE(HasStyle(GetDlgItem(frame, IDOK), WS_VISIBLE));
    EXPECT_TRUE(HasStyle(GetDlgItem(frame, IDCANCEL), WS_VISIBLE));
    // The button type is a number in the low bits, so it is masked out and compared whole. As the
    // default button, Next is what the Enter key presses.
    EXPECT_EQ(Style(GetDlgItem(frame, IDOK)) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(WindowText(GetDlgItem(frame, IDOK)), module().String(IDS_NEXT_BUTTON))
        << "Next reads the same before and after a visit of the last page";

    // The module toggles its flag on each click, so the box starts unchecked
    // and checks itself.
    HWND openLog = GetDlgItem(frame, IDC_OPEN_LOG);
    // An automatic check box changes its own mark on a click, without any code in the dialog, and
    // so keeps in step with the flag.
    EXPECT_EQ(Style(openLog) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(SendMessageW(openLog, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    HWND tree = GetDlgItem(wizard.pages[1].get(), IDC_FOLDER_TREE);
    EXPECT_TRUE(
        HasStyle(tree, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS));
    // Either kind of edge will do, the plain border or the sunken one; only a tree without any
    // edge fails.
    EXPECT_TRUE(HasStyle(tree, WS_BORDER) ||
                (GetWindowLongW(tree, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    for (size_t page : {1u, 2u}) {
        HWND list = GetDlgItem(wizard.pages[page].get(), IDC_JOB_LIST);
        // The list view's mode is also a number in the low bits; report mode is the one with
        // columns.
        EXPECT_EQ(Style(list) & LVS_TYPEMASK, LVS_REPORT) << "page " << kPages[page].dialog;
        // The page owns the image list it attaches, and frees it itself.
        EXPECT_TRUE(HasStyle(list, LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS))
            << "page " << kPages[page].dialog;
        EXPECT_TRUE(HasStyle(list, WS_BORDER) ||
                    (GetWindowLongW(list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
    }
    // Remove and the move buttons act on one row, so the selection page's
    // list lets the user select one; the settings page changes many at once.
    EXPECT_TRUE(HasStyle(GetDlgItem(wizard.pages[1].get(), IDC_JOB_LIST), LVS_SINGLESEL));
    EXPECT_FALSE(HasStyle(GetDlgItem(wizard.pages[2].get(), IDC_JOB_LIST), LVS_SINGLESEL));
}

TEST_P(ResourceModuleTest, LayoutLeavesEveryControlItsOwnPlace) {
    Wizard wizard = CreateWizard(module());
    HWND frame = wizard.frame.get();
    ASSERT_NE(frame, nullptr);
    Window progress = CreateHidden(module(), IDD_PROGRESS);
    ASSERT_NE(progress.get(), nullptr);

    // The frame and the progress dialog are checked by the same loop as the pages, each against
    // its own client area.
    std::vector<HWND> dialogs = {frame, progress.get()};
    for (const Window& page : wizard.pages) dialogs.push_back(page.get());
    for (HWND dialog : dialogs) {
        RECT client;
        GetClientRect(dialog, &client);
        for (HWND c : Children(dialog)) {
            RECT r = RectIn(dialog, c);
            if (IsSeparator(c)) {
                // A separator runs from edge to edge; the platform may add
                // its etched border to the width.
                r.right = std::min(r.right, client.right);
            }
            EXPECT_TRUE(Inside(r, client))
                << Describe(c) << " reaches outside dialog " << Narrow(WindowText(dialog));
        }
    }

    // The frame places each page on the page area: the templates match it.
    RECT area = RectIn(frame, GetDlgItem(frame, IDC_PAGE_AREA));
    for (size_t i = 0; i < wizard.pages.size(); ++i) {
        RECT page;
        // Only the sizes are compared. The position a template gives its page does not matter,
        // because the frame moves the page onto the area.
        GetWindowRect(wizard.pages[i].get(), &page);
        EXPECT_EQ(page.right - page.left, area.right - area.left) << "page " << kPages[i].dialog;
        EXPECT_EQ(page.bottom - page.top, area.bottom - area.top) << "page " << kPages[i].dialog;
    }

    // Frame: what is shown together on each page does not overlap; the page
    // area counts, since the page covers it.
    for (size_t p = 0; p < std::size(kFrameButtonsOfPage); ++p) {
        // Collects what the user sees at once on page p. Visibility is taken from the template for
        // the permanent controls and from kFrameButtonsOfPage for the optional ones, which all
        // start hidden.
        std::vector<HWND> shown;
        for (HWND c : Children(frame)) {
            int id = GetDlgCtrlID(c);
            bool optional = kFrameOptionalButtons.count(id) != 0;
            if (id == IDC_PAGE_AREA || (!optional && HasStyle(c, WS_VISIBLE)) ||
                kFrameButtonsOfPage[p].count(id)) {
                shown.push_back(c);
            }
        }
        for (size_t a = 0; a < shown.size(); ++a) {
            // Starting at a + 1 compares each pair once and no control with itself.
            for (size_t b = a + 1; b < shown.size(); ++b) {
                EXPECT_FALSE(Overlap(RectIn(frame, shown[a]), RectIn(frame, shown[b])))
                    << "on page " << p << ": " << Describe(shown[a]) << " and "
                    << Describe(shown[b]);
            }
        }
    }

    // Pages: no two controls overlap, except the banner behind its texts.
    for (size_t i = 0; i < wizard.pages.size(); ++i) {
        HWND page = wizard.pages[i].get();
        std::vector<HWND> controls;
        for (HWND c : Children(page)) {
            if (!IsBannerBackground(c)) controls.push_back(c);
        }
        for (size_t a = 0; a < controls.size(); ++a) {
            for (size_t b = a + 1; b < controls.size(); ++b) {
                EXPECT_FALSE(Overlap(RectIn(page, controls[a]), RectIn(page, controls[b])))
                    << "page " << kPages[i].dialog << ": " << Describe(controls[a]) << " and "
                    << Describe(controls[b]);
            }
        }
    }

    // Progress dialog: the module puts its progress bar 15 pixels from the
    // sides, 45 from the top and 50 from the bottom.
    RECT client;
    GetClientRect(progress.get(), &client);
    // With a client area of 300 x 120 the bar runs from (15, 45) to (285, 70), 270 wide and 25
    // high. The two limits below thus ask for a client area of at least 130 x 107 pixels.
    RECT bar = {15, 45, client.right - 15, client.bottom - 50};
    EXPECT_GE(bar.right - bar.left, 100);
    EXPECT_GE(bar.bottom - bar.top, 12);
    for (HWND c : Children(progress.get())) {
        EXPECT_FALSE(Overlap(RectIn(progress.get(), c), bar)) << Describe(c) << " covers the bar";
    }
}

TEST_P(ResourceModuleTest, BannerHoldsExactlyTheTextsTheModulePaintsWhite) {
    Wizard wizard = CreateWizard(module());
    // With no pages the loop below would check nothing and the test would pass, so the count is
    // made certain first.
    ASSERT_EQ(wizard.pages.size(), std::size(kPages));
    for (size_t i = 0; i < wizard.pages.size(); ++i) {
        HWND page = wizard.pages[i].get();
        ASSERT_NE(page, nullptr);
        std::vector<HWND> banners;
        for (HWND c : Children(page)) {
            if (IsBannerBackground(c)) banners.push_back(c);
        }
        ASSERT_EQ(banners.size(), 1u) << "page " << kPages[i].dialog;
        HWND banner = banners[0];
        RECT client;
        GetClientRect(page, &client);
        RECT b = RectIn(page, banner);
        // The banner starts in the top left corner and takes the full width. Its height is left
        // open here and judged by the texts it has to hold.
        EXPECT_TRUE(b.left == 0 && b.top == 0 && b.right == client.right)
            << "page " << kPages[i].dialog << ": the banner spans the top";
        // Behind everything, and clipped by the texts on it, so it never
        // paints over them.
        EXPECT_EQ(GetWindow(banner, GW_HWNDNEXT), nullptr) << "page " << kPages[i].dialog;
        EXPECT_TRUE(HasStyle(banner, WS_CLIPSIBLINGS)) << "page " << kPages[i].dialog;

        // The controls that must lie on the banner. On the last page IDC_TEXT2 is not among them,
        // so there it has to stand below.
        std::set<int> white = {IDC_HEADING, IDC_TEXT1};
        if (kPages[i].text2OnBanner) white.insert(IDC_TEXT2);
        for (HWND c : Children(page)) {
            if (c == banner) continue;
            RECT r = RectIn(page, c);
            if (white.count(GetDlgCtrlID(c))) {
                // Each control is either wholly on the banner or wholly off it; one that straddles
                // the edge fails whichever set it belongs to.
                EXPECT_TRUE(Inside(r, b)) << "page " << kPages[i].dialog << ": " << Describe(c);
            } else {
                EXPECT_FALSE(Overlap(r, b)) << "page " << kPages[i].dialog << ": " << Describe(c)
                                            << " would stand grey on the white banner";
            }
        }
    }
}

TEST_P(ResourceModuleTest, TextsFitTheirControls) {
    Wizard wizard = CreateWizard(module());
    ASSERT_NE(wizard.frame.get(), nullptr);
    Window progress = CreateHidden(module(), IDD_PROGRESS);
    ASSERT_NE(progress.get(), nullptr);

    HDC dc = GetDC(nullptr);
    // Measures a text in the font the control will have and compares the space needed with the
    // control's client area. Nothing is drawn: DT_CALCRECT only computes the rectangle.
    auto check = [&](HWND dialog, HWND control, HFONT font, const std::wstring& text) {
        if (text.empty()) return;
        RECT client;
        GetClientRect(control, &client);
        HGDIOBJ old = SelectObject(dc, font);
        // The control's width goes in as the wrapping width. For a wrapped text the height grows
        // with the lines, and the width grows only when a single word is wider than the control.
        RECT need = {0, 0, client.right, 0};
        std::wstring cls = ClassOf(control);
        LONG style = Style(control);
        if (_wcsicmp(cls.c_str(), WC_STATICW) == 0) {
            // With SS_NOPREFIX the control shows "&" as a character; otherwise it is a hidden
            // marker. The measuring has to follow, or the width would be off by one ampersand.
            UINT noPrefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
            DrawTextW(dc, text.c_str(), -1, &need,
                      DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | noPrefix);
        } else {
            // A button's text stays on one line here, so DrawTextW replaces the width by that of
            // the whole text.
            DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
            LONG kind = style & BS_TYPEMASK;
            if (kind == BS_AUTOCHECKBOX || kind == BS_CHECKBOX) {
                // The box in front of the text takes part of the width, estimated by the width of
                // a menu check mark plus a gap of 4.
                need.right += GetSystemMetrics(SM_CXMENUCHECK) + 4;
            } else {
                need.right += 8;  // the button's edge and focus frame
                need.bottom += 4;
            }
        }
        // Puts the old font back, so that the Font objects made for each page can be deleted while
        // the device context lives on.
        SelectObject(dc, old);
        EXPECT_LE(need.right, client.right)
            << Describe(control) << " of " << Narrow(WindowText(dialog)) << " is too narrow";
        EXPECT_LE(need.bottom, client.bottom)
            << Describe(control) << " of " << Narrow(WindowText(dialog)) << " is too low";
    };
    auto dialogFont = [](HWND dialog) {
        return reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    };

    for (HWND dialog : {wizard.frame.get(), progress.get()}) {
        for (HWND c : Children(dialog)) check(dialog, c, dialogFont(dialog), WindowText(c));
    }
    // The last page turns Next into the finishing button.
    HWND next = GetDlgItem(wizard.frame.get(), IDOK);
    // Both texts share one button: the loop above measures Next, this call the text of the last
    // page.
    check(wizard.frame.get(), next, dialogFont(wizard.frame.get()),
          module().String(IDS_FINISH_BUTTON));

    for (size_t i = 0; i < wizard.pages.size(); ++i) {
        HWND page = wizard.pages[i].get();
        // The font objects live for one pass of the loop, longer than every check that uses them.
        Font heading(dialogFont(page), FW_BOLD, kPages[i].headingHeight);
        Font body(dialogFont(page), FW_NORMAL, kBodyFontHeight);
        for (HWND c : Children(page)) {
            int id = GetDlgCtrlID(c);
            // The heading and the two texts are measured in the fonts the module gives them. The
            // dialog font would give other widths and line breaks than the user sees.
            HFONT font = id == IDC_HEADING                      ? heading.get()
                         : (id == IDC_TEXT1 || id == IDC_TEXT2) ? body.get()
                                                                : dialogFont(page);
            check(page, c, font, WindowText(c));
        }
    }
    ReleaseDC(nullptr, dc);
}

TEST_P(ResourceModuleTest, MnemonicsAreUniqueAmongControlsShownTogether) {
    Wizard wizard = CreateWizard(module());
    HWND frame = wizard.frame.get();
    ASSERT_NE(frame, nullptr);
    for (size_t p = 0; p < wizard.pages.size(); ++p) {
        // A new map for each page, since a letter may serve again on another page that is not
        // shown at the same time.
        std::map<wchar_t, std::string> seen;
        auto add = [&](HWND control, const std::wstring& text) {
            wchar_t letter = Mnemonic(text);
            if (!letter) return;
            // emplace leaves an existing entry alone, so on a repeat "it" points to the first
            // control with the letter, and the message can name both.
            auto [it, fresh] = seen.emplace(letter, Describe(control));
            EXPECT_TRUE(fresh) << "page " << kPages[p].dialog << ": " << Describe(control)
                               << " repeats the mnemonic of " << it->second;
        };
        for (HWND c : Children(frame)) {
            int id = GetDlgCtrlID(c);
            // On the last page Next carries the finishing text, whose mnemonic may differ from the
            // one in the template.
            if (id == IDOK && p + 1 == wizard.pages.size()) {
                add(c, module().String(IDS_FINISH_BUTTON));
            } else if (kFrameOptionalButtons.count(id) ? kFrameButtonsOfPage[p].count(id) != 0
                                                       : HasStyle(c, WS_VISIBLE)) {
                add(c, WindowText(c));
            }
        }
        // The page's own controls are added to the same map as the frame's buttons, because the
        // user sees both together.
        for (HWND c : Children(wizard.pages[p].get())) add(c, WindowText(c));
    }
}

TEST_P(ResourceModuleTest, TextsArriveDecodedFromUtf8) {
    std::vector<std::pair<std::string, std::wstring>> texts;
    for (int id : HeaderIdsOfKind("IDS_")) {
        texts.emplace_back("string " + std::to_string(id), module().String(id));
    }
    for (int dialog : HeaderIdsOfKind("IDD_")) {
        // Declared before w, so the page is destroyed first and its parent after it.
        Window parent;
        // The pages are child dialogs and cannot be created without a parent; the frame and the
        // progress dialog stand alone.
        if (dialog != IDD_WIZARD_FRAME && dialog != IDD_PROGRESS) {
            parent = CreateHidden(module(), IDD_WIZARD_FRAME);
        }
        Window w = CreateHidden(module(), dialog, parent.get());
        ASSERT_NE(w.get(), nullptr) << "dialog " << dialog;
        texts.emplace_back("title of dialog " + std::to_string(dialog), WindowText(w.get()));
        for (HWND c : Children(w.get())) {
            texts.emplace_back("dialog " + std::to_string(dialog) + ", " + Describe(c),
                               WindowText(c));
        }
    }
    for (const auto& [where, text] : texts) {
        EXPECT_FALSE(LooksMisdecoded(text)) << where << ": " << Narrow(text);
    }
}

TEST_P(ResourceModuleTest, JobFileFilterPairsNamesWithPatterns) {
    // The file dialogs take the filter with "|" in place of the separating
    // zeros: pairs of a description and a pattern, closed by a "|".
    std::wstring filter = module().String(IDS_JOB_FILE_FILTER);
    ASSERT_FALSE(filter.empty());
    // The closing "|" is required first, because the split below cuts off the last character
    // unseen.
    ASSERT_EQ(filter.back(), L'|');
    std::vector<std::wstring> parts;
    std::wstring part;
    // Splitting without the closing "|" avoids an empty part at the end: "Jobs|*.bpj|" gives
    // "Jobs" and "*.bpj".
    for (wchar_t ch : filter.substr(0, filter.size() - 1)) {
        if (ch == L'|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += ch;
        }
    }
    // The last part has no "|" behind it, so the loop does not store it.
    parts.push_back(part);
    // The split yields at least one part, so an even count means at least two, and parts[1]
    // exists.
    ASSERT_EQ(parts.size() % 2, 0u) << Narrow(filter);
    for (const std::wstring& p : parts) EXPECT_FALSE(p.empty()) << Narrow(filter);
    EXPECT_EQ(parts[1], L"*.bpj") << "job files are the first choice";
}

TEST_P(ResourceModuleTest, TreeImagesAreAStripOf17PixelImagesOnWhite) {
    HBITMAP bitmap =
        static_cast<HBITMAP>(LoadImageW(module().get(), MAKEINTRESOURCEW(IDB_TREE_IMAGES),
                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION dib = {};
    // GetObjectW fills a whole DIBSECTION only for a bitmap loaded with LR_CREATEDIBSECTION; for
    // another it returns the smaller size of a BITMAP.
    ASSERT_EQ(GetObjectW(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
    const int width = dib.dsBm.bmWidth;
    const int height = dib.dsBm.bmHeight;
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 24);
    EXPECT_EQ(height, kImageSize);
    EXPECT_GE(width, kMinimumImages * kImageSize);
    EXPECT_EQ(width % kImageSize, 0) << "the strip holds whole images";

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel is one uint32_t and rows need no padding. At 24 bits a row of 323 pixels
    // takes 969 bytes and is padded to 972, which would spoil the simple index below.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    HDC dc = GetDC(nullptr);
    int rows =
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    // The device context and the bitmap are released before the assertion, which would leave the
    // function on failure.
    ReleaseDC(nullptr, dc);
    DeleteObject(bitmap);
    ASSERT_EQ(rows, height);
    // The top byte of a 32-bit pixel carries no colour, so it is masked off before any comparison.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF; };
    EXPECT_EQ(at(0, 0), 0xFFFFFFu) << "white is the transparent colour";

    // One picture per role: none is blank, no two are alike.
    std::set<std::vector<uint32_t>> distinct;
    for (int image = 0; image < width / kImageSize; ++image) {
        std::vector<uint32_t> cell;
        bool drawn = false;
        for (int y = 0; y < kImageSize; ++y) {
            for (int x = 0; x < kImageSize; ++x) {
                // Column x of an image is column image * 17 + x of the strip: for image 2 and x =
                // 5 that is 39.
                cell.push_back(at(image * kImageSize + x, y));
                drawn = drawn || cell.back() != 0xFFFFFFu;
            }
        }
        EXPECT_TRUE(drawn) << "image " << image << " is blank";
        // The set compares whole pixel lists, and insert reports false when an equal image is
        // already there.
        EXPECT_TRUE(distinct.insert(cell).second) << "image " << image << " repeats an earlier one";
    }

    // The way the pages make their image list from it.
    HIMAGELIST list =
        ImageList_LoadImageW(module().get(), MAKEINTRESOURCEW(IDB_TREE_IMAGES), kImageSize, 1,
                             kWhite, IMAGE_BITMAP, LR_CREATEDIBSECTION);
    ASSERT_NE(list, nullptr);
    EXPECT_GE(ImageList_GetImageCount(list), kMinimumImages);
    ImageList_Destroy(list);
}

TEST_P(ResourceModuleTest, WizardIconHoldsA32AndA16PixelImage) {
    HRSRC group = FindResourceW(module().get(), MAKEINTRESOURCEW(IDI_WIZARD), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    // The pointer leads into the loaded module and is valid as long as the module is; there is
    // nothing to free.
    const BYTE* directory =
        static_cast<const BYTE*>(LockResource(LoadResource(module().get(), group)));
    ASSERT_NE(directory, nullptr);
    // The group directory: a count at offset 4, then entries of 14 bytes
    // with the width first and the icon resource id last.
    WORD count;
    // Copied byte by byte, as the 14-byte entries do not promise the alignment a direct read would
    // want.
    memcpy(&count, directory + 4, sizeof count);
    std::set<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        // The entries follow the 6-byte header, so the second one starts at 6 + 14 = 20 and its
        // icon id is at 32.
        const BYTE* entry = directory + 6 + 14 * i;
        WORD iconId;
        memcpy(&iconId, entry + 12, sizeof iconId);
        // The width is stored in one byte, where 0 stands for 256.
        int size = entry[0] == 0 ? 256 : entry[0];
        HRSRC image = FindResourceW(module().get(), MAKEINTRESOURCEW(iconId), RT_ICON);
        ASSERT_NE(image, nullptr) << "icon image " << iconId;
        BYTE* bits = static_cast<BYTE*>(LockResource(LoadResource(module().get(), image)));
        HICON icon = CreateIconFromResourceEx(bits, SizeofResource(module().get(), image), TRUE,
                                              0x00030000, size, size, LR_DEFAULTCOLOR);
        EXPECT_NE(icon, nullptr) << "icon image of " << size << " pixels";
        if (icon) DestroyIcon(icon);
        sizes.insert(size);
    }
    EXPECT_TRUE(sizes.count(32)) << "no 32 x 32 image";
    EXPECT_TRUE(sizes.count(16)) << "no 16 x 16 image";

    // LoadImageW can scale a neighbouring image to the size asked for, so it is the directory
    // above that shows both sizes exist. This loop checks that loading by size works.
    for (int size : {32, 16}) {
        HICON icon = static_cast<HICON>(
            LoadImageW(module().get(), MAKEINTRESOURCEW(IDI_WIZARD), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour = {};
        GetObjectW(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        // GetIconInfo makes copies of both bitmaps for the caller, so they are deleted here
        // besides the icon itself.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, ResourceModuleTest, ::testing::ValuesIn(kResourceLocales),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                             std::string name = Narrow(info.param);
                             for (char& ch : name) {
                                 // GoogleTest accepts no hyphen in the name of a parameterised
                                 // test, so "en-US" becomes "en_US". The names must stay unique
                                 // after this.
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// ---------------------------------------------------------------------------
// Version block and text encoding, across the locales.

std::wstring VersionString(const std::wstring& path, const std::wstring& name) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A file without a version block, a failed read and an absent entry all give an empty text, so
    // callers see one kind of failure.
    if (size == 0) return L"";
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"";
    void* value = nullptr;
    UINT length = 0;
    // The key names the block by language and code page in hexadecimal: 0409 is US English, 04e4
    // is 1252. The translated modules are read with the same key, so they need their texts in this
    // block too.
    std::wstring key = L"\\StringFileInfo\\040904e4\\" + name;
    if (!VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0) return L"";
    // The value points into data. Converting it to the returned wstring copies the text before
    // data is freed.
    return static_cast<const wchar_t*>(value);
}

std::wstring FixedFileVersion(const std::wstring& path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) return L"";
    return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(LOWORD(fixed->dwFileVersionMS)) + L"." +
           std::to_wstring(HIWORD(fixed->dwFileVersionLS)) + L"." +
           std::to_wstring(LOWORD(fixed->dwFileVersionLS));
}

TEST(ResourceModuleVersionTest, EveryLocaleNamesTheSameProductAndVersion) {
    // The module names its job folder after these two texts.
    const std::wstring reference = ModulePath(kReferenceLocale);
    EXPECT_EQ(VersionString(reference, L"ProductName"), L"Plansight");
    EXPECT_EQ(VersionString(reference, L"FileVersion"), L"9.0.1.123");
    // The version stands in the block twice, as text and as numbers; this keeps the two from
    // drifting apart.
    EXPECT_EQ(FixedFileVersion(reference), VersionString(reference, L"FileVersion"));
    for (const wchar_t* locale : kResourceLocales) {
        const std::wstring path = ModulePath(locale);
        EXPECT_EQ(VersionString(path, L"ProductName"), VersionString(reference, L"ProductName"))
            << Narrow(locale);
        EXPECT_EQ(VersionString(path, L"FileVersion"), VersionString(reference, L"FileVersion"))
            << Narrow(locale);
    }
}

TEST(ResourceModuleTranslationTest, EveryOtherLocaleTranslatesTheReferenceTexts) {
    Module reference(kReferenceLocale);
    ASSERT_NE(reference.get(), nullptr);
    // Counts the locales compared. With only the reference in the list the loop would check
    // nothing, and the final expectation catches that.
    int translations = 0;
    for (const wchar_t* locale : kResourceLocales) {
        if (locale == kReferenceLocale) continue;
        ++translations;
        Module translated(locale);
        ASSERT_NE(translated.get(), nullptr) << Narrow(locale);
        for (int id : HeaderIdsOfKind("IDS_")) {
            if (kSameInEveryLanguage.count(id)) continue;
            // A text equal to the reference counts as untranslated. One that is rightly the same
            // in some language has to be listed in kSameInEveryLanguage.
            EXPECT_NE(translated.String(id), reference.String(id))
                << Narrow(locale) << ": string " << id << " reads \""
                << Narrow(reference.String(id)) << "\" in both";
        }
    }
    EXPECT_GT(translations, 0) << "the build makes no translated module";
}

TEST(ResourceModuleEncodingTest, GermanUmlautsArriveAsTheirCodeUnits) {
    Module german(L"de-DE");
    ASSERT_NE(german.get(), nullptr);
    // "Seitengröße": o with diaeresis U+00F6, sharp s U+00DF.
    EXPECT_EQ(german.String(IDS_COLUMN_PAGE_SIZE), L"Seitengr\u00f6\u00dfe");
}

}  // namespace
