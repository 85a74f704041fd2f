// A job file over the fake file system and this tree's real XML documents.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "jobfile/job_file.h"
#include "native/jobfile/xml_documents_under_test.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_message_boxes.h"
#include "settings/resource_ids.h"

class FakeResourceStrings : public IResourceStrings {
  public:
    std::wstring ResourceString(unsigned id) override {
        auto it = strings.find(id);
        return it != strings.end() ? it->second : std::wstring();
    }
    std::map<unsigned, std::wstring> strings{
        {IDS_MISSING_REPORT_HEADING, L"These documents are missing:\n"}};
};

// Delegates to the real documents until told to fail.
class FailingXmlDocuments : public IXmlDocuments {
  public:
    explicit FailingXmlDocuments(IXmlDocuments& real) : real_(real) {}
    std::unique_ptr<IXmlDocument> CreateDocument() override {
        return failCreate ? nullptr : real_.CreateDocument();
    }
    bool failCreate = false;

  private:
    IXmlDocuments& real_;
};

inline CBatchPrintProp MakeEntry(const wchar_t* folder, const wchar_t* fileName,
                                 const wchar_t* pageSize = nullptr) {
    CBatchPrintProp e;
    SetString(e.folder, folder);
    SetString(e.fileName, fileName);
    SetString(e.pageSize, pageSize);
    return e;
}

class JobFileTest : public ::testing::Test {
  protected:
    JobFileTest() { fs.AddFolder(L"C:\\Jobs"); }

    CJobState state;
    FakeFileSystem fs;
    TreeXmlDocuments realDocuments;
    FailingXmlDocuments documents{realDocuments};
    FakeMessageBoxes boxes;
    FakeResourceStrings strings;
    std::wstring caption = L"Batch Print";
    CJobFile jobFile{state, fs, documents, boxes, strings, caption};

    std::string FileText(const std::wstring& path) { return fs.Contents(path).value_or(""); }

    // Loads bytes as a job file the way the wizard does.
    int LoadBytes(const std::string& bytes, const std::wstring& path = L"C:\\Jobs\\in.bpj") {
        fs.AddFile(path, bytes);
        state.checkFilesOnLoad = true;
        const int count = jobFile.LoadJobFile(path);
        state.checkFilesOnLoad = false;
        return count;
    }
};

// One complete "Sheaf_File" element; override replaces attribute values.
std::string EntryElement(const std::map<std::string, std::string>& override = {});
