/*
 * Checks the search for the game's data folder: which places are tried, in what order, and what is
 * returned and logged when a file or the folder is not there. Two tests pass a Search of their own
 * to locate and places, so the environment does not affect them. The other two set or clear
 * VELMORA_GAME_DATA and go through GameData::path; they must call resetStatics after changing the
 * variable, because the folder found is kept between calls.
 */
#include "engine/platform/GameData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

using namespace velmora;
namespace fs = std::filesystem;

namespace {

// An install laid out under a temporary folder: prefix/bin (the executable's folder),
// prefix/bin/data, prefix/share/velmora, a configured prefix elsewhere and an override folder.
class GameDataTest : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's folder. The
    // paths below build on this one, so the order of declaration matters.
    fs::path root = fs::temp_directory_path() / ("velmora-gamedata-" + std::to_string(::getpid()));
    fs::path bin = root / "prefix/bin";
    fs::path beside = bin / "data";
    fs::path prefix = root / "prefix/share/velmora";
    fs::path configured = root / "configured/share/velmora";
    fs::path override_ = root / "override";
    // No value here means the variable was not set, which is not the same as set to an empty
    // string; the destructor needs the difference to put it back.
    std::optional<std::string> savedEnv;

    GameDataTest() {
        fs::create_directories(bin);
        Application::setPersistentDataPath((root / "home").string()); // the log, never the real home
        if (const char* e = std::getenv("VELMORA_GAME_DATA")) savedEnv = e;
    }
    ~GameDataTest() override {
        if (savedEnv)
            ::setenv("VELMORA_GAME_DATA", savedEnv->c_str(), 1);
        else
            ::unsetenv("VELMORA_GAME_DATA");
        // Comes after the variable is restored, so nothing found through a test's setting stays
        // behind.
        GameData::resetStatics();
        // The log lies under root, so it is closed before the folder goes.
        Log::closeFile();
        fs::remove_all(root);
    }

    GameData::Search search(std::optional<std::string> env) const {
        return {env, bin.string(), "../share/velmora", configured.string()};
    }
    static void make(const fs::path& folder, bool present) {
        if (present) fs::create_directories(folder);
    }
};

enum class Env { Unset, Empty, Set, SetMissing };
struct PlaceCase {
    const char* what;
    Env env;
    bool beside, prefix, configured;
    const char* wins; // "override", "beside", "prefix", "configured" or "" for none
};
constexpr PlaceCase kPlaceCases[] = {
    {"the override before everything", Env::Set, true, true, true, "override"},
    {"an override that is no folder is not second-guessed", Env::SetMissing, true, true, true, ""},
    {"an empty override counts as unset", Env::Empty, true, true, true, "beside"},
    {"the build tree's data beside the executable", Env::Unset, true, true, true, "beside"},
    {"the install the executable is in", Env::Unset, false, true, true, "prefix"},
    {"the install the executable is in, empty override", Env::Empty, false, true, false, "prefix"},
    {"the configured install prefix last", Env::Unset, false, false, true, "configured"},
    {"nowhere", Env::Unset, false, false, false, ""},
};

TEST_F(GameDataTest, PlacesAreTriedInOrder) {
    for (const PlaceCase& c : kPlaceCases) {
        // make() adds folders but never removes one, so each row starts by clearing the last
        // row's. bin lies under prefix and goes with it, hence its return just below.
        fs::remove_all(root / "prefix");
        fs::remove_all(root / "configured");
        fs::remove_all(override_);
        fs::create_directories(bin);
        make(beside, c.beside);
        make(prefix, c.prefix);
        make(configured, c.configured);
        if (c.env == Env::Set) fs::create_directories(override_);
        std::optional<std::string> env;
        if (c.env == Env::Empty) env = "";
        // Both cases name the same path; with SetMissing the folder was not created, and the
        // search then ends with nothing instead of moving on.
        if (c.env == Env::Set || c.env == Env::SetMissing) env = override_.string();

        GameData::Found f = GameData::locate(search(env));
        std::string want = std::string(c.wins) == "override"     ? override_.string()
                           : std::string(c.wins) == "beside"     ? beside.string()
                           : std::string(c.wins) == "prefix"     ? prefix.string()
                           : std::string(c.wins) == "configured" ? configured.string()
                                                                 : std::string();
        EXPECT_EQ(f.folder, want) << c.what;
        EXPECT_FALSE(f.tried.empty()) << c.what;
    }
}

TEST_F(GameDataTest, AnOverrideIsTheOnlyPlaceLookedAt) {
    auto places = GameData::places(search(override_.string()));
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].folder, override_.string());
    EXPECT_EQ(places[0].rule, "VELMORA_GAME_DATA");

    // None of these three folders exists in this test, so places lists candidates without checking
    // them.
    auto all = GameData::places(search(std::nullopt));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].folder, beside.string());
    EXPECT_EQ(all[1].folder, prefix.string()); // bin/../share/velmora, without the ".."
    EXPECT_EQ(all[2].folder, configured.string());
}

TEST_F(GameDataTest, FilesComeFromTheFolderFoundAndAMissingOneNamesWhereItWasLookedFor) {
    fs::create_directories(override_ / "routes");
    std::ofstream(override_ / "routes/route1.json") << "{}";
    ::setenv("VELMORA_GAME_DATA", override_.c_str(), 1);
    GameData::resetStatics();
    Log::startCapture();

    EXPECT_EQ(GameData::path("routes/route1.json"), (override_ / "routes/route1.json").string());
    std::string error;
    // A missing file gives an empty path, and the message names both the file and the place with
    // the rule that chose it.
    EXPECT_EQ(GameData::path("routes/route9.json", &error), "");
    EXPECT_NE(error.find("routes/route9.json"), std::string::npos) << error;
    EXPECT_NE(error.find(override_.string() + " (VELMORA_GAME_DATA)"), std::string::npos) << error;

    ::setenv("VELMORA_GAME_DATA", (root / "nowhere").c_str(), 1);
    GameData::resetStatics();
    EXPECT_EQ(GameData::path("routes/route1.json", &error), "");
    EXPECT_NE(error.find((root / "nowhere").string()), std::string::npos) << error;
    Log::stopCapture();

    int found = 0;
    // path was called twice while the override was in force, yet the line may appear once.
    for (const std::string& l : Log::captured())
        found += l.find("game data: " + override_.string()) != std::string::npos;
    EXPECT_EQ(found, 1) << "where the data is, logged once";
    EXPECT_TRUE(Log::contains("no game data found; tried " + (root / "nowhere").string()));
}

TEST_F(GameDataTest, TestProgramsFindTheBuildsDataBesideThem) {
    ::unsetenv("VELMORA_GAME_DATA");
    GameData::resetStatics();
    for (const char* file : {"routes/route1.json", "layouts/DriveHud.json", "fonts/DejaVuSans.ttf"})
        EXPECT_NE(GameData::path(file), "") << file;
    // On Linux this link points to the running program, so the check holds from whatever directory
    // the tests are started.
    fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(GameData::folder(), (exeDir / "data").string());
}

} // namespace
