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
};
