/*
 * Passes each line through one write function to stderr, a log file and an in-memory capture. One
 * mutex guards the state they share and is not recursive, so nothing called while it is held may
 * log.
 */
#include "engine/core/Log.h"

#include "engine/core/Application.h"

#include <cstdio>
#include <mutex>

namespace velmora {
namespace {
std::mutex mu;
bool capturing = false;
bool quiet = false;
std::vector<std::string> lines;
FILE* file = nullptr;
bool fileTried = false;

void write(const std::string& text) {
    std::lock_guard lock(mu);
    if (!quiet) std::fprintf(stderr, "%s\n", text.c_str());
    if (!fileTried) {
        // Set before the attempt, so a failed open is not repeated for every line.
        fileTried = true;
        file = std::fopen((Application::persistentDataPath() + "/velmora.log").c_str(), "w");
    }
    if (file) {
        std::fprintf(file, "%s\n", text.c_str());
        std::fflush(file);
    }
    if (capturing) lines.push_back(text);
}
} // namespace

void Log::info(const std::string& line) {
    write(line);
}
void Log::error(const std::string& line) {
    write("ERROR: " + line);
}

void Log::startCapture() {
    std::lock_guard lock(mu);
    capturing = true;
    lines.clear();
}
// Captured lines stay readable until the next startCapture.
void Log::stopCapture() {
    std::lock_guard lock(mu);
    capturing = false;
}
std::vector<std::string> Log::captured() {
    std::lock_guard lock(mu);
    return lines;
}
bool Log::contains(const std::string& fragment) {
    std::lock_guard lock(mu);
    for (const auto& l : lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}
void Log::setQuiet(bool q) {
    std::lock_guard lock(mu);
    quiet = q;
}
void Log::closeFile() {
    std::lock_guard lock(mu);
    if (file) std::fclose(file);
    file = nullptr;
    // Lets the next write open the file again, and mode "w" then empties it.
    fileTried = false;
}

} // namespace velmora
