// The printer settings page over a real window built from the en-US resource
// module, with the real viewer control (or a class that is none), its other
// collaborators faked: the list's columns, images and rows, the page's
// fonts, and requests that cannot reach the host's dialog (no record view,
// no viewer control) ending with one message and nothing changed.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"
#include "ui/list_view.h"
#include "ui/module_state.h"
#include "viewer/viewer_test_support.h"
#include "win32/english_resource_module.h"
#include "win32/message_pump.h"
#include "win32/module_strings.h"
#include "win32_test_support.h"
#include "wizard/settings_summary.h"
#include "wizard/win32/sheaf_printer_settings_dlg.h"
#include "wizard/wizard_messages.h"

namespace {

using namespace std::chrono_literals;

// A class id that names no control.
constexpr CLSID kNoSuchControl = {
    0x5e1f0b2a, 0x44d1, 0x4c59, {0x9a, 0x61, 0x0d, 0x3b, 0x7e, 0x52, 0x11, 0x90}};

using win32test::ModuleStrings;

// Holds at most one record, placed in the fake shared memory. SharedRecord gives null until
// PublishSharedRecord has run and again after CloseSharedRecord, which is how the tests see
// whether the page has closed it.
class RecordOwner : public ISharedRecordOwner {
  public:
    explicit RecordOwner(FakeSharedMemory& memory) : memory_(memory) {}
    CSharedRecord* SharedRecord() override { return holder_.get(); }
    void PublishSharedRecord() override {
        holder_ = std::make_unique<CSharedRecord>(memory_);
        // holder_ keeps the record whether or not opening it yields a view. The RecordWithoutView
        // case relies on this: a record exists, but mapping it has failed.
        OpenSharedRecord(*holder_, L"PAGE-RECORD");
    }
    void CloseSharedRecord() override {
        // The leading :: selects the free function; without it the name would find this member,
        // which takes no argument. With nothing published the call does nothing, so closing twice
        // is harmless.
        if (holder_) ::CloseSharedRecord(*holder_);
        holder_.reset();
    }

  private:
    FakeSharedMemory& memory_;
    std::unique_ptr<CSharedRecord> holder_;
};

// Handles every message queued for this thread, and what their handlers
// queue in turn.
void PumpPending() { EXPECT_TRUE(win32test::PumpPending()) << "the message queue ran empty"; }

class PrinterSettingsPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ole_.Available());
        ASSERT_TRUE(english_.loaded());
        resources_.emplace(english_.instance());
        strings_.emplace(english_.handle());
        // Built here and not as a plain member, because it takes *strings_, which in turn needs
        // the loaded resource module.
        context_.emplace(PrinterSettingsContext{job_, *strings_, caption_, fakes_.messageBoxes,
                                                fakes_.fileSystem, record_, propsReceived_});
        // The document has to exist twice: on disk, where the real viewer control can open it, and
        // in the fake file system handed to the page.
        document_ = folder_.Save(L"Tower.sheaf", viewertest::DrawingDocument());
        ASSERT_FALSE(document_.empty());
        fakes_.fileSystem.AddFile(document_);
        AddEntry(folder_.PathOf(L""), L"Tower.sheaf", 2);
        AddEntry(folder_.PathOf(L""), L"Plans", 1);
    }
    // The page goes first, while the frame, the context and the OLE scope it was created with
    // still exist.
    void TearDown() override { page_.reset(); }

    void AddEntry(std::wstring folder, const wchar_t* name, short copies) {
        // Cuts trailing backslashes, so "C:\Temp\" is stored as "C:\Temp". A string of nothing but
        // backslashes becomes empty, because npos + 1 wraps to 0.
        folder.erase(folder.find_last_not_of(L'\\') + 1);
        CBatchPrintProp entry;
        SetString(entry.folder, folder.c_str());
        SetString(entry.fileName, name);
        entry.common.copies = copies;
        job_.jobEntries.Append(entry);
    }

    // The page created in the frame and shown, as the wizard shows it.
    void ShowPage(const CLSID& viewerClass) {
        page_.emplace(*context_, viewerClass);
        ASSERT_TRUE(page_->Create(frame_.get()));
        ::ShowWindow(page_->GetSafeHwnd(), SW_SHOW);
    }
    CListView List() const { return CListView(page_->Item(IDC_JOB_LIST)); }

    COleScope ole_;
    win32test::EnglishResourceModule english_;
    std::optional<CResourceHandleScope> resources_;
    std::optional<ModuleStrings> strings_;
    FakePlatform fakes_;
    CJobState job_;
    std::wstring caption_ = L"Batch Print";
    RecordOwner record_{fakes_.sharedMemory};
    bool propsReceived_ = false;
    std::optional<PrinterSettingsContext> context_;
    viewertest::CTestPage frame_{true};
    viewertest::CDocumentFolder folder_{L"sbp settings page"};
    std::wstring document_;
    std::optional<CSheafPrinterSettingsDlg> page_;
};

