#include "wizard/job_paths.h"

#include "platform/job_file_dialogs.h"
#include "text/ordinal_case.h"

bool HasJobFileExtension(const std::wstring& path) {
    return EndsWithIgnoringCase(path, kJobFileExtension);
}
