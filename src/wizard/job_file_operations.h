// What the job operations of the wizard need from the job file: writing the
// job to a file and comparing the job with its file.
#pragma once

#include <string>

class IJobFileOperations {
  public:
    // Results of CompareJobWithFile.
    static constexpr int kJobUnchanged = 0;
    static constexpr int kJobNotSaved = 1;
    static constexpr int kJobChanged = 2;
    static constexpr int kJobFileUnreadable = -1;

    virtual ~IJobFileOperations() = default;
    // Writes the job to path; on success the job's file becomes path.
    virtual bool SaveJobFile(const std::wstring& path, bool showMissingReport) = 0;
    virtual int CompareJobWithFile() = 0;
};
