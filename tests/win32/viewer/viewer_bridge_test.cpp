// The bridge over the real viewer control, registered in the test prefix,
// created as the pages create it: documents opened, sections, papers and
// units read, the check of a document that cannot be used, and a bridge
// whose control cannot be created.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "claiming_control.h"
#include "viewer/win32/vn_meridan_viewer2.h"
#include "viewer_test_support.h"

namespace {

using viewertest::CDocumentFolder;
using viewertest::CTestPage;

// GoogleTest builds this fixture anew for each test, so no document or window is carried from one
// test to the next.
class ViewerBridgeTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests can use the bridge
    // without checking again that it has a control.
    void SetUp() override {
        ASSERT_TRUE(ole.Available());
        ASSERT_NE(page.get(), nullptr);
        ASSERT_TRUE(bridge.CreateViewer(reinterpret_cast<WindowHandle>(page.get())))
            << "is the control registered? (ctest fixture viewer_control)";
    }

    // Members are destroyed in reverse order: the bridge goes first, while the page that holds its
    // control and the OLE scope still exist. Keep the scope first and the bridge last.
    COleScope ole;
    CTestPage page;
    CDocumentFolder folder{L"sbp-viewer-bridge"};
    CVnMeridanViewer2 bridge;
};

TEST_F(ViewerBridgeTest, TheControlIsAHiddenChildOfThePageWithItsIdAndName) {
    HWND control = ::GetDlgItem(page.get(), kViewerControlId);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, bridge.Window());
    EXPECT_EQ(::GetParent(control), page.get());
    // The expected name has 28 characters, so the buffer of 64 holds it with its terminator and
    // cannot cut it short.
    wchar_t name[64] = {};
    ::GetWindowTextW(control, name, 64);
    EXPECT_STREQ(name, L"Sheaf Meridan Viewer Control");
    EXPECT_NE(::GetWindowLongW(control, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_FALSE(::IsWindowVisible(control));
    RECT pageRect{}, controlRect{};
    ::GetWindowRect(page.get(), &pageRect);
    ::GetWindowRect(control, &controlRect);
    // Both rectangles are in screen coordinates, so widths and heights are compared, not corners.
    EXPECT_EQ(controlRect.right - controlRect.left, pageRect.right - pageRect.left);
    EXPECT_EQ(controlRect.bottom - controlRect.top, pageRect.bottom - pageRect.top);
}

// One bridge reads the same three sheets in both file forms, so the second pass also shows that a
// load replaces the sections of the one before instead of adding to them.
TEST_F(ViewerBridgeTest, MixedSizeDocumentGivesEverySectionsPaperInOrder) {
    for (SheafForm form : {SheafForm::kBinary, SheafForm::kText}) {
        SCOPED_TRACE(form == SheafForm::kBinary ? "binary" : "text");
        const std::wstring path =
            folder.Save(form == SheafForm::kBinary ? L"mixed.sheaf" : L"mixed.sheafx",
                        viewertest::MixedSizeDocument(), form);
        ASSERT_FALSE(path.empty());
        ASSERT_TRUE(bridge.LoadDocument(path));
        EXPECT_EQ(bridge.CheckDocument(), 1);
        const ViewerSections sections = bridge.ReadSections();
        ASSERT_TRUE(sections.read);
        EXPECT_EQ(sections.count, 3);
        EXPECT_EQ(sections.extraCount, 0);
        EXPECT_EQ(sections.SheetCount(), 3);
        ASSERT_EQ(sections.sections.size(), 3u);
        // Extents come back in the sheet's own units, each with its code: 8.5 by 11 stays as it is
        // under code 0 and is not converted to match the sheets under code 1. These values are
        // exact in a double, so plain equality will do.
        const struct {
            double first, second;
            int units;
        } expected[] = {{420, 297, 1}, {210, 297, 1}, {8.5, 11, 0}};
        for (std::size_t i = 0; i < 3; ++i) {
            // Sections are numbered from 1 while the vector counts from 0: element 0 must carry
            // index 1, element 2 index 3.
            EXPECT_EQ(sections.sections[i].index, static_cast<int>(i + 1));
            ASSERT_TRUE(sections.sections[i].paper) << i;
            EXPECT_EQ(sections.sections[i].paper->firstExtent, expected[i].first) << i;
            EXPECT_EQ(sections.sections[i].paper->secondExtent, expected[i].second) << i;
            EXPECT_EQ(sections.sections[i].paper->unitsCode, expected[i].units) << i;
        }
    }
}

// Two kinds of missing data must stay apart: paper whose units are unknown still gives its
// extents, while a sheet with no paper keeps its place in the list with an empty paper.
TEST_F(ViewerBridgeTest, PaperWithoutUnitsAndSheetWithoutPaper) {
    SheafDocument document;
    document.sheets.push_back(viewertest::SheetWithPaper(400, 300, kSheafUnitsNone));
    document.sheets.push_back(SheafSheet{});
    const std::wstring path = folder.Save(L"no-units.sheaf", document);
    ASSERT_TRUE(bridge.LoadDocument(path));
    const ViewerSections sections = bridge.ReadSections();
    ASSERT_TRUE(sections.read);
    EXPECT_EQ(sections.SheetCount(), 2);
    ASSERT_EQ(sections.sections.size(), 2u);
    ASSERT_TRUE(sections.sections[0].paper);
    // -1 differs from the codes 0 and 1 of the mixed document, so missing units cannot be taken
    // for either of them.
    EXPECT_EQ(sections.sections[0].paper->unitsCode, -1);
    EXPECT_EQ(sections.sections[0].paper->firstExtent, 400);
    EXPECT_EQ(sections.sections[0].paper->secondExtent, 300);
    EXPECT_FALSE(sections.sections[1].paper) << "a sheet without paper has no paper object";
}

TEST_F(ViewerBridgeTest, ADocumentThatCannotBeUsedLeavesNothingOfThePreviousOne) {
    const std::wstring good = folder.Save(L"good.sheaf", viewertest::MixedSizeDocument());
    ASSERT_FALSE(good.empty());
    // Binary mode keeps the bytes as they are on disk; the damaged copies below must differ from
    // the good file only where the test changes them.
    std::ifstream in(std::filesystem::path(good), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the arithmetic below: with fewer than 7 bytes, size() - 7 would wrap to a huge
    // unsigned value and substr would return the whole file, not a truncated one.
    ASSERT_GT(bytes.size(), 16u);
    std::string corrupt = bytes;
    // XOR with a value other than zero changes the byte whatever it was (0x00 becomes 0x5A), and
    // the length stays the same, so this case differs from the truncated one.
    corrupt[bytes.size() / 2] = static_cast<char>(corrupt[bytes.size() / 2] ^ 0x5A);

    const struct {
        const char* what;
        std::wstring path;
    } cases[] = {
        {"missing", folder.PathOf(L"missing.sheaf")},
        {"not a Sheaf document", folder.Write(L"text.sheaf", "just some text\n")},
        {"truncated", folder.Write(L"truncated.sheaf", bytes.substr(0, bytes.size() - 7))},
        {"wrong checksum", folder.Write(L"corrupt.sheaf", corrupt)},
        {"empty", folder.Write(L"empty.sheaf", "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The good document is loaded again before each case; otherwise, from the second case on,
        // there would be no earlier sheets left to find.
        ASSERT_TRUE(bridge.LoadDocument(good));
        ASSERT_EQ(bridge.ReadSections().SheetCount(), 3);
        ASSERT_EQ(bridge.CheckDocument(), 1);

        // LoadDocument returns true when the call reached the control, even if the file could not
        // be opened. Callers have to ask CheckDocument whether the document is usable.
        EXPECT_TRUE(bridge.LoadDocument(c.path)) << "the control was asked";
        EXPECT_EQ(bridge.CheckDocument(), 0);
        const ViewerSections sections = bridge.ReadSections();
        // The control did answer, with no sheets, so read is true. It is false when no control
        // exists or its counts are refused, as later tests show.
        EXPECT_TRUE(sections.read);
        EXPECT_EQ(sections.count, 0);
        EXPECT_EQ(sections.extraCount, 0);
        EXPECT_EQ(sections.SheetCount(), 0);
        EXPECT_TRUE(sections.sections.empty());
    }
}

// Destroying a window destroys its children, so the control loses its window while the bridge
// still holds the object. Loading, reading and checking must therefore not depend on the window.
TEST_F(ViewerBridgeTest, APageDestroyedBeforeItsControlLeavesTheBridgeWorking) {
    const std::wstring path = folder.Save(L"mixed.sheaf", viewertest::MixedSizeDocument());
    HWND control = bridge.Window();
    ::DestroyWindow(page.get());
    EXPECT_FALSE(::IsWindow(control));
    ASSERT_TRUE(bridge.LoadDocument(path));
    EXPECT_EQ(bridge.ReadSections().SheetCount(), 3);
    EXPECT_EQ(bridge.CheckDocument(), 1);
    // The window is already gone here, so DestroyViewer has to cope with that and still drop the
    // control; from then on the check gives 0, as for an unreadable document.
    bridge.DestroyViewer();
    EXPECT_FALSE(bridge.HasViewer());
    EXPECT_EQ(bridge.CheckDocument(), 0);
}

// A plain test without the fixture, whose SetUp insists on a control that can be created.
TEST(ViewerBridgeWithoutControlTest, EveryOperationFailsCleanly) {
    COleScope ole;
    CTestPage page;
    // A class nobody registered.
    const CLSID unknown = {
        0x6B1C0E33, 0x0D5A, 0x4E7F, {0x90, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}};
    CVnMeridanViewer2 bridge(unknown);
    EXPECT_FALSE(bridge.CreateViewer(reinterpret_cast<WindowHandle>(page.get())));
    EXPECT_FALSE(bridge.HasViewer());
    // The failed creation must not leave a child window behind on the page under the control's id.
    EXPECT_EQ(::GetDlgItem(page.get(), kViewerControlId), nullptr);
    EXPECT_FALSE(bridge.LoadDocument(L"C:\\nothing.sheaf"));
    EXPECT_EQ(bridge.CheckDocument(), 0) << "documents count as unreadable";
    EXPECT_FALSE(bridge.ReadSections().read);
    EXPECT_EQ(bridge.ReadSections().SheetCount(), 0);
    EXPECT_EQ(bridge.ShowPrintSettings(), PrintSettingsCall::kFailed);

    // Nor can a bridge without a page create anything.
    CVnMeridanViewer2 noPage;
    // This bridge uses the default class, not the unknown one, so the missing page is the
    // condition under test.
    EXPECT_FALSE(noPage.CreateViewer(0));
    EXPECT_EQ(noPage.CheckDocument(), 0);
}

}  // namespace

namespace {

using viewertest::CClaimingClass;
using viewertest::Claims;

class ClaimingControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ole.Available());
        ASSERT_TRUE(registration.registered());
        ASSERT_TRUE(bridge.CreateViewer(reinterpret_cast<WindowHandle>(page.get())));
    }
    COleScope ole;
    CTestPage page;
    // Declared before the registration that is given it and before the bridge, so it outlives
    // both. The tests change it after SetUp, and the running control answers with the new values.
    Claims claims;
    CClaimingClass registration{claims};
    CVnMeridanViewer2 bridge{viewertest::kClaimingControlClass};
};

TEST_F(ClaimingControlTest, ClaimsBeyondTheLimitAreNotBelievedAndNeverAskedFor) {
    // The two counts must be added without overflow: 0x7FFFFFFF twice would wrap to -2 in a 32-bit
    // LONG and could pass a check for too many. The last pair makes 65537 in all, which is refused
    // too.
    const struct {
        LONG count, extra;
    } claimed[] = {{2000000000, 0}, {0x7FFFFFFF, 0x7FFFFFFF}, {65536, 1}};
    for (const auto& c : claimed) {
        SCOPED_TRACE(testing::Message() << c.count << " + " << c.extra);
        claims.count = c.count;
        claims.extraCount = c.extra;
        // The counter runs on across calls, so it is cleared for each case.
        claims.itemCalls = 0;
        const ViewerSections sections = bridge.ReadSections();
        EXPECT_FALSE(sections.read);
        EXPECT_EQ(sections.SheetCount(), 0) << "the document counts as unreadable";
        // No item call at all means that the counts are judged before the loop starts, not after
        // some billions of calls.
        EXPECT_EQ(claims.itemCalls.load(), 0);
    }
}

// With 4 and 2 claimed, items 1 to 6 are asked for. Items 2 and 6 fail and are left out; item 3
// has a NaN extent and stays, but without paper. That leaves the sections 1, 3, 4 and 5.
TEST_F(ClaimingControlTest, ItemsAreAskedForCountPlusExtraTimesAndFailuresAreSkipped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    claims.count = 4;
    claims.extraCount = 2;
    claims.itemFails = [](LONG i) { return i == 2 || i == 6; };
    claims.extents = [nan](LONG i) {
        return i == 3 ? std::pair<double, double>(nan, 10) : std::pair<double, double>(i, 2.0 * i);
    };
    const ViewerSections sections = bridge.ReadSections();
    ASSERT_TRUE(sections.read);
    EXPECT_EQ(claims.itemCalls.load(), 6);
    // SheetCount follows the claimed counts, 4 + 2 = 6, and not the four sections that could be
    // read.
    EXPECT_EQ(sections.SheetCount(), 6);
    ASSERT_EQ(sections.sections.size(), 4u);
    // Each section keeps the number it was asked for by, so a gap shows where an item failed.
    // Number 5 comes from the extra part, beyond the count of 4.
    const int indices[] = {1, 3, 4, 5};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sections.sections[i].index, indices[i]);
    EXPECT_FALSE(sections.sections[1].paper) << "extents that are no numbers";
    // Element 2 is item 4, whose extents are i by 2i, so 4 by 8.
    ASSERT_TRUE(sections.sections[2].paper);
    EXPECT_EQ(sections.sections[2].paper->firstExtent, 4);
    EXPECT_EQ(sections.sections[2].paper->secondExtent, 8);
    EXPECT_EQ(bridge.CheckDocument(), 1) << "a control without a document object";
    EXPECT_EQ(bridge.ShowPrintSettings(), PrintSettingsCall::kFailed)
        << "a control that cannot run the dialog fails as a dispatch failure does";
}

}  // namespace
