#pragma once
// The game's read-only data (route tables, UI layouts, fonts), found as an installed game finds
// it. The first of these places that is a folder holds all of it:
//   1. $VELMORA_GAME_DATA when set and not empty; then it is the only place looked at, so a
//      mistyped folder is an error rather than a quiet fall-back;
//   2. data/ beside the executable: the build tree, where the build copies the data;
//   3. the install prefix: <exe dir>/../share/velmora (an install moved elsewhere), then the
//      prefix the program was configured for.
// What the game writes lives in Application::persistentDataPath(), never here.
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class GameData {
  public:
    struct Place {
        std::string folder;
        std::string rule; // why it is looked at, for the log and errors
    };
    // What the places are made of; thisProgram() reads them from the environment and
    // /proc/self/exe, tests set their own.
    struct Search {
        std::optional<std::string> environment; // $VELMORA_GAME_DATA; nullopt when unset
        std::string exeDir;                     // "" when unknown
        std::string dataFromExeDir;             // the install's data folder seen from its bin/
        std::string installDataDir;             // the configured prefix's data folder
        static Search thisProgram();
    };
    struct Found {
        std::string folder; // "" when no place is a folder
        std::string rule;
        std::vector<Place> tried;
    };

    // The places in the order they are tried.
    static std::vector<Place> places(const Search& search);
    static Found locate(const Search& search);

    // The full path of a data file, e.g. path("routes/route1.json"). "" when the file is not
    // there, with `error` naming it and every place tried. The first call logs where the data
    // was found.
    static std::string path(const std::string& file, std::string* error = nullptr);
    // The data folder in use; "" when there is none.
    static std::string folder();

    static void resetStatics();

  private:
    static const Found& found();
    static inline std::optional<Found> found_;
};

} // namespace velmora
