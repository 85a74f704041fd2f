// The demo host's entry. The command tail decides what it is: none, the
// viewer; "/print <job>", unattended printing; anything else, the printing
// instance for the job file the module named (the whole tail, unquoted).
#include <windows.h>

#include "print_job/command_tail.h"
#include "printing_instance.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const HostCommand command = ParseCommandTail(CommandTailOf(::GetCommandLineW()));
    switch (command.mode) {
        case HostMode::kPrintingInstance:
            return RunPrintingInstance(command.jobPath, false);
        case HostMode::kUnattendedPrint:
            return RunPrintingInstance(command.jobPath, true);
        case HostMode::kViewer:
            break;
    }
    // The viewer window comes with the viewer control.
    ::MessageBoxW(nullptr, L"The viewer window is not part of this build yet.",
                  L"Sheaf Viewer Demo", MB_OK | MB_ICONINFORMATION);
    return 0;
}
