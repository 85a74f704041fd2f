#pragma once

#include "platform/output_files.h"

// Output files over CreateFileW (CREATE_NEW), WriteFile and MoveFileExW.
class Win32OutputFiles : public IOutputFiles {
  public:
    std::unique_ptr<IOutputFile> CreateNew(const std::wstring& path) override;
};
