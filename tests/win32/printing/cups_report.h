// What scripts/cups-env found CUPS to report for each queue: a file of
// "key=value" lines, each queue's lines after a "[queue]" line.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "win32/win32_test_support.h"

namespace cupsreport {

struct Queue {
    std::map<std::string, std::string> facts;
    std::string Fact(const std::string& key) const {
        auto it = facts.find(key);
        return it == facts.end() ? std::string() : it->second;
    }
};

struct Report {
    std::string defaultQueue;
    std::map<std::string, Queue> queues;
};

// The report named by SBP_CUPS_REPORT (a path of the build machine, reached
// through the drive that maps its root); nullopt when there is none.
inline std::optional<Report> Load() {
    const char* path = std::getenv("SBP_CUPS_REPORT");
    if (path == nullptr || *path == '\0') return std::nullopt;
    std::string windowsPath = path;
    if (windowsPath.front() == '/') windowsPath = "Z:" + windowsPath;
    for (char& c : windowsPath)
        if (c == '/') c = '\\';
    std::ifstream in(windowsPath);
    if (!in) return std::nullopt;
    Report report;
    Queue* queue = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            queue = &report.queues[line.substr(1, line.size() - 2)];
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (queue == nullptr) {
            if (key == "default") report.defaultQueue = value;
        } else {
            queue->facts[key] = value;
        }
    }
    return report;
}

using win32test::Wide;

// Orientation as the module counts it (1 portrait, 2 landscape) from the
// queue's orientation-requested default (4 landscape, 5 reverse landscape).
inline int Orientation(const Queue& queue) {
    const std::string value = queue.Fact("orientation-requested");
    return value == "4" || value == "5" ? 2 : 1;
}

// The page size in tenths of a millimetre from the PPD's dimensions in points.
inline bool SizeInTenthsOfMillimetre(const Queue& queue, double& width, double& height) {
    std::istringstream points(queue.Fact("PaperDimension"));
    double w = 0, h = 0;
    if (!(points >> w >> h)) return false;
    width = w * 254.0 / 72.0;
    height = h * 254.0 / 72.0;
    return true;
}

}  // namespace cupsreport
