// Where job files are written and under which names, and the questions asked
// before a changed or never-saved job is given up. The wizard frame owns one
// and tells it its window; whether the job is read-only comes from the job.
#pragma once

#include <string>

#include "model/job_state.h"
#include "platform/job_file_dialogs.h"
#include "platform/platform.h"
#include "settings/printing_key.h"
#include "settings/resource_strings.h"
#include "wizard/job_file_operations.h"

// Everything the job locations work with. The references must outlive the
// CJobLocations that holds them; the texts are read when they are used.
struct JobLocationsContext {
    CJobState& job;
    IResourceStrings& strings;
    const std::wstring& caption;
    const std::wstring& productName;
    // The resource module's file, whose version block names the default
    // job folder.
    const std::wstring& resourceModulePath;
    CSystemVersion& systemVersion;
    // Registry, file system, module info, message boxes and shell folders.
    const Platform& platform;
    IJobFileOperations& jobFile;
    IJobFileDialogs& dialogs;
};

class CJobLocations {
  public:
    // Results of SaveJob and PromptSaveChanges besides the dialog and
    // message box answers.
    static constexpr int kNothingToSave = 0;
    static constexpr int kSaved = 1;
    static constexpr int kStay = 2;
    // SaveJob: the save through the dialog failed (the user has been told).
    // Every caller stays where it is, as after a cancelled dialog; only the
    // finishing step of a job opened read-only tells the two apart.
    static constexpr int kSaveFailed = -2;

    explicit CJobLocations(const JobLocationsContext& context);

    void SetOwner(WindowHandle owner) { owner_ = owner; }
    // Marks the job's present file as opened read-only, or clears the mark.
    void SetReadOnlyJob(bool readOnlyJob) {
        context_.job.readOnlyJobFile = readOnlyJob ? context_.job.jobFilePath : std::wstring();
    }
    WindowHandle owner() const { return owner_; }
    bool readOnlyJob() const { return IsReadOnlyJob(context_.job); }

    // The folder the save dialog opens in for a job without a file: the
    // folder of the last job saved through the dialog, else the default job
    // folder (its last level created). Empty without the printing key.
    std::wstring GetDefaultJobFolder();
    // Remembers the folder of a job saved through the dialog; failures are
    // silent.
    void StoreLastJobFolder(const std::wstring& folder);
    // The job's file, else a bare name made from the first entry's name.
    std::wstring ProposeJobFileName() const;
    // Saves the job through the save dialog, or to a temporary file: kSaved
    // through the dialog; kStay the dialog was cancelled or the temporary
    // save failed; kSaveFailed the save through the dialog failed (failures
    // have been reported); kNothingToSave nothing to save, or saved to the
    // temporary file.
    int SaveJob(bool toTemporaryFile);
    // Asks whether to save a never-saved or changed job: kStay stop;
    // CJobFile::JobFileUnreadable the job's file cannot be read; mb::kAnswerNo the user
    // chose not to save; kNothingToSave, kSaved and mb::kAnswerYes the job is
    // saved or unchanged.
    int PromptSaveChanges();
    // Tells the user that the job could not be saved to path.
    void ReportSaveFailure(const std::wstring& path);

  private:
    JobLocationsContext context_;
    WindowHandle owner_ = 0;
};
