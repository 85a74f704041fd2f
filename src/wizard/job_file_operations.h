// What the job operations of the wizard need from the job file: writing the
// job to a file and comparing the job with its file. The application's
// wizard services give them from the job file; tests give their own.
#pragma once

#include <string>

#include "jobfile/job_file.h"

class IJobFileOperations {
  public:
    // Results of CompareJobWithFile.
    static constexpr int kJobUnchanged = CJobFile::JobUnchanged;
    static constexpr int kJobNotSaved = CJobFile::JobNotSaved;
    static constexpr int kJobChanged = CJobFile::JobChanged;
    static constexpr int kJobFileUnreadable = CJobFile::JobFileUnreadable;

    virtual ~IJobFileOperations() = default;
    // Writes the job to path; on success the job's file becomes path.
    virtual bool SaveJobFile(const std::wstring& path, bool showMissingReport) = 0;
    virtual int CompareJobWithFile() = 0;
};
