/*
 * Cuts the program name off a command line and turns the remaining tail into a mode and a job
 * path. Neither step keeps state or reports an error: a tail that is neither empty nor a print
 * command is taken as a path.
 */
#include "print_job/command_tail.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring Trimmed(const std::wstring& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// A path cannot hold a double quote, so one pair around it is only quoting.
std::wstring Unquoted(const std::wstring& text) {
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"')
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

std::wstring CommandTailOf(const std::wstring& commandLine) {
    std::size_t i = 0;
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    if (i < commandLine.size() && commandLine[i] == L'"') {
        const std::size_t close = commandLine.find(L'"', i + 1);
        // A quote that is never closed takes the rest of the line as the name, so the tail is
        // empty.
        i = close == std::wstring::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
    }
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    return commandLine.substr(i);
}

HostCommand ParseCommandTail(const std::wstring& tail) {
    HostCommand command;
    const std::wstring text = Trimmed(tail);
    if (text.empty()) return command;
    constexpr wchar_t kPrint[] = L"/print ";
    // The 7 characters without the terminator. The space is part of the match, so "/printer" is a
    // job path, not a print command.
    constexpr std::size_t kPrintLength = sizeof(kPrint) / sizeof(kPrint[0]) - 1;
    // "/print" with nothing after it is unattended printing of no job.
    if (text.compare(0, kPrintLength, kPrint) == 0 || text == L"/print") {
        command.mode = HostMode::kUnattendedPrint;
        // The trimmed text is longer than 7 characters unless it is the bare "/print", which gives
        // an empty path.
        command.jobPath =
            text.size() > kPrintLength ? Unquoted(Trimmed(text.substr(kPrintLength))) : L"";
        return command;
    }
    command.mode = HostMode::kPrintingInstance;
    command.jobPath = Unquoted(text);
    return command;
}