TEST_F(PrinterSettingsPageTest, TheListShowsTheJobWithItsColumnsImagesAndFonts) {
    ShowPage(CLSID_MeridanViewer);
    const CListView list = List();
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list.get(), LVM_GETHEADER, 0, 0));
    ASSERT_EQ(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 7);
    wchar_t heading[64] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = heading;
    item.cchTextMax = 64;
    ::SendMessageW(header, HDM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::wstring(heading), strings_->ResourceString(IDS_COLUMN_PRINTER));
    EXPECT_NE(::SendMessageW(list.get(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT,
              0);
    auto images =
        reinterpret_cast<HIMAGELIST>(::SendMessageW(list.get(), LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    ASSERT_NE(images, nullptr) << "bitmap 2005 cut into images";
    EXPECT_GE(::ImageList_GetImageCount(images), 19);

    ASSERT_EQ(list.ItemCount(), 2);
    EXPECT_EQ(list.ItemText(0, 0), L"Tower.sheaf");
    EXPECT_EQ(list.ItemText(0, 2), L"2");
    EXPECT_EQ(list.ItemText(1, 0), L"Plans");
    // The first row is selected and it is the only one: the search from the start finds row 0, and
    // the search after row 0 finds nothing.
    EXPECT_EQ(list.NextSelected(), 0);
    EXPECT_EQ(list.NextSelected(0), -1);
    LVITEMW image{};
    image.mask = LVIF_IMAGE;
    // Row 1 is "Plans", an entry for which the fixture makes no document.
    image.iItem = 1;
    ::SendMessageW(list.get(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image));
    EXPECT_EQ(image.iImage, kOtherEntryImage);

    LOGFONTW heading_font{};
    auto font = reinterpret_cast<HFONT>(::SendMessageW(page_->Item(IDC_HEADING), WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control that still uses the system font, so a handle here shows
    // that the page set one of its own.
    ASSERT_NE(font, nullptr);
    ::GetObjectW(font, sizeof(heading_font), &heading_font);
    EXPECT_EQ(heading_font.lfWeight, 700);
    // A positive lfHeight is the height of the character cell; a negative one would measure the
    // characters themselves.
    EXPECT_EQ(heading_font.lfHeight, 14);
}

// One way for a request to fail before the host's dialog opens. Each case listed below sets
// exactly one of the two flags, so a failure points to one cause.
struct NoDialogCase {
    const char* name;
    bool recordWithoutView;
    bool controlMissing;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const NoDialogCase& c, std::ostream* out) { *out << c.name; }

class NoDialogTest : public PrinterSettingsPageTest,
                     public ::testing::WithParamInterface<NoDialogCase> {};

TEST_P(NoDialogTest, ARequestThatCannotReachTheHostsDialogIsReportedOnceAndChangesNothing) {
    // Set before the page is created, so that no mapping can succeed earlier in the page's life.
    fakes_.sharedMemory.failMap = GetParam().recordWithoutView;
    ShowPage(GetParam().controlMissing ? kNoSuchControl : CLSID_MeridanViewer);
    // Posted and not sent, so all three requests are in the queue before the page handles the
    // first one.
    for (int i = 0; i < 3; ++i) ::PostMessageW(page_->GetSafeHwnd(), UM_EDIT_PRINT_SETTINGS, 0, 0);
    PumpPending();

    ASSERT_EQ(fakes_.messageBoxes.shown.size(), 1u) << "a burst is one request";
    // The message names the entry by its full path, then a space, then the text from the
    // resources.
    EXPECT_EQ(fakes_.messageBoxes.shown[0].text,
              document_ + L" " + strings_->ResourceString(IDS_PRINT_SETTINGS_FAILED));
    EXPECT_EQ(fakes_.messageBoxes.shown[0].caption, caption_);
    EXPECT_EQ(job_.jobEntries.At(0).common.copies, 2);
    EXPECT_EQ(List().ItemText(0, 2), L"2");
    EXPECT_FALSE(page_->rules().busy());

    // Destroyed here and not left to TearDown, so that the closing of the record and the release
    // of its views can still be checked.
    page_->DestroyWindow();
    EXPECT_EQ(record_.SharedRecord(), nullptr) << "the record closes with the page";
    EXPECT_EQ(fakes_.sharedMemory.views, 0);
}

// The case names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NoDialogTest,
                         ::testing::Values(NoDialogCase{"RecordWithoutView", true, false},
                                           NoDialogCase{"NoViewerControl", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
