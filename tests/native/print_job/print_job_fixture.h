// A printing instance over fakes: documents in an in-memory file system, a
// job written by the module's own job file code, the record the module
// publishes, a fake spooler and a clock that moves only when slept on.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "jobfile/job_file.h"
#include "native/jobfile/job_file_fixture.h"
#include "native/print_job/fake_print_spooler.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_os_version.h"
#include "platform/fake/fake_output_files.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shared_memory.h"
#include "print_job/name_order.h"
#include "print_job/print_job_runner.h"
#include "print_job/print_progress.h"
#include "settings/printing_key.h"
#include "settings/settings_key.h"
#include "sheaf/sheaf_io.h"

inline constexpr wchar_t kRecordName[] = L"5F0C1D2E-0000-4000-8000-00000000ABCD";
inline constexpr wchar_t kDocs[] = L"C:\\Plans";
inline constexpr wchar_t kJobPath[] = L"C:\\Jobs\\week.bpj";

// A document of `sheets` sheets with papers of the given size in millimetres.
inline std::string SheafBytes(std::size_t sheets, double width = 210, double height = 297) {
    SheafDocument document;
    for (std::size_t i = 0; i < sheets; ++i) {
        SheafSheet sheet;
        sheet.paper = SheafPaper{width, height, kSheafUnitsMillimetres};
        // One diagonal line, 10 mm in from two opposite corners, so that every sheet has something
        // to draw. A paper of 20 mm or less would turn the line round.
        SheafAddItem(sheet, SheafLine{{10, 10}, {width - 10, height - 10}}, {0, 0, 200});
        document.sheets.push_back(sheet);
    }
    const SheafWriteResult written = WriteSheafBinary(document);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(written.ok) << written.error;
    return {written.bytes.begin(), written.bytes.end()};
}

// A test puts documents into fs, fills job through AddEntry, calls WriteJob and then Run, and
// looks at the spooler, the files and the record. Run reads the job from the file, so a change to
// job after WriteJob has no effect until it is written again. The helpers that read or set the
// record need PublishRecord first.
class PrintJobTest : public ::testing::Test {
  protected:
    void SetUp() override { AddStandardFolders(); }
    void AddStandardFolders() {
        fs.AddFolder(L"C:\\Jobs");
        fs.AddFolder(L"C:\\Temp");
    }

    // The module's record, held open by the module's process.
    // hold: the module's process holds the record open.
    void PublishRecord(const std::wstring& name = kRecordName, bool hold = true) {
        CSystemVersion version(os);
        CSettingsKey key(registry);
        ASSERT_EQ(OpenPrintingKey(key, registry, version, L"Vantrel Plansight"), 0);
        ASSERT_TRUE(WriteStringValue(key, kBatchPrintValue, name.c_str()));
        // An empty name is still written to the registry but has no memory behind it. The handle
        // in held lasts as long as the fixture or until the next record is published.
        if (hold && !name.empty())
            held = memory.HoldFromAnotherProcess(name, progress_record::kSize);
    }

    // Returns the stored entry, not the local one, so a test can go on setting its fields before
    // WriteJob. "Office" is one of the printers the fake spooler has installed.
    CBatchPrintProp& AddEntry(const std::wstring& folder, const std::wstring& fileName) {
        CBatchPrintProp entry;
        SetString(entry.folder, folder.c_str());
        SetString(entry.fileName, fileName.c_str());
        SetString(entry.common.printerName, L"Office");
        const std::size_t index = job.jobEntries.Append(entry);
        return job.jobEntries.At(index);
    }

    void WriteJob(const std::wstring& path = kJobPath) {
        const std::wstring caption;
        CJobFile writer(job, fs, xml, boxes, strings, caption);
        ASSERT_TRUE(writer.SaveJobFile(path, false));
    }

    PrintJobResult Run(const std::wstring& path = kJobPath) {
        // The services refer to the fixture's own fakes, so a second Run in one test sees the
        // files and spool jobs the first one left.
        PrintJobServices services{fs, xml, spooler, order, clock, &outputs};
        return RunPrintJob(path, services, source ? *source : recordSource, options);
    }

    std::int32_t RecordInt(std::uint32_t offset) {
        std::int32_t value = 0;
        // Copied byte by byte, because the offset in the record need not be aligned for an
        // integer.
        std::memcpy(&value, memory.Bytes(kRecordName) + offset, sizeof(value));
        return value;
    }
    unsigned char RecordByte(std::uint32_t offset) { return memory.Bytes(kRecordName)[offset]; }
    void SetRecordByte(std::uint32_t offset, unsigned char value) {
        memory.Bytes(kRecordName)[offset] = value;
    }

    std::wstring LogText() {
        // Reads the log beside kJobPath, so it does not serve a test that runs a job from another
        // path. No log gives an empty text.
        const std::optional<std::string> bytes = fs.Contents(LogPathFor(kJobPath));
        if (!bytes) return {};
        std::wstring text;
        // Each UTF-8 byte becomes one character, so only ASCII parts of the log can be compared
        // with wide literals.
        for (unsigned char c : *bytes) text += static_cast<wchar_t>(c);
        return text;
    }
    std::vector<std::wstring> Titles() const {
        std::vector<std::wstring> titles;
        for (const FakeSpoolJob& j : spooler.jobs) titles.push_back(j.title);
        return titles;
    }

    // The record the module published, found through the registry.
    class RecordSource : public IProgressSource {
      public:
        explicit RecordSource(PrintJobTest& test) : test_(test) {}
        std::unique_ptr<IPrintProgress> Open(std::int32_t expectedTotal, CPrintLog&) override {
            std::wstring name, why;
            // The reason and the total are copied to the fixture, where a test can read them after
            // the run. If no record can be opened the instance still gets a progress object, one
            // that reports nowhere.
            std::unique_ptr<CRecordProgress> record = OpenPublishedRecord(
                test_.registry, test_.os, test_.memory, expectedTotal, name, why);
            test_.recordWhy = why;
            test_.expectedTotal = expectedTotal;
            if (!record) return std::make_unique<CNoProgress>();
            return record;
        }

      private:
        PrintJobTest& test_;
    };

    FakeFileSystem fs;
    TreeXmlDocuments xml;
    FakeMessageBoxes boxes;
    FakeResourceStrings strings;
    FakeRegistry registry;
    FakeOsVersion os;
    FakeSharedMemory memory;
    std::shared_ptr<void> held;
    FakePrintSpooler spooler;
    CPlainNameOrder order;
    FakePrintClock clock;
    // Built from fs, so it must stay declared after it: members are constructed in the order of
    // declaration.
    FakeOutputFiles outputs{fs};
    RecordSource recordSource{*this};
    // Not owned: what it points to must live until Run returns.
    IProgressSource* source = nullptr;  // another source for a test; else the record
    PrintJobOptions options;
    CJobState job;
    std::wstring recordWhy;
    // Stays -1 if the record source is never opened, which tells that apart from a total of 0.
    std::int32_t expectedTotal = -1;
};
