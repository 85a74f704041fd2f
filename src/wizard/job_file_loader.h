// Reading a job file into the job, as the wizard frame needs it when the user
// opens one. The application's wizard services give it from the job file;
// tests give their own.
#pragma once

#include <string>

class IJobFileLoader {
  public:
    virtual ~IJobFileLoader() = default;
    // The number of entries read into the job; 0 when the file cannot be read
    // as a job; -1 when no XML document can be created.
    virtual int LoadJobFile(const std::wstring& path) = 0;
};
