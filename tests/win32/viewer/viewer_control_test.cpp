// The viewer control itself under Wine: its registration per user, its
// window drawing the chosen sheet when visible, telling the user of a failed
// open unless it is quiet, its persisted state and its dispatch names.
#include <windows.h>
// After windows.h, which it needs.
#include <ocidl.h>

#include <gtest/gtest.h>

#include "SheafViewerControl.h"
#include "platform/win32/com_types.h"
#include "ui/control_container.h"
#include "viewer_test_support.h"
#include "win32/registry_values.h"
#include "win32_test_support.h"

namespace {

using win32test::StringValue;

using viewertest::CDocumentFolder;
using viewertest::CTestPage;

// The control's DLL is expected beside the test executable. The folder is joined to the name
// directly, so it has to end in a separator.
std::wstring ControlPath() { return win32test::ExecutableFolder() + L"SheafMeridanViewer.dll"; }

// The key is relative to HKEY_CURRENT_USER. A GUID in braces takes 38 characters and a terminator,
// so 40 are enough.
std::wstring ClassKey() {
    wchar_t text[40] = {};
    ::StringFromGUID2(CLSID_MeridanViewer, text, 40);
    return std::wstring(L"Software\\Classes\\CLSID\\") + text;
}

// Ends with the class registered, which the tests below need when they create the control by its
// class identifier.
TEST(ViewerControlRegistrationTest, RegistersPerUserAndUnregistersAgain) {
    HMODULE control = ::LoadLibraryW(ControlPath().c_str());
    ASSERT_NE(control, nullptr);
    using Entry = HRESULT(WINAPI*)();
    using Install = HRESULT(WINAPI*)(BOOL, LPCWSTR);
    auto registerServer = win32test::ProcAddress<Entry>(control, "DllRegisterServer");
    auto unregisterServer = win32test::ProcAddress<Entry>(control, "DllUnregisterServer");
    auto install = win32test::ProcAddress<Install>(control, "DllInstall");
    ASSERT_TRUE(registerServer && unregisterServer && install);

    // Unregistering first removes what an earlier run or fixture left, so the values checked below
    // must come from this registration.
    ASSERT_EQ(unregisterServer(), S_OK);
    EXPECT_FALSE(StringValue(HKEY_CURRENT_USER, ClassKey(), nullptr));
    EXPECT_EQ(unregisterServer(), S_OK) << "nothing to remove is no failure";

    ASSERT_EQ(registerServer(), S_OK);
    const std::optional<std::wstring> server =
        StringValue(HKEY_CURRENT_USER, ClassKey() + L"\\InprocServer32", nullptr);
    ASSERT_TRUE(server);
    // Compared without regard to case, since Windows paths may differ in case and still name the
    // same file.
    EXPECT_EQ(::lstrcmpiW(server->c_str(), ControlPath().c_str()), 0) << *server;
    // ThreadingModel is a named value; the null names around it ask for a key's default value.
    EXPECT_EQ(StringValue(HKEY_CURRENT_USER, ClassKey() + L"\\InprocServer32", L"ThreadingModel"),
              L"Apartment");
    EXPECT_EQ(StringValue(HKEY_CURRENT_USER, ClassKey() + L"\\ProgID", nullptr),
              kMeridanViewerProgId);
    // Only the presence of this key's default value is checked, not its text.
    EXPECT_TRUE(StringValue(HKEY_CURRENT_USER, ClassKey() + L"\\Control", nullptr));
    EXPECT_TRUE(StringValue(
        HKEY_CURRENT_USER, std::wstring(L"Software\\Classes\\") + kMeridanViewerProgId + L"\\CLSID",
        nullptr));
    // An install argument the control does not know is refused, not ignored.
    EXPECT_EQ(install(TRUE, L"elsewhere"), E_INVALIDARG);
    ::FreeLibrary(control);
}

// Hosts the real control in a page and talks to it through its own interface, so these tests see
// its return values directly, without the bridge between.
class ViewerControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ole.Available());
        ASSERT_TRUE(container.Create(CLSID_MeridanViewer, page.get(), 1117, L"viewer",
                                     WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}))
            << std::hex << container.LastError();
        // The next line calls through this pointer, so a null must end the setup here.
        ASSERT_TRUE(container.Dispatch());
        // The result is not looked at: a failed query leaves viewer empty, and the assertion below
        // catches that.
        container.Dispatch()->QueryInterface(IID_IMeridanViewer, viewer.put_void());
        ASSERT_TRUE(viewer);
    }

    // True means only that both calls succeeded. A file that is missing or unreadable also gives
    // true, so the tests look at the document or the screen to learn how the open ended.
    bool Open(const std::wstring& path) {
        BString text(path);
        return SUCCEEDED(viewer->put_DocumentPath(text.get())) && SUCCEEDED(viewer->OpenDocument());
    }

    // The colour at the middle of the control's window as the screen shows it.
    COLORREF MiddleColour() {
        // RDW_UPDATENOW makes the window paint before the call returns, so the pixel is current
        // although the test runs no message loop.
        HWND window = container.Window();
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT client{};
        ::GetClientRect(window, &client);
        // Reading from the window's own DC gives what is on the screen, so the window has to be
        // visible; a clipped pixel would read as CLR_INVALID.
        HDC dc = ::GetDC(window);
        const COLORREF colour = ::GetPixel(dc, client.right / 2, client.bottom / 2);
        ::ReleaseDC(window, dc);
        return colour;
    }

    // Destruction runs from the bottom up: the interface is released, then the container and the
    // page go, and the OLE scope ends last.
    COleScope ole;
    CTestPage page{true};
    CDocumentFolder folder{L"sbp-viewer-control"};
    CControlContainer container;
    ComPtr<IMeridanViewer> viewer;
};

