// Writes job files for the whole-flow tests with the module's own job file
// writer, making the documents they name (empty files) as it goes.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "interface/batch_print_app.h"
#include "interface/win32_platform.h"

namespace e2e {

class JobWriter {
  public:
    // printer: the printer every entry names; empty, none.
    explicit JobWriter(std::wstring printer = {})
        : printer_(std::move(printer)),
          app_(real_.platform(), reinterpret_cast<ModuleHandle>(::GetModuleHandleW(nullptr))) {}
    JobWriter(const JobWriter&) = delete;
    JobWriter& operator=(const JobWriter&) = delete;

    // A job of one entry per document of folder; the documents are made.
    bool Write(const std::wstring& path, const std::wstring& folder,
               const std::vector<std::wstring>& documents, short copies = 1) {
        app_.jobEntries.RemoveAll();
        for (const std::wstring& name : documents) {
            const std::wstring document = folder + L"\\" + name;
            ::CloseHandle(::CreateFileW(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
            CBatchPrintProp entry;
            SetString(entry.folder, folder.c_str());
            SetString(entry.fileName, name.c_str());
            if (!printer_.empty()) SetString(entry.common.printerName, printer_.c_str());
            entry.common.copies = copies;
            entry.sectionCount = 1;
            app_.jobEntries.Append(entry);
        }
        return app_.SaveJobFile(path, false);
    }

  private:
    std::wstring printer_;
    Win32Platform real_;
    CSheafBatchPrintApp app_;
};

}  // namespace e2e
