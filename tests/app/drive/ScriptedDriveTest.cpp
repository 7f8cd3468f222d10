#include "app/drive/DriveProbe.h"
#include "app/drive/DriveSession.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/UISystem.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace velmora;
using namespace velmora::app;

namespace {
class ScriptedDrive : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    HeadlessWorld world;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("velmora-script-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Application::setPersistentDataPath(dir.string());
        PlayerPrefs::open("");
        PlayerPrefs::wipeForTests();
        installUISystem();
        game::DriveResult::resetStatics();
    }
    void TearDown() override {
        PlayerPrefs::close();
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::string& text) {
        auto p = dir / name;
        std::ofstream(p) << text;
        return p.string();
    }
};
} // namespace

// The doors by key, the throttle by real drags to where the script says, the trace and the
// report of a drive cut short.
TEST_F(ScriptedDrive, ReplaysKeysAndLeverDragsThenReportsAnUnfinishedDrive) {
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err));
    o.inputScript = write("drive.txt", "# first station\n"
                                       "2 key O\n"
                                       "8 key C\n"
                                       "16 throttle 60\n"
                                       "30 throttle 20\n");
    o.tracePath = (dir / "trace.csv").string();
    o.reportPath = (dir / "report.json").string();
    o.maxSeconds = 40;
    o.keyboardLevers = false;
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;

    ASSERT_TRUE(world.stepUntil([] { return game::Game::isRunning; }, 30 * 30)) << "doors never cycled";
    ASSERT_TRUE(world.stepUntil([] { return Time::time >= 20; }));
    EXPECT_NEAR(DriveProbe::throttleCounter(), 60, 1.0f);
    EXPECT_GT(game::Game::throttleManager->appliedSpeed, 1.0f);
    ASSERT_TRUE(world.stepUntil([] { return Time::time >= 35; }));
    EXPECT_NEAR(DriveProbe::throttleCounter(), 20, 1.0f);
    ASSERT_TRUE(world.stepUntil([&] { return session.over(); }, 30 * 10));
    ASSERT_TRUE(session.finish(err)) << err;

    std::ifstream report(o.reportPath);
    std::stringstream text;
    text << report.rdbuf();
    EXPECT_NE(text.str().find("\"result\": \"unfinished\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"mode\": \"quick\""), std::string::npos);

    std::ifstream trace(o.tracePath);
    std::string header, row;
    std::getline(trace, header);
    EXPECT_EQ(header,
              "frame,t,dt,trainPos,appliedSpeed,trainSpeed,accCounter,brakeCounter,speed,limit,stCount,"
              "stCamCount,stationDistance,isRunning,initialized,doorState");
    int rows = 0;
    while (std::getline(trace, row))
        ++rows;
    EXPECT_NEAR(rows, 40 * 30, 40);
}

TEST_F(ScriptedDrive, ABadScriptStopsTheStartWithItsLine) {
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=1,from=1,to=2", o.setup, err));
    o.inputScript = write("bad.txt", "1 key O\n2 throttle lots\n");
    DriveSession session;
    EXPECT_FALSE(session.start(o, err));
    EXPECT_NE(err.find("bad.txt: line 2: throttle needs a percentage"), std::string::npos) << err;
}