// The filled area covers the paper from corner to corner, and 300 by 200 has the same proportions
// as the control's window, so the middle pixel shows the fill and no margin.
SheafSheet FilledSheet(SheafColor colour) {
    SheafSheet sheet = viewertest::SheetWithPaper(300, 200, kSheafUnitsMillimetres);
    SheafAddItem(sheet, SheafFilledArea{{{0, 0}, {300, 0}, {300, 200}, {0, 200}}}, colour);
    return sheet;
}

TEST_F(ViewerControlTest, DrawsTheSheetChosenWhileVisible) {
    SheafDocument document;
    document.sheets.push_back(FilledSheet({255, 0, 0}));
    document.sheets.push_back(FilledSheet({0, 0, 255}));
    ASSERT_TRUE(Open(folder.Save(L"colours.sheaf", document)));
    ASSERT_TRUE(::IsWindowVisible(container.Window()));

    // Sheets count from 1 and an open selects the first. With two sheets, 0 and 3 are both out of
    // range, and refusing them must leave sheet 2 selected.
    LONG sheet = 0;
    EXPECT_EQ(viewer->get_CurrentSheet(&sheet), S_OK);
    EXPECT_EQ(sheet, 1);
    EXPECT_EQ(MiddleColour(), RGB(255, 0, 0));
    EXPECT_EQ(viewer->put_CurrentSheet(2), S_OK);
    EXPECT_EQ(MiddleColour(), RGB(0, 0, 255));
    EXPECT_EQ(viewer->put_CurrentSheet(3), E_INVALIDARG);
    EXPECT_EQ(viewer->put_CurrentSheet(0), E_INVALIDARG);
    viewer->get_CurrentSheet(&sheet);
    EXPECT_EQ(sheet, 2);

    // A failed open leaves nothing of the document on the screen.
    viewer->put_QuietOpen(VARIANT_TRUE);
    ASSERT_TRUE(Open(folder.PathOf(L"missing.sheaf")));
    // This grey is neither sheet's colour, so the old picture has been painted over. With no
    // sheets left, even number 1 is refused.
    EXPECT_EQ(MiddleColour(), RGB(128, 128, 128));
    EXPECT_EQ(viewer->put_CurrentSheet(1), E_INVALIDARG);
}

TEST_F(ViewerControlTest, AFailedOpenIsToldUnlessTheControlIsQuiet) {
    // Starts at the opposite of the expected value, so a getter that wrote nothing would fail the
    // test.
    VARIANT_BOOL quiet = VARIANT_TRUE;
    viewer->get_QuietOpen(&quiet);
    EXPECT_EQ(quiet, VARIANT_FALSE) << "a new control tells its user";
    const std::wstring missing = folder.PathOf(L"missing.sheaf");
    {
        // Must exist before Open, because a message box holds the calling thread until somebody
        // presses its button.
        win32test::MessageBoxAnswerer answer(L"Sheaf Meridan Viewer", IDOK);
        ASSERT_TRUE(Open(missing));
        // Waits for the answerer to finish before its results are read.
        answer.Join();
        EXPECT_TRUE(answer.answered());
        EXPECT_NE(answer.text().find(missing), std::wstring::npos);
    }
    // Quiet, the same failure reaches the caller only through the document.
    viewer->put_QuietOpen(VARIANT_TRUE);
    ASSERT_TRUE(Open(folder.Write(L"text.sheaf", "not a sheaf document")));
    Variant document;
    ASSERT_EQ(viewer->get_Document(document.put()), S_OK);
    // A bare VT_BYREF carries the interface as an untyped pointer, so the cast below has to name
    // exactly the interface the control put there.
    ASSERT_EQ(document.value().vt, VT_BYREF);
    auto* object = static_cast<IMeridanDocument*>(document.value().byref);
    document.get()->vt = VT_EMPTY;  // by reference: not ours to release
    // Starts as usable, so the 0 has to be written by Check.
    LONG usable = 1;
    ASSERT_EQ(object->Check(&usable), S_OK);
    EXPECT_EQ(usable, 0);
}

