// How the demo host reads its command tail: nothing is the viewer; "/print
// <job>" prints a job unattended; anything else is the path of the job the
// module hands over, taken whole (unquoted, spaces allowed).
#pragma once

#include <string>

enum class HostMode {
    kViewer,
    kPrintingInstance,
    kUnattendedPrint,
};

struct HostCommand {
    HostMode mode = HostMode::kViewer;
    std::wstring jobPath;
};

// The text after the program name of a whole command line, as the platform
// hands it to a program (the name quoted or not).
std::wstring CommandTailOf(const std::wstring& commandLine);
HostCommand ParseCommandTail(const std::wstring& tail);
