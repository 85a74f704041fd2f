// The job file itself as the wizard's job file operations and loader, for
// tests of the wizard's rules over a real job file (the module's own
// services are the application's, CWizardServices).
#pragma once

#include "jobfile/job_file.h"
#include "wizard/job_file_loader.h"
#include "wizard/job_file_operations.h"

class CJobFileOperations final : public IJobFileOperations, public IJobFileLoader {
  public:
    explicit CJobFileOperations(CJobFile& jobFile) : jobFile_(jobFile) {}
    bool SaveJobFile(const std::wstring& path, bool showMissingReport) override {
        return jobFile_.SaveJobFile(path, showMissingReport);
    }
    int CompareJobWithFile() override { return jobFile_.CompareJobWithFile(); }
    int LoadJobFile(const std::wstring& path) override { return jobFile_.LoadJobFile(path); }

  private:
    CJobFile& jobFile_;
};