TEST_F(ViewerControlTest, WithoutTheBatchPrintModuleThePrintSettingsDialogSaysSo) {
    // The case holds only while no module of this name is loaded in the test process, so that is
    // made certain first.
    ASSERT_EQ(::GetModuleHandleW(L"SheafBatchPrint.dll"), nullptr);
    win32test::MessageBoxAnswerer answer(L"Print Settings", IDOK);
    EXPECT_EQ(viewer->ShowPrintSettings(), S_OK) << "told, not failed";
    answer.Join();
    EXPECT_TRUE(answer.answered());
    EXPECT_NE(answer.text().find(L"No batch print"), std::wstring::npos);
}

TEST_F(ViewerControlTest, ItsStateIsSavedAndLoadedAndADamagedStreamIsRefused) {
    auto persist = viewer.As<IPersistStreamInit>(IID_IPersistStreamInit);
    ASSERT_TRUE(persist);
    BString path(L"C:\\Plans\\north wing.sheaf");
    viewer->put_DocumentPath(path.get());
    viewer->put_QuietOpen(VARIANT_TRUE);
    ComPtr<IStream> stream;
    // With no memory handle given, the stream allocates its own, and TRUE frees it with the last
    // release.
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    // TRUE asks Save to clear the dirty flag, which is why IsDirty then answers S_FALSE, meaning
    // unchanged.
    ASSERT_EQ(persist->Save(stream.get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);

    // Resets the control, so that the path and the quiet flag found after Load come from the
    // stream and are not left over from the setters above.
    ASSERT_EQ(persist->InitNew(), S_OK);
    const LARGE_INTEGER start{};
    // Save leaves the position at the end of what it wrote, and Load reads from the current
    // position.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(persist->Load(stream.get()), S_OK);
    BString loaded;
    viewer->get_DocumentPath(loaded.put());
    EXPECT_EQ(loaded.Text(), L"C:\\Plans\\north wing.sheaf");
    VARIANT_BOOL quiet = VARIANT_FALSE;
    viewer->get_QuietOpen(&quiet);
    EXPECT_EQ(quiet, VARIANT_TRUE);

    // A stream that claims a path longer than any path.
    ComPtr<IStream> damaged;
    ASSERT_EQ(::CreateStreamOnHGlobal(nullptr, TRUE, damaged.put()), S_OK);
    const unsigned char bytes[] = {'S', 'M', 'V', '1', 0, 0xFF, 0xFF, 0xFF, 0x7F};
    damaged->Write(bytes, sizeof(bytes), nullptr);
    damaged->Seek(start, STREAM_SEEK_SET, nullptr);
    // Load has to check the stream before it changes any state: the refusal must leave the path
    // loaded before in place.
    EXPECT_EQ(persist->Load(damaged.get()), E_FAIL);
    viewer->get_DocumentPath(loaded.put());
    EXPECT_EQ(loaded.Text(), L"C:\\Plans\\north wing.sheaf") << "kept as it was";
}

// Names are matched without regard to case: DocumentPath and documentpath both lead to 1. Callers
// may keep the numbers, so they must not change.
TEST_F(ViewerControlTest, DispatchNamesLeadToTheContractsIdentifiers) {
    const struct {
        const wchar_t* name;
        DISPID id;
    } names[] = {{L"DocumentPath", 1},
                 {L"OpenDocument", 1031},
                 {L"ShowPrintSettings", 101},
                 {L"documentpath", 1}};
    for (const auto& n : names) {
        SCOPED_TRACE(testing::Message() << n.id);
        // GetIDsOfNames takes pointers to non-const text, hence the cast.
        LPOLESTR name = const_cast<LPOLESTR>(n.name);
        DISPID id = 0;
        EXPECT_EQ(viewer->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, n.id);
    }
    LPOLESTR unknown = const_cast<LPOLESTR>(L"Print");
    // Starts at 0 to show that a failed lookup writes DISPID_UNKNOWN and does not leave the
    // caller's value.
    DISPID id = 0;
    EXPECT_EQ(viewer->GetIDsOfNames(IID_NULL, &unknown, 1, LOCALE_USER_DEFAULT, &id),
              DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // The document path read back through dispatch property 1.
    BString path(L"C:\\a.sheaf");
    viewer->put_DocumentPath(path.get());
    DISPPARAMS none{};
    Variant result;
    // The path was set through the interface and is read through Invoke, so both ways must reach
    // the same state. A plain property takes no arguments, hence the empty DISPPARAMS.
    ASSERT_EQ(viewer->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                             result.get(), nullptr, nullptr),
              S_OK);
    // The type is checked first, because bstrVal is a union member that holds a string only for
    // VT_BSTR.
    ASSERT_EQ(result.value().vt, VT_BSTR);
    EXPECT_STREQ(result.value().bstrVal, L"C:\\a.sheaf");
}

}  // namespace
