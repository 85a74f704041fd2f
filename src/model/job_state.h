// The part of the application state that the job operations work on. The
// application object derives from it, so every layer sees the same fields.
#pragma once

#include <string>

#include "model/job_entry_list.h"

struct CJobState {
    CJobEntryList jobEntries;
    std::wstring jobFilePath;
    bool jobFileIsTemporary = false;
    // While true, reading a job entry checks that its document or folder exists.
    bool checkFilesOnLoad = false;
    bool missingFilesPending = false;
    std::wstring missingFilesReport;
    // The reader corrected a folder entry's section count.
    bool sectionCountChanged = false;
    // While true, a load leaves the file it reads as it is: the file is being
    // opened read-only.
    bool loadReadOnly = false;
    // The file the user opened read-only. The mark belongs to that file: the
    // job is read-only only while it is the job's file (IsReadOnlyJob), and
    // whoever gives the job another file clears it.
    std::wstring readOnlyJobFile;
    // Raised each time a load replaces the job, also with no entries, so the
    // pages that show the job learn that it was read again.
    unsigned jobLoadCount = 0;
};

// The job's file is the one the user opened read-only.
inline bool IsReadOnlyJob(const CJobState& job) {
    return !job.readOnlyJobFile.empty() && job.readOnlyJobFile == job.jobFilePath;
}
