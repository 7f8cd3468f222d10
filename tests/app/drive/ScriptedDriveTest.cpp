#include "app/drive/DriveProbe.h"
#include "app/drive/DriveSession.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/UISystem.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "tests/app/drive/DriveDataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace velmora;
using namespace velmora::app;

namespace {
class ScriptedDrive : public ::testing::Test {
  protected:
    apptest::DriveDataFolder data;
    const std::filesystem::path& dir = data.dir;
    HeadlessWorld world;
    void SetUp() override {
        data.open("script");
        installUISystem();
        game::DriveResult::resetStatics();
    }
    void TearDown() override { data.close(); }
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
    // The first columns stay where they were; new ones come after them.
    const std::string first =
        "frame,t,dt,trainPos,appliedSpeed,trainSpeed,accCounter,brakeCounter,speed,limit,"
        "stCount,stCamCount,stationDistance,isRunning,initialized,doorState";
    EXPECT_EQ(header.substr(0, first.size()), first);
    EXPECT_EQ(header, first +
                          ",signalCounter,signalDistance,aspect,speedCounter,nextlimit,limitChangeDistance,"
                          "message,timeLeft,totalPenalty,loadPeople,boarded");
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

namespace {
// Game code that fails on its own: a routine or an Update that throws after a frame.
struct FailingRoutine : Component {
    Routine lookUp() {
        co_await nextFrame();
        throw std::runtime_error("signal table has no row 9");
    }
};
struct FailingUpdate : Component {
    void Update() override { throw std::runtime_error("label has no font"); }
};

std::string readAll(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Temporary files the atomic writer left in the folder.
int temporaries(const std::filesystem::path& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
    return n;
}
} // namespace

// A routine ended by an exception leaves the drive without its logic: the drive ends with the
// reason. An exception out of Update is reported and the drive goes on.
TEST_F(ScriptedDrive, ARoutineEndedByAnExceptionEndsTheDriveWithItsReason) {
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err));
    o.reportPath = (dir / "report.json").string();
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    ASSERT_TRUE(world.stepUntil([&] { return session.onScreen(); }, 30 * 30));

    GameObject::Create("Labels")->AddComponent<FailingUpdate>();
    world.step(3);
    EXPECT_FALSE(session.over());

    auto* f = GameObject::Create("Signals")->AddComponent<FailingRoutine>();
    f->StartCoroutine(f->lookUp());
    EXPECT_FALSE(session.over());
    world.step(2);
    ASSERT_TRUE(session.over());
    EXPECT_TRUE(session.failed());
    EXPECT_NE(session.failure().find("signal table has no row 9"), std::string::npos) << session.failure();
    ASSERT_TRUE(session.finish(err)) << err;

    std::string report = readAll(o.reportPath);
    EXPECT_NE(report.find("\"result\": \"error\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"error\": \"exception in "), std::string::npos) << report;
    EXPECT_NE(report.find("routine: signal table has no row 9\""), std::string::npos) << report;
}

TEST_F(ScriptedDrive, AScriptedPressOfAMissingWidgetEndsTheDrive) {
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err));
    o.inputScript = write("press.txt", "1 key O\n2 press NoSuchButton\n");
    o.reportPath = (dir / "report.json").string();
    o.keyboardLevers = false;
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    ASSERT_TRUE(world.stepUntil([&] { return session.over(); }, 30 * 10));
    EXPECT_GE(Time::time, 2.0);
    EXPECT_EQ(session.failure(), o.inputScript + ": line 2: no widget NoSuchButton to press");
    ASSERT_TRUE(session.finish(err)) << err;
    std::string report = readAll(o.reportPath);
    EXPECT_NE(report.find("\"result\": \"error\""), std::string::npos) << report;
    EXPECT_NE(report.find("line 2: no widget NoSuchButton to press"), std::string::npos) << report;
}

TEST_F(ScriptedDrive, AnInterruptedDriveSaysSo) {
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err));
    o.reportPath = (dir / "report.json").string();
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    world.step(10);
    session.interrupt(15);
    session.fail("too late: the first end counts");
    EXPECT_TRUE(session.over());
    EXPECT_FALSE(session.failed());
    ASSERT_TRUE(session.finish(err)) << err;
    std::string report = readAll(o.reportPath);
    EXPECT_NE(report.find("\"result\": \"interrupted\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"signal\": 15"), std::string::npos) << report;
    EXPECT_EQ(report.find("\"error\""), std::string::npos) << report;
}

// Files that cannot be written stop the drive before anything of it is made.
TEST_F(ScriptedDrive, UnwritableFilesAreFoundBeforeTheDriveStarts) {
    std::filesystem::create_directories(dir / "a-folder");
    const struct {
        std::string report, trace;
        const char* message;
    } cases[] = {
        {"/nonexistent/r.json", "", "--report: cannot write in /nonexistent"},
        {"", (dir / "no" / "t.csv").string(), "--trace: cannot write in "},
        {"", (dir / "a-folder").string(), "is a folder"},
        {(dir / "same.json").string(), (dir / "." / "same.json").string(), "name the same file"},
    };
    for (const auto& c : cases) {
        DriveRunOptions o;
        std::string err;
        ASSERT_TRUE(DriveSetup::parseQuick("route=1,from=1,to=2", o.setup, err));
        o.reportPath = c.report;
        o.tracePath = c.trace;
        DriveSession session;
        EXPECT_FALSE(session.start(o, err)) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_EQ(GameObject::Find("PlayerDriver"), nullptr);
    }
    EXPECT_EQ(temporaries(dir), 0);
}

// The trace is streamed into a temporary file and put in place whole at the end; a drive that
// never finishes leaves the old trace.
TEST_F(ScriptedDrive, TheTraceReplacesTheOldOneOnlyWhenTheDriveIsDone) {
    const auto trace = dir / "trace.csv";
    std::ofstream(trace) << "old trace\n";
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err));
    o.tracePath = trace.string();
    o.maxSeconds = 2;
    {
        DriveSession abandoned;
        ASSERT_TRUE(abandoned.start(o, err)) << err;
        world.step(20);
        EXPECT_EQ(temporaries(dir), 1);
    }
    EXPECT_EQ(readAll(trace), "old trace\n");
    EXPECT_EQ(temporaries(dir), 0);

    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    ASSERT_TRUE(world.stepUntil([&] { return session.over(); }, 30 * 10));
    EXPECT_EQ(readAll(trace), "old trace\n");
    ASSERT_TRUE(session.finish(err)) << err;
    std::string text = readAll(trace);
    EXPECT_EQ(text.rfind("frame,t,dt,", 0), 0u) << text.substr(0, 80);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(temporaries(dir), 0);
}
