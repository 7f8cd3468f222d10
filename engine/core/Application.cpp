/*
 * Finds and creates the data folder and resets the program-wide flags. The folder is worked out on
 * the first request and cached in dataPath_, so a path set earlier wins over the environment.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <filesystem>

namespace velmora {

const std::string& Application::persistentDataPath() {
    if (dataPath_.empty()) {
        namespace fs = std::filesystem;
        fs::path base;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            base = xdg;
        else if (const char* home = std::getenv("HOME"); home && *home)
            base = fs::path(home) / ".local" / "share";
        else
            base = fs::temp_directory_path();
        setPersistentDataPath((base / "velmora").string());
    }
    return dataPath_;
}

void Application::setPersistentDataPath(const std::string& path) {
    dataPath_ = path;
    std::error_code ec;
    // With an error code a failed creation does not throw, and the path is kept all the same.
    std::filesystem::create_directories(dataPath_, ec);
}

// dataPath_ is left alone, so a chosen data folder survives a reset.
void Application::resetStatics() {
    targetFrameRate = 60;
    isPlaying = false;
    quitRequested = false;
    fatalError.clear();
    screenNeverSleeps = false;
}

} // namespace velmora
