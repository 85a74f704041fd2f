// A wizard frame's rules over fakes: the frame's windows, scripted message
// box answers and file dialogs, and a job file that writes through the fake
// file system and loads scripted outcomes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "native/settings/map_strings.h"
#include "native/wizard/fake_wizard_frame_view.h"
#include "platform/fake/fake_job_file_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "settings/resource_ids.h"
#include "wizard/wizard_frame_rules.h"
#include "wizard/wizard_messages.h"

namespace wizard_test {

inline constexpr WindowHandle kFrame = 0x7005;

using nativetest::MapStrings;

// Scripted answers, with a hook that runs while a box is open (as a modal
// loop would dispatch other messages then).
class HookedMessageBoxes : public FakeMessageBoxes {
  public:
    int Show(WindowHandle owner, const std::wstring& text, const std::wstring& caption,
             std::uint32_t flags) override {
        if (whileShown) {
            auto hook = whileShown;
            whileShown = nullptr;
            hook();
        }
        return FakeMessageBoxes::Show(owner, text, caption, flags);
    }
    std::function<void()> whileShown;
};

// A job file as the wizard sees it. Saving writes through the fake file
// system, so an unwritable path fails as the real job file would; loading
// gives the outcome scripted for the path, with the job changed as the real
// reader changes it.
class ScriptedJobFile : public IJobFileOperations, public IJobFileLoader {
  public:
    struct Outcome {
        int result = 0;
        std::vector<std::wstring> names;  // entries read, as "folder\name"
        bool emptiesJob = false;          // a result of 0 from XML without entries
        std::wstring missingReport;       // non-empty: documents are missing
        bool throws = false;
    };
    struct Load {
        std::wstring path;
        bool checkFilesOnLoad;
        bool loadReadOnly;
    };

    ScriptedJobFile(CJobState& job, IFileSystem& fs) : job_(job), fs_(fs) {}

    bool SaveJobFile(const std::wstring& path, bool showMissingReport) override {
        saves.push_back({path, showMissingReport});
        if (!fs_.ReplaceFileWith(path, "<configuration_file/>\n")) return false;
        job_.jobFilePath = path;
        return true;
    }
    int CompareJobWithFile() override {
        ++compares;
        return compareResult;
    }
    int LoadJobFile(const std::wstring& path) override {
        loads.push_back({path, job_.checkFilesOnLoad, job_.loadReadOnly});
        auto it = outcomes.find(path);
        if (it == outcomes.end()) return 0;
        const Outcome& o = it->second;
        if (o.throws) throw std::runtime_error("load failed");
        if (o.result > 0 || o.emptiesJob) {
            job_.jobEntries.RemoveAll();
            for (const std::wstring& name : o.names) {
                CBatchPrintProp e;
                const std::size_t slash = name.rfind(L'\\');
                SetString(e.folder, name.substr(0, slash).c_str());
                SetString(e.fileName, name.substr(slash + 1).c_str());
                job_.jobEntries.Append(e);
            }
            job_.jobFilePath = path;
            ++job_.jobLoadCount;
        }
        if (o.result > 0 && !o.missingReport.empty()) {
            job_.missingFilesPending = true;
            job_.missingFilesReport = o.missingReport;
        }
        return o.result;
    }

    struct Save {
        std::wstring path;
        bool showMissingReport;
    };
    std::vector<Save> saves;
    std::vector<Load> loads;
    std::map<std::wstring, Outcome> outcomes;
    int compares = 0;
    int compareResult = kJobUnchanged;

  private:
    CJobState& job_;
    IFileSystem& fs_;
};

class WizardFrameTest : public ::testing::Test {
  protected:
    WizardFrameTest()
        : platform(MakePlatform()),
          version(fakes.osVersion),
          jobFile(job, fakes.fileSystem),
          view(kFrame),
          rules(WizardFrameContext{JobLocationsContext{job, strings, caption, productName,
                                                       resourcePath, version, platform, jobFile,
                                                       dialogs},
                                   jobFile, openLogWhenDone},
                view) {
        for (unsigned id :
             {IDD_STARTUP_PAGE, IDD_SELECTION_PAGE, IDD_PRINTER_SETTINGS_PAGE, IDD_SAVE_PRINT_PAGE})
            rules.AddPage(id);
        fakes.fileSystem.AddFolder(L"C:\\Temp");
        fakes.fileSystem.AddFolder(L"D:\\Jobs");
        fakes.fileSystem.AddFolder(L"E:\\Out");
        strings.texts[IDS_FINISH_BUTTON] = L"Print";
        strings.texts[IDS_NEXT_BUTTON] = L"Next >";
        strings.texts[IDS_NOT_A_JOB_FILE] = L"Not a job file.";
        strings.texts[IDS_JOB_CHANGED_BEFORE] = L"The job";
        strings.texts[IDS_JOB_CHANGED_AFTER] = L"has changed. Save it?";
        strings.texts[IDS_CANCEL_WIZARD] = L"Leave the wizard?";
        strings.texts[IDS_SAVE_NEW_JOB] = L"Save the new job?";
        strings.texts[IDS_JOB_SAVE_FAILED] = L"The job could not be saved.";
    }
    Platform MakePlatform() {
        Platform p = fakes.platform();
        p.messageBoxes = &boxes;
        return p;
    }

    void AddEntry(const wchar_t* folder, const wchar_t* name) {
        CBatchPrintProp e;
        SetString(e.folder, folder);
        SetString(e.fileName, name);
        job.jobEntries.Append(e);
    }
    // Starts the frame and moves on with Next to page index.
    void StartAt(int index) {
        rules.OnInitDialog();
        while (rules.currentPage() < index) rules.OnOK();
        ASSERT_EQ(rules.currentPage(), index);
    }
    // Opens path from the file selection page, the box as given, with the
    // job unchanged; the frame then shows the printer settings page.
    void OpenJob(const std::wstring& path, bool readOnly, int entries = 1) {
        ScriptedJobFile::Outcome outcome;
        outcome.result = entries;
        for (int i = 0; i < entries; ++i)
            outcome.names.push_back(L"C:\\Plans\\plan" + std::to_wstring(i) + L".sheaf");
        jobFile.outcomes[path] = outcome;
        jobFile.compareResult = IJobFileOperations::kJobUnchanged;
        dialogs.openChoices.push_back({dialog::kOk, path, readOnly});
        rules.OnOpenJob();
    }

    FakePlatform fakes;
    HookedMessageBoxes boxes;
    FakeJobFileDialogs dialogs;
    MapStrings strings;
    CJobState job;
    bool openLogWhenDone = true;
    std::wstring caption = L"Batch Print";
    std::wstring productName = L"Vantrel Plansight";
    std::wstring resourcePath = L"C:\\Viewer\\en-US\\SheafBatchPrintRes.dll";
    Platform platform;
    CSystemVersion version;
    ScriptedJobFile jobFile;
    FakeWizardFrameView view;
    CWizardFrameRules rules;
};

}  // namespace wizard_test
