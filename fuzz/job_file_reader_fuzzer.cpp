// Feeds arbitrary bytes to the job file reader as a file on disk, and checks
// what a readable file gives: the job it yields can be written again, equals
// the file it was written to, and reads back with the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "jobfile/job_file.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/native/libxml2_documents.h"

namespace {

class Strings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned) override { return L"Missing:\n"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CLibxml2Documents documents;
    FakeFileSystem fs;
    fs.AddFile(L"C:\\Plans\\Tower.sheaf");
    fs.AddFile(L"C:\\Plans\\Issue\\a.sheaf");
    fs.AddFolder(L"C:\\Jobs");
    fs.AddFile(L"C:\\Jobs\\in.bpj", std::string(reinterpret_cast<const char*>(data), size));

    CJobState state;
    FakeMessageBoxes boxes;
    Strings strings;
    const std::wstring caption = L"Batch Print";
    CJobFile jobFile(state, fs, documents, boxes, strings, caption);

    state.checkFilesOnLoad = true;
    const int count = jobFile.LoadJobFile(L"C:\\Jobs\\in.bpj");
    state.checkFilesOnLoad = false;
    if (count < 0) std::abort();
    if (count == 0) return 0;
    if (static_cast<std::size_t>(count) != state.jobEntries.Size()) std::abort();
    jobFile.CompareJobWithFile();

    // Whatever was read is text XML can carry within the reader's limits,
    // so it can be written again, and the job then equals its new file.
    if (!jobFile.SaveJobFile(L"C:\\Jobs\\out.bpj", false)) std::abort();
    if (jobFile.CompareJobWithFile() != CJobFile::JobUnchanged) std::abort();
    std::size_t named = 0;
    for (const CBatchPrintProp& e : state.jobEntries)
        if (e.fileName != nullptr || e.folder != nullptr) ++named;

    CJobState again;
    CJobFile reader(again, fs, documents, boxes, strings, caption);
    if (static_cast<std::size_t>(reader.LoadJobFile(L"C:\\Jobs\\out.bpj")) != named) std::abort();
    std::size_t j = 0;
    for (const CBatchPrintProp& e : state.jobEntries) {
        if (e.fileName == nullptr && e.folder == nullptr) continue;
        const CBatchPrintProp& back = again.jobEntries.At(j++);
        if (!SameText(e.fileName, back.fileName) || !SameText(e.folder, back.folder) ||
            !SameText(e.common.printerName, back.common.printerName) ||
            !SameText(e.common.printRangeStr, back.common.printRangeStr) ||
            e.common.paperSize != back.common.paperSize || e.common.copies != back.common.copies)
            std::abort();
    }
    return 0;
}
