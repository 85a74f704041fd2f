/*
 * Cuts four characters by count, whatever they are.
 */
#include "contract/log_path.h"

std::wstring LogPathFor(const std::wstring& jobFilePath) {
    const std::size_t kept = jobFilePath.size() >= 4 ? jobFilePath.size() - 4 : 0;
    return jobFilePath.substr(0, kept) + L".log";
}
