// The batch print job file (.bpj): writing the job to it, reading it back,
// comparing the job with it, and the section counts of folder entries. The
// operations work on the application's job state; the file is a one-line XML
// document with one "Sheaf_File" element of 27 attributes per entry.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/job_state.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/xml_documents.h"
#include "platform/xml_serializer.h"
#include "settings/resource_strings.h"

class CJobFile {
  public:
    // Results of CompareJobWithFile.
    static constexpr int JobUnchanged = 0;
    static constexpr int JobNotSaved = 1;
    static constexpr int JobChanged = 2;
    static constexpr int JobFileUnreadable = -1;

    // caption is kept by reference, so a caption loaded later is used.
    CJobFile(CJobState& state, IFileSystem& fileSystem, IXmlDocuments& xmlDocuments,
             IMessageBoxes& messageBoxes, IResourceStrings& strings, const std::wstring& caption);

    // Writes the whole job to path, replacing an existing file only once the
    // new one is complete; on success jobFilePath becomes path. A job the
    // reader would refuse (a value or the file beyond its limits) is not
    // written: false, and the file stays as it was. With
    // showMissingReport, entries whose document or folder is missing are
    // listed in a message box before the file is written.
    bool SaveJobFile(const std::wstring& path, bool showMissingReport);
    // Reads the job from path: the number of entries read, 0 when the file
    // cannot be read as a job (the job and jobFilePath then stay), -1 when no
    // XML document can be created. A corrected section count is written
    // back, unless the load is read-only or an element was refused.
    int LoadJobFile(const std::wstring& path);
    // JobUnchanged, JobNotSaved, JobChanged or JobFileUnreadable. Only what
    // the file stores is compared.
    int CompareJobWithFile();
    // Recounts the Sheaf documents of entry index when it is a folder entry.
    void RefreshSectionCount(std::size_t index);

    // The attributes of an entry element.
    static constexpr std::size_t kAttributeCount = 27;

    // Writes one "Sheaf_File" element for entry into the open root element of
    // out (an entry without a name gets an empty one, and false); exists
    // tells whether the entry's document or folder was found. A value XML
    // cannot carry makes out fail.
    bool WriteJobEntry(CXmlSerializer& out, const CBatchPrintProp& entry, bool& exists);
    // Reads element index of elements into entry (freshly constructed); false
    // when the element lacks one of the attributes. exists is set only while
    // checkFilesOnLoad is true.
    bool ReadJobEntry(const std::vector<IXmlElement*>& elements, std::size_t index,
                      CBatchPrintProp& entry, bool& exists);

  private:
    // The XML text of the file at path, ready for the parser; empty optional
    // when the file cannot be read or is refused before parsing.
    std::optional<std::string> ReadJobText(const std::wstring& path);
    void AppendReportLine(std::wstring& report, int number, const CBatchPrintProp& entry);

    CJobState& state_;
    IFileSystem& fileSystem_;
    IXmlDocuments& xmlDocuments_;
    IMessageBoxes& messageBoxes_;
    IResourceStrings& strings_;
    const std::wstring& caption_;
    // The attribute values of the element being read, kept between elements
    // so their storage is reused.
    std::array<std::wstring, kAttributeCount> values_;
    // About the size of the last file written, to reserve room for the next.
    std::size_t lastSaveBytes_ = 0;
};
