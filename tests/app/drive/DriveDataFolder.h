#pragma once
// A drive test's own data folder, named by the kind of test and the process, with an empty
// in-memory preference store; removed again after the test.
#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace velmora::apptest {

struct DriveDataFolder {
    std::filesystem::path dir;

    void open(const std::string& kind) {
        dir = std::filesystem::temp_directory_path() / ("velmora-" + kind + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::setPersistentDataPath(dir.string());
        PlayerPrefs::open("");
        PlayerPrefs::wipeForTests();
    }
    void close() {
        PlayerPrefs::close();
        std::filesystem::remove_all(dir);
    }
};

} // namespace velmora::apptest
