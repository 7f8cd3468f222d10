/*
 * Settles on one data folder and answers file lookups against it. A Search holds the raw inputs,
 * places() turns them into an ordered list without touching the disk, and locate() takes the first
 * entry that is a directory. found() runs that search once and keeps the result in found_ until
 * resetStatics() clears it. The public lookups and resetStatics() take mu first; found() takes no
 * lock itself, so it must be called with mu held.
 */
#include "engine/platform/GameData.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

// The build sets both from the install layout; a build without them has no install to look in.
#ifndef VELMORA_DATA_FROM_BINDIR
#define VELMORA_DATA_FROM_BINDIR ""
#endif
#ifndef VELMORA_INSTALL_DATADIR
#define VELMORA_INSTALL_DATADIR ""
#endif

namespace velmora {
namespace {
namespace fs = std::filesystem;

std::mutex mu;

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string describe(const std::vector<GameData::Place>& places) {
    if (places.empty()) return "no place (no executable folder, no install prefix)";
    std::string s;
    for (const auto& p : places)
        s += (s.empty() ? "" : "; ") + p.folder + " (" + p.rule + ")";
    return s;
}
} // namespace

GameData::Search GameData::Search::thisProgram() {
    Search s;
    if (const char* env = std::getenv("VELMORA_GAME_DATA")) s.environment = env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) s.exeDir = exe.parent_path().string();
    s.dataFromExeDir = VELMORA_DATA_FROM_BINDIR;
    s.installDataDir = VELMORA_INSTALL_DATADIR;
    return s;
}

std::vector<GameData::Place> GameData::places(const Search& s) {
    if (s.environment && !s.environment->empty()) return {{*s.environment, "VELMORA_GAME_DATA"}};
    std::vector<Place> out;
    // Normalising first lets duplicates be found by comparing text: /opt/v/bin/../share/velmora
    // becomes /opt/v/share/velmora. If the configured prefix names the same folder, it is listed
    // once, under the earlier rule.
    auto add = [&](const fs::path& folder, const char* rule) {
        std::string f = folder.lexically_normal().string();
        for (const auto& p : out)
            if (p.folder == f) return;
        out.push_back({f, rule});
    };
    if (!s.exeDir.empty()) {
        add(fs::path(s.exeDir) / "data", "beside the executable");
        if (!s.dataFromExeDir.empty())
            add(fs::path(s.exeDir) / s.dataFromExeDir, "the install prefix the executable is in");
    }
    if (!s.installDataDir.empty()) add(s.installDataDir, "the configured install prefix");
    return out;
}

GameData::Found GameData::locate(const Search& s) {
    Found f;
    for (const Place& p : places(s)) {
        // Recorded before the test, so after a success the chosen folder is the last entry; path()
        // relies on this when it leaves that entry out of the places without data.
        f.tried.push_back(p);
        if (isFolder(p.folder)) {
            f.folder = p.folder;
            f.rule = p.rule;
            break;
        }
    }
    return f;
}

const GameData::Found& GameData::found() {
    // A failed search is kept too: a folder created later goes unnoticed until resetStatics().
    if (!found_) {
        found_ = locate(Search::thisProgram());
        if (found_->folder.empty())
            Log::error("no game data found; tried " + describe(found_->tried));
        else
            Log::info("game data: " + found_->folder + " (" + found_->rule + ")");
    }
    return *found_;
}

std::string GameData::path(const std::string& file, std::string* error) {
    std::lock_guard lock(mu);
    const Found& f = found();
    if (!f.folder.empty()) {
        fs::path p = fs::path(f.folder) / file;
        std::error_code ec;
        // A file missing from the chosen folder is an error; later places are not searched for it.
        if (fs::exists(p, ec)) return p.string();
        if (error)
            *error =
                "game data file " + file + " is not in " + f.folder + " (" + f.rule + ")" +
                (f.tried.size() > 1 ? "; no game data in " + describe({f.tried.begin(), f.tried.end() - 1})
                                    : std::string());
        return {};
    }
    if (error) *error = "game data file " + file + " not found: no game data in " + describe(f.tried);
    return {};
}

std::string GameData::folder() {
    std::lock_guard lock(mu);
    return found().folder;
}

void GameData::resetStatics() {
    std::lock_guard lock(mu);
    found_.reset();
}

} // namespace velmora
