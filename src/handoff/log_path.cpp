#include "handoff/log_path.h"

#include "platform/file_queries.h"

namespace {

constexpr wchar_t kEditor[] = L"notepad.exe";

}  // namespace

void OpenLogInEditor(IProcesses& processes, IFileSystem& fileSystem, const std::wstring& logPath) {
    if (!PathExists(fileSystem, logPath)) return;
    const std::wstring folder = processes.SystemFolder();
    // Without the system folder there is no editor we could trust.
    if (folder.empty()) return;
    processes.Run(folder + L"\\" + kEditor, L"\"" + logPath + L"\"");
}
