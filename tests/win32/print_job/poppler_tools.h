// The machine's PDF tools (poppler's pdfinfo, pdftotext, pdftoppm), run from
// inside Wine: Wine starts a program of the build machine when asked to, but
// does not hand it our pipes, so each runs through the shell with its output
// sent to a file we read back through the drive that maps the machine's root.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace poppler {

// "Z:\a\b" as the machine names it, "/a/b".
inline std::string UnixPath(const std::wstring& windowsPath) {
    std::string out;
    std::size_t start = 0;
    if (windowsPath.size() >= 2 && (windowsPath[0] == L'Z' || windowsPath[0] == L'z') &&
        windowsPath[1] == L':')
        start = 2;
    for (std::size_t i = start; i < windowsPath.size(); ++i) {
        const wchar_t c = windowsPath[i];
        out += c == L'\\' ? '/' : static_cast<char>(c < 0x80 ? c : '?');
    }
    return out;
}
inline std::wstring WindowsPath(const std::string& unixPath) {
    std::wstring out = L"Z:";
    for (char c : unixPath) out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return out;
}
// A shell word in single quotes.
inline std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::optional<std::string> ReadWholeFile(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the PDF at pdf (the machine's path) is written to its end: the
// backend writes the cross-reference table and the end-of-file mark last.
inline bool WrittenWhole(const std::string& pdf) {
    const std::optional<std::string> bytes = ReadWholeFile(WindowsPath(pdf));
    if (!bytes) return false;
    const std::size_t end = bytes->find_last_not_of(" \r\n");
    return end != std::string::npos && end >= 4 && bytes->compare(end - 4, 5, "%%EOF") == 0;
}

// Waits (bounded) until the PDF is written to its end.
inline bool WaitUntilWrittenWhole(const std::string& pdf) {
    for (int waited = 0; waited < 60000; waited += 50) {
        if (WrittenWhole(pdf)) return true;
        ::Sleep(50);
    }
    return WrittenWhole(pdf);
}

// Runs a shell command line of the machine and returns its output; nullopt
// when it cannot be started or gives nothing within 60 s. Wine does not let
// us wait for such a program, so its output is written aside and moved to
// outputFile (a Windows path) when complete, and we wait for that file.
inline std::optional<std::string> RunShell(const std::string& command,
                                           const std::wstring& outputFile) {
    ::DeleteFileW(outputFile.c_str());
    const std::string target = Quoted(UnixPath(outputFile));
    const std::string partial = Quoted(UnixPath(outputFile) + ".partial");
    const std::string line = command + " >" + partial + " 2>&1; mv -f " + partial + " " + target;
    std::wstring commandLine = L"/bin/sh -c \"";
    for (char c : line) {
        // Our commands hold no backslashes, so only the quotes need one.
        if (c == '"') commandLine += L'\\';
        commandLine += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    commandLine += L"\"";
    // The program gets standard handles of its own: handed ours, Wine lets
    // go of them in this process, and our test output would be lost.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    const HANDLE nul =
        ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(L"/bin/sh", commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process);
    if (nul != INVALID_HANDLE_VALUE) ::CloseHandle(nul);
    if (!started) return std::nullopt;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int waited = 0; waited < 60000; waited += 20) {
        if (::GetFileAttributesW(outputFile.c_str()) != INVALID_FILE_ATTRIBUTES)
            return ReadWholeFile(outputFile);
        ::Sleep(20);
    }
    return std::nullopt;
}

struct PageInfo {
    double width = 0;  // points
    double height = 0;
    int rotation = 0;
};

struct PdfInfo {
    std::string title;
    int pages = 0;
    std::vector<PageInfo> pageInfo;
};

inline std::optional<PdfInfo> Info(const std::string& pdf, const std::wstring& scratch) {
    const std::optional<std::string> text =
        RunShell("pdfinfo -f 1 -l 9999 " + Quoted(pdf), scratch);
    if (!text) return std::nullopt;
    PdfInfo info;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Title:", 0) == 0) {
            const std::size_t v = line.find_first_not_of(' ', 6);
            info.title = v == std::string::npos ? "" : line.substr(v);
        } else if (line.rfind("Pages:", 0) == 0) {
            info.pages = std::stoi(line.substr(6));
        } else if (line.rfind("Page ", 0) == 0) {
            std::istringstream words(line.substr(5));
            int number = 0;
            std::string what;
            words >> number >> what;
            if (number < 1) continue;
            if (info.pageInfo.size() < static_cast<std::size_t>(number))
                info.pageInfo.resize(static_cast<std::size_t>(number));
            PageInfo& page = info.pageInfo[static_cast<std::size_t>(number) - 1];
            if (what == "size:") {
                std::string by;
                words >> page.width >> by >> page.height;
            } else if (what == "rot:") {
                words >> page.rotation;
            }
        }
    }
    return info;
}

inline std::optional<std::string> PageText(const std::string& pdf, int page,
                                           const std::wstring& scratch) {
    return RunShell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                        Quoted(pdf) + " -",
                    scratch);
}

// One page rendered as the viewer shows it (rotation applied).
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

inline std::optional<Raster> Render(const std::string& pdf, int page, int dpi,
                                    const std::wstring& scratch) {
    const std::optional<std::string> bytes =
        RunShell("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                     std::to_string(page) + " " + Quoted(pdf),
                 scratch);
    if (!bytes || bytes->size() < 2 || (*bytes)[0] != 'P' || (*bytes)[1] != '6')
        return std::nullopt;
    std::istringstream in(*bytes);
    std::string magic;
    int maxValue = 0;
    Raster raster;
    in >> magic >> raster.width >> raster.height >> maxValue;
    in.get();
    if (maxValue != 255 || raster.width <= 0 || raster.height <= 0) return std::nullopt;
    raster.rgb.resize(static_cast<std::size_t>(raster.width) * raster.height * 3);
    in.read(reinterpret_cast<char*>(raster.rgb.data()),
            static_cast<std::streamsize>(raster.rgb.size()));
    if (!in) return std::nullopt;
    return raster;
}

// Pixels whose channels differ by more than the tolerance: colour.
inline std::size_t ColouredPixels(const Raster& raster, int tolerance = 6) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 2 < raster.rgb.size(); i += 3) {
        const int r = raster.rgb[i], g = raster.rgb[i + 1], b = raster.rgb[i + 2];
        const int high = std::max(r, std::max(g, b)), low = std::min(r, std::min(g, b));
        n += high - low > tolerance ? 1 : 0;
    }
    return n;
}
inline std::size_t InkedPixels(const Raster& raster) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 2 < raster.rgb.size(); i += 3)
        n += raster.rgb[i] + raster.rgb[i + 1] + raster.rgb[i + 2] < 600 ? 1 : 0;
    return n;
}

}  // namespace poppler
