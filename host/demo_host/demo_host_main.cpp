// The demo host's entry. The command tail decides what it is: none, the
// viewer; "/print <job>", unattended printing; anything else, the printing
// instance for the job file the module named (the whole tail, unquoted).
#include <windows.h>

#include "print_job/command_tail.h"
#include "printing_instance.h"
#include "viewer_app.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const HostCommand command = ParseCommandTail(CommandTailOf(::GetCommandLineW()));
    switch (command.mode) {
        case HostMode::kPrintingInstance:
            return RunPrintingInstance(command.jobPath, false);
        case HostMode::kUnattendedPrint:
            return RunPrintingInstance(command.jobPath, true);
        case HostMode::kViewer:
            break;
    }
    return RunViewer(instance, show);
}
