// Kinds of job entries and the number of documents a job prints.
#pragma once

#include <cstdint>
#include <string>

#include "contract/folder_documents.h"
#include "model/job_entry_list.h"
#include "platform/file_system.h"

// The number of FolderDocuments of folder, exactly those a folder entry
// prints. 0 when the folder cannot be searched.
std::int32_t CountSheafFiles(IFileSystem& fs, const std::wstring& folder);

// folder + "\" + fileName, absent parts taken as empty.
std::wstring JoinEntryPath(const CBatchPrintProp& entry);

// Documents of the job: each existing document once, and the Sheaf documents
// directly inside each folder entry (an empty folder counting as one when
// emptyFolderCountsOne).
std::int32_t CountJobDocuments(const CJobEntryList& entries, IFileSystem& fs,
                               bool emptyFolderCountsOne);
