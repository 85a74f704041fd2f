// What the Win32 print benchmarks print: copies of the three-sheet site plan
// saved as "plan N.sheaf" in a folder, and a job of them written by the
// module's own job file code.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "jobfile/job_file.h"
#include "platform/fake/fake_message_boxes.h"
#include "sheaf/sheaf_io.h"
#include "sheaf_samples/sheaf_samples.h"

namespace benchjob {

class NoStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return {}; }
};

// The site plan as the samples make it; nullopt when it is not three sheets.
inline std::optional<SheafDocument> SitePlan() {
    for (const SheafSample& sample : SheafMakeSamples())
        if (sample.fileName == "site-plan.sheaf" && sample.document.sheets.size() == 3)
            return sample.document;
    return std::nullopt;
}

// Saves count copies of plan into folder; their names, empty when one
// cannot be saved.
inline std::vector<std::wstring> SaveCopies(const SheafDocument& plan, const std::wstring& folder,
                                            int count) {
    std::vector<std::wstring> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(L"plan " + std::to_wstring(i) + L".sheaf");
        std::string error;
        if (!SaveSheafFile(std::filesystem::path(folder) / names.back(), plan, SheafForm::kBinary,
                           error))
            return {};
    }
    return names;
}

// A job of the documents, every entry on the printer named (none: the
// default printer).
inline bool WriteJob(const std::wstring& path, const std::wstring& folder,
                     const std::vector<std::wstring>& names, const wchar_t* printer,
                     IFileSystem& files, IXmlDocuments& xml) {
    CJobState job;
    for (const std::wstring& name : names) {
        CBatchPrintProp entry;
        SetString(entry.folder, folder.c_str());
        SetString(entry.fileName, name.c_str());
        if (printer != nullptr) SetString(entry.common.printerName, printer);
        job.jobEntries.Append(entry);
    }
    FakeMessageBoxes boxes;
    NoStrings strings;
    const std::wstring caption;
    CJobFile writer(job, files, xml, boxes, strings, caption);
    return writer.SaveJobFile(path, false);
}

}  // namespace benchjob
