/*
 * Tests the job file dialogs by showing them on the test's own thread while a second thread types
 * and clicks in them. A test builds a request and passes Run a call that shows the dialog and a
 * script that drives it; Run returns the dialog's choice after both have ended. By then driver_
 * holds the message boxes that appeared and the first failure, which the test checks along with
 * the choice. The fixture supplies a temporary folder with two existing job files, so that saving
 * over a file can be tried. The filter's buffer is also checked directly, without a dialog.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "contract/job_file_extension.h"
#include "contract/ordinal_case.h"
#include "settings/resource_ids.h"
#include "ui/win32_message_boxes.h"
#include "win32/dialogs/dialog_driver.h"
#include "wizard/win32/readonly_file_dialog.h"

namespace {

using namespace dialogtest;

class DialogsTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so the tests can rely on the
    // English strings and on both files being there.
    void SetUp() override {
        ASSERT_TRUE(strings.loaded());
        wchar_t temp[MAX_PATH] = {};
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::wstring(temp) + L"sbp_dialogs_" + std::to_wstring(::GetCurrentProcessId());
        ::CreateDirectoryW(folder.c_str(), nullptr);
        jobPath = folder + L"\\week.bpj";
        otherPath = folder + L"\\other.bpj";
        for (const std::wstring& path : {jobPath, otherPath}) {
            // CREATE_ALWAYS also accepts a file left behind by an earlier run and empties it.
            HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            ::CloseHandle(file);
        }
    }
    // RemoveDirectoryW removes an empty folder only, so a test that creates a file under another
    // name has to delete it itself, as those with Tower.bpj and locked.bpj do. Names that were
    // never created merely make DeleteFileW fail, which is ignored.
    void TearDown() override {
        for (const wchar_t* name : {L"\\week.bpj", L"\\other.bpj", L"\\week2.bpj"})
            ::DeleteFileW((folder + name).c_str());
        ::RemoveDirectoryW(folder.c_str());
    }

    // Runs show on this thread while script drives it from another.
    template <typename Show>
    auto Run(Show show, const std::function<void(Driver&, HWND)>& script) {
        // The driver searches the windows of one thread, and the dialog belongs to the thread that
        // shows it, so this must be the id of the calling thread.
        Driver driver(::GetCurrentThreadId());
        auto result = RunDriven(driver, show, script);
        // RunDriven has joined the script's thread by now, so nothing else touches the driver. The
        // move replaces the results of an earlier Run in the same test. Scripts must use the
        // Driver they are passed, since driver_ is not up to date until here.
        driver_ = std::move(driver);
        return result;
    }

    // The job's own file is both the proposed name and jobFilePath. Tests of a writable job start
    // from this request and clear readOnlyJob, so that the flag is the one difference.
    SaveJobFileRequest ReadOnlyJobRequest() {
        SaveJobFileRequest request;
        request.initialName = jobPath;
        request.readOnlyJob = true;
        request.jobFilePath = jobPath;
        request.caption = kCaption;
        return request;
    }
    // The text expected in the refusal: the resource string, a line break and the job's path in
    // parentheses. The cast is needed because ResourceString is not a const method.
    std::wstring Refusal() const {
        return const_cast<ModuleStrings&>(strings).ResourceString(IDS_READONLY_JOB) + L"\r\n(" +
               jobPath + L")";
    }

    // strings and boxes must stay declared before dialogs, which is constructed from them: members
    // are initialized in the order of their declaration.
    ModuleStrings strings;
    Win32MessageBoxes boxes;
    CJobFileDialogs dialogs{strings, boxes};
    std::wstring folder;
    std::wstring jobPath;
    std::wstring otherPath;
    // Thread id 0 is a placeholder until Run moves in a driver that has done its work.
    Driver driver_{0};
};

// Gives the folder another spelling for the test of names typed in a different case.
std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(::towlower(c));
    return text;
}

// ---- the read-only job's own file

class OwnFileTest : public DialogsTest, public ::testing::WithParamInterface<int> {};

TEST_P(OwnFileTest, IsRefusedWithoutAnOverwriteQuestionAndAnotherNameIsAccepted) {
    // Three spellings of the job's own file week.bpj: the bare name in capitals, the full path in
    // another case, and the name without its extension. Comparing the typed text with jobPath as
    // it stands would miss all three.
    const std::wstring typed[] = {L"WEEK.BPJ", Lower(folder) + L"\\Week.Bpj", L"week"};
    const std::wstring name = typed[GetParam()];

    const SaveJobFileChoice choice =
        Run([&] { return dialogs.ShowSaveDialog(ReadOnlyJobRequest()); },
            [&](Driver& d, HWND dialog) {
                // Another existing file first, declined: the overwrite question is
                // then armed when the job's own name is typed.
                d.Type(dialog, L"other.bpj");
                d.Press(dialog, IDOK);
                // No box means that the dialog closed or the wait ran out. Fail ends a dialog that
                // is still open, without which ShowSaveDialog would not return and the test would
                // hang.
                HWND box = d.WaitForBoxOrClose(dialog);
                if (box == nullptr) return d.Fail(dialog, "no overwrite question");
                d.Answer(box, dialog, IDNO);

                d.Type(dialog, name);
                d.Press(dialog, IDOK);
                box = d.WaitForBoxOrClose(dialog);
                if (box == nullptr) return;
                // Yes, should it be the overwrite question: the refusal must follow.
                const bool question = ::GetDlgItem(box, IDYES) != nullptr;
                // Answering an unexpected question with Yes carries the script on to the refusal.
                // The test still fails in that case, because three boxes are then recorded instead
                // of two.
                d.Answer(box, dialog, question ? IDYES : IDOK);
                if (question) {
                    HWND next = d.WaitForBoxOrClose(dialog);
                    if (next == nullptr) return;
                    d.Answer(next, dialog, IDOK);
                }

                // After the refusal the dialog must still take a name. No week2.bpj exists, so
                // this one should be accepted without a box.
                d.Type(dialog, L"week2.bpj");
                d.Press(dialog, IDOK);
                // A box here is answered with No so that the script can finish; it would also be
                // recorded and break the count of two.
                if (HWND other = d.WaitForBoxOrClose(dialog)) d.Answer(other, dialog, IDNO);
                if (::IsWindow(dialog)) d.Fail(dialog, "the dialog stayed open");
            });

    EXPECT_EQ(driver_.failure, "");
    // The count is asserted, not just expected, because the lines below index into boxes.
    ASSERT_EQ(driver_.boxes.size(), 2u) << "the question for other.bpj, then one refusal";
    EXPECT_TRUE(driver_.boxes[0].question);
    // The caption from the request marks the box as the refusal of the job dialogs, not a box of
    // the platform.
    EXPECT_EQ(driver_.boxes[1].caption, kCaption);
    EXPECT_EQ(driver_.boxes[1].text, Refusal());
    EXPECT_FALSE(driver_.boxes[1].question);
    EXPECT_EQ(choice.result, dialog::kOk);
    EXPECT_TRUE(SameIgnoringCase(choice.path, folder + L"\\week2.bpj")) << choice.path;
}

// The values are indexes into typed, so a spelling added there needs its index here.
INSTANTIATE_TEST_SUITE_P(TypedNames, OwnFileTest, ::testing::Values(0, 1, 2));

TEST_F(DialogsTest, AnotherExistingFileOfAReadOnlyJobGetsTheOverwriteQuestion) {
    const SaveJobFileChoice choice =
        Run([&] { return dialogs.ShowSaveDialog(ReadOnlyJobRequest()); },
            [&](Driver& d, HWND dialog) {
                d.Type(dialog, L"other.bpj");
                d.Press(dialog, IDOK);
                if (HWND box = d.WaitForBoxOrClose(dialog)) d.Answer(box, dialog, IDYES);
                // Answer has waited for the first box to go, so it cannot be found twice. This
                // wait should end with the dialog closing, which gives null.
                if (d.WaitForBoxOrClose(dialog) != nullptr) d.Fail(dialog, "a second box");
            });

    EXPECT_EQ(driver_.failure, "");
    ASSERT_EQ(driver_.boxes.size(), 1u);
    EXPECT_TRUE(driver_.boxes[0].question) << "the platform's overwrite question";
    // The platform's question does not carry the caption of the request, which tells it apart from
    // the refusal.
    EXPECT_NE(driver_.boxes[0].caption, kCaption);
    EXPECT_EQ(choice.result, dialog::kOk);
    EXPECT_TRUE(SameIgnoringCase(choice.path, otherPath)) << choice.path;
}

// The counterpart of OwnFileTest: the typed name and jobFilePath are the same, but with
// readOnlyJob cleared the job's own file gets the ordinary overwrite question, and Yes saves over
// it.
TEST_F(DialogsTest, AJobOpenedWritableIsSavedOverItsFileAfterTheQuestion) {
    SaveJobFileRequest request = ReadOnlyJobRequest();
    request.readOnlyJob = false;
    const SaveJobFileChoice choice = Run([&] { return dialogs.ShowSaveDialog(request); },
                                         [&](Driver& d, HWND dialog) {
                                             d.Type(dialog, L"WEEK.BPJ");
                                             d.Press(dialog, IDOK);
                                             if (HWND box = d.WaitForBoxOrClose(dialog))
                                                 d.Answer(box, dialog, IDYES);
                                             if (d.WaitForBoxOrClose(dialog) != nullptr)
                                                 d.Fail(dialog, "a second box");
                                         });

    EXPECT_EQ(driver_.failure, "");
    ASSERT_EQ(driver_.boxes.size(), 1u);
    EXPECT_TRUE(driver_.boxes[0].question);
    EXPECT_EQ(choice.result, dialog::kOk);
    EXPECT_TRUE(SameIgnoringCase(choice.path, jobPath)) << choice.path;
}

TEST_F(DialogsTest, ANewJobOpensInItsInitialFolderWithTheProposedName) {
    SaveJobFileRequest request;
    request.initialName = L"Tower.bpj";
    request.initialFolder = folder;
    request.caption = kCaption;
    std::wstring shownFolder;
    std::vector<std::wstring> types;
    const SaveJobFileChoice choice = Run([&] { return dialogs.ShowSaveDialog(request); },
                                         [&](Driver& d, HWND dialog) {
                                             // Folder and types are read before OK is pressed,
                                             // because the dialog's controls are gone once it
                                             // closes. The test's thread reads both variables
                                             // after Run has joined the script's thread.
                                             shownFolder = d.FolderOf(dialog);
                                             types = d.FileTypes(dialog);
                                             // The proposed name is accepted untouched. No
                                             // Tower.bpj exists in the folder, so any box is a
                                             // failure.
                                             d.Press(dialog, IDOK);
                                             if (d.WaitForBoxOrClose(dialog) != nullptr)
                                                 d.Fail(dialog, "a message box");
                                         });

    EXPECT_EQ(driver_.failure, "");
    EXPECT_TRUE(SameIgnoringCase(shownFolder, folder)) << shownFolder;
    EXPECT_EQ(types, (std::vector<std::wstring>{L"Batch print jobs (*.bpj)", L"All files (*.*)"}));
    EXPECT_EQ(choice.result, dialog::kOk);
    EXPECT_TRUE(SameIgnoringCase(choice.path, folder + L"\\Tower.bpj")) << choice.path;
    ::DeleteFileW((folder + L"\\Tower.bpj").c_str());
}

// A file the system marks read-only cannot take the job: the dialog says
// so, asks no overwrite question for it, and stays open.
TEST_F(DialogsTest, AFileMarkedReadOnlyIsNotSavedOver) {
    const std::wstring locked = folder + L"\\locked.bpj";
    // The attribute applies to later attempts to open the file, so creating it with write access
    // still works. It has to be cleared before the file can be deleted at the end.
    HANDLE file = ::CreateFileW(locked.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_READONLY, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::CloseHandle(file);
    SaveJobFileRequest request = ReadOnlyJobRequest();
    // With a writable job, the refusal can come only from the attribute of the file, not from the
    // rule about the job's own file.
    request.readOnlyJob = false;
    bool stayedOpen = false;
    const SaveJobFileChoice choice = Run([&] { return dialogs.ShowSaveDialog(request); },
                                         [&](Driver& d, HWND dialog) {
                                             d.Type(dialog, L"locked.bpj");
                                             d.Press(dialog, IDOK);
                                             // Yes to any overwrite question; the
                                             // refusal is answered with OK.
                                             for (int i = 0; i < 3; ++i) {
                                                 HWND box = d.WaitForBoxOrClose(dialog);
                                                 // Without a box the dialog has closed or timed out;
                                                 // stayedOpen then keeps its false and the test
                                                 // fails.
                                                 if (box == nullptr) return;
                                                 const bool question =
                                                     ::GetDlgItem(box, IDYES) != nullptr;
                                                 d.Answer(box, dialog, question ? IDYES : IDOK);
                                                 if (!question) break;
                                             }
                                             // This must be noted before Cancel is pressed, since
                                             // that closes the dialog in either case.
                                             stayedOpen = ::IsWindow(dialog) != FALSE;
                                             d.Press(dialog, IDCANCEL);
                                             d.WaitForBoxOrClose(dialog);
                                         });
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::DeleteFileW(locked.c_str());

    EXPECT_EQ(driver_.failure, "");
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(driver_.boxes.size(), 1u) << "the refusal, without an overwrite question first";
    EXPECT_FALSE(driver_.boxes[0].question);
    EXPECT_EQ(driver_.boxes[0].caption, kCaption);
    EXPECT_EQ(driver_.boxes[0].text,
              strings.ResourceString(IDS_READONLY_FILE) + L"\r\n(" + folder + L"\\locked.bpj)");
    EXPECT_EQ(choice.result, dialog::kCancel) << choice.path;
}

// Message boxes that cannot be shown: the name check fails with them.
class FailingBoxes : public IMessageBoxes {
  public:
    int Show(WindowHandle, const std::wstring&, const std::wstring&, std::uint32_t) override {
        // Show is called while the script polls this flag from its own thread, hence the atomic.
        // It is set before the throw, so the script learns of the call although no box appears.
        called = true;
        throw std::runtime_error("no message box");
    }
    std::atomic<bool> called{false};
};

// A check that fails must not let the job's own file through: the name is
// refused, and the user can still pick another one.
TEST_F(DialogsTest, ANameCheckThatFailsRefusesTheName) {
    FailingBoxes failing;
    // These dialogs share the fixture's strings but get the failing boxes, so trying to show the
    // refusal of week.bpj throws.
    CJobFileDialogs failingDialogs{strings, failing};
    const SaveJobFileChoice choice =
        Run([&] { return failingDialogs.ShowSaveDialog(ReadOnlyJobRequest()); },
            [&](Driver& d, HWND dialog) {
                d.Type(dialog, L"week.bpj");
                d.Press(dialog, IDOK);
                // There is no window to wait for here, so the script polls the flag, for no longer
                // than the driver's own waits last.
                const auto end = std::chrono::steady_clock::now() + kWait;
                while (!failing.called && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(20ms);
                if (!failing.called) return d.Fail(dialog, "the name was not checked");
                // Going on to a second name shows that the failed check neither closed the dialog
                // nor accepted week.bpj.
                d.Type(dialog, L"week2.bpj");
                d.Press(dialog, IDOK);
                if (d.WaitForBoxOrClose(dialog) != nullptr) d.Fail(dialog, "a message box");
            });

    EXPECT_EQ(driver_.failure, "");
    EXPECT_TRUE(failing.called);
    EXPECT_EQ(choice.result, dialog::kOk);
    EXPECT_TRUE(SameIgnoringCase(choice.path, folder + L"\\week2.bpj")) << choice.path;
}

TEST_F(DialogsTest, CancellingTheSaveDialogGivesCancel) {
    const SaveJobFileChoice choice =
        Run([&] { return dialogs.ShowSaveDialog(ReadOnlyJobRequest()); },
            [&](Driver& d, HWND dialog) {
                d.Press(dialog, IDCANCEL);
                // Waiting for the dialog to close turns one that ignores Cancel into a recorded
                // failure.
                d.WaitForBoxOrClose(dialog);
            });
    EXPECT_EQ(driver_.failure, "");
    EXPECT_EQ(choice.result, dialog::kCancel);
    // The path must be empty although the request proposed a name, so a caller cannot mistake the
    // proposal for a choice.
    EXPECT_EQ(choice.path, L"");
}

// ---- the open dialog

class OpenDialogTest : public DialogsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OpenDialogTest, NeedsAnExistingFileAndReportsTheReadOnlyBox) {
    const bool checkReadOnly = GetParam();
    const OpenJobFileChoice choice =
        Run([&] { return dialogs.ShowOpenDialog(0); },
            [&](Driver& d, HWND dialog) {
                // A full path makes the test independent of the folder in which the dialog happens
                // to open.
                d.Type(dialog, folder + L"\\missing.bpj");
                d.Press(dialog, IDOK);
                if (HWND box = d.WaitForBoxOrClose(dialog)) {
                    d.Answer(box, dialog, IDOK);
                } else {
                    return;
                }
                d.Type(dialog, jobPath);
                // The click is sent, not posted, so it has been handled before OK is pressed and
                // the box has its new state when the dialog closes.
                if (checkReadOnly)
                    ::SendMessageW(::GetDlgItem(dialog, kReadOnlyBox), BM_CLICK, 0, 0);
                d.Press(dialog, IDOK);
                if (d.WaitForBoxOrClose(dialog) != nullptr) d.Fail(dialog, "a second box");
            });

    EXPECT_EQ(driver_.failure, "");
    ASSERT_EQ(driver_.boxes.size(), 1u) << "a name that does not exist is not accepted";
    EXPECT_EQ(choice.result, dialog::kOk);
    EXPECT_TRUE(SameIgnoringCase(choice.path, jobPath)) << choice.path;
    EXPECT_EQ(choice.readOnly, checkReadOnly);
}

// Bool runs the test with the box left alone and with it clicked, so readOnly is seen to follow
// the box both ways.
INSTANTIATE_TEST_SUITE_P(ReadOnlyBox, OpenDialogTest, ::testing::Bool());

// ---- the filter

TEST(FilterTest, TabsAndBarsSeparateFieldsAlike) {
    // The three filters also differ at the end: bars and mixed close with a separator, tabs does
    // not. All must give the same list.
    const std::wstring bars = L"Jobs (*.bpj)|*.bpj|All (*.*)|*.*|";
    const std::wstring tabs = L"Jobs (*.bpj)\t*.bpj\tAll (*.*)\t*.*";
    const std::wstring mixed = L"Jobs (*.bpj)\t*.bpj|All (*.*)\t*.*\t";
    // The terminators are added as single characters, because a literal that contained them would
    // be cut off at the first one.
    const std::wstring expected = std::wstring(L"Jobs (*.bpj)") + L'\0' + L"*.bpj" + L'\0' +
                                  L"All (*.*)" + L'\0' + L"*.*" + L'\0' + L'\0';
    const auto asText = [](const std::vector<wchar_t>& b) {
        // Up to and including the first pair of terminators: what the dialog reads.
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == L'\0' && b[i + 1] == L'\0') return std::wstring(b.data(), i + 2);
        // A buffer without a pair of terminators comes back whole and cannot equal expected, which
        // ends with such a pair.
        return std::wstring(b.begin(), b.end());
    };
    EXPECT_EQ(asText(MakeFilterBuffer(bars)), expected);
    EXPECT_EQ(asText(MakeFilterBuffer(tabs)), expected);
    EXPECT_EQ(asText(MakeFilterBuffer(mixed)), expected);
    // An empty filter gives an empty buffer, not a lone pair of terminators.
    EXPECT_TRUE(MakeFilterBuffer(L"").empty());
}

TEST_F(DialogsTest, ATabSeparatedFilterListsTheSameTypesInTheDialog) {
    std::vector<std::vector<std::wstring>> listed;
    for (const wchar_t* filter :
         {L"Jobs (*.bpj)|*.bpj|All (*.*)|*.*|", L"Jobs (*.bpj)\t*.bpj\tAll (*.*)\t*.*"}) {
        // The dialog class is used directly because the filter is passed to its constructor. Each
        // round makes a new dialog, so nothing carries over from the first filter to the second.
        CFileDialog dialog(true, kJobFileExtension, L"", kOpenJobFileFlags, filter, nullptr);
        std::vector<std::wstring> types;
        // The result of DoModal does not matter here: the script reads the list and cancels.
        Run([&] { return dialog.DoModal(); },
            [&](Driver& d, HWND window) {
                types = d.FileTypes(window);
                d.Press(window, IDCANCEL);
                d.WaitForBoxOrClose(window);
            });
        EXPECT_EQ(driver_.failure, "");
        listed.push_back(types);
    }
    ASSERT_EQ(listed.size(), 2u);
    // The list shows the descriptions alone. A tab that was not taken as a separator would leave
    // the pattern inside the description.
    EXPECT_EQ(listed[0], (std::vector<std::wstring>{L"Jobs (*.bpj)", L"All (*.*)"}));
    EXPECT_EQ(listed[1], listed[0]);
}

}  // namespace
