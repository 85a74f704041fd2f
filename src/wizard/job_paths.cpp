/*
 * Judges a path by its ending alone, without opening the file.
 */
#include "wizard/job_paths.h"

#include "contract/job_file_extension.h"
#include "contract/ordinal_case.h"

bool HasJobFileExtension(const std::wstring& path) {
    return EndsWithIgnoringCase(path, kJobFileExtension);
}
