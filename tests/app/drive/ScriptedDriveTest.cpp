#include "app/drive/Autopilot.h"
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
#include "game/control/ThrottleModel.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/route/SignalManager.h"
#include "game/scoring/MessageSystem.h"
#include "tests/app/drive/DriveDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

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
    EXPECT_EQ(header,
              first +
                  ",signalCounter,signalDistance,aspect,speedCounter,nextlimit,limitChangeDistance,"
                  "message,timeLeft,totalPenalty,loadPeople,boarded,camCount,inTunnel,aiTrains,lightning");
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

// Game time stands still while paused: the script's clock does not, so it can leave the drive.
TEST_F(ScriptedDrive, AScriptThatPausesGoesOnToThePauseMenu) {
    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err));
    o.inputScript = write("pause.txt", "2 key O\n8 key C\n14 key Escape\n16 press ExitB\n");
    o.reportPath = (dir / "report.json").string();
    o.keyboardLevers = false;
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    ASSERT_TRUE(world.stepUntil([&] { return session.over(); }, 30 * 40));
    EXPECT_EQ(session.failure(), "");
    EXPECT_EQ(game::DriveResult::result, game::DriveResult::Outcome::left);
    EXPECT_NEAR(Time::time, 14, 0.5) << "game time stood still from the pause on";
    ASSERT_TRUE(session.finish(err)) << err;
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

namespace {
// A first leg of a route as the signals stand on it, direction 0.
struct MissedStop {
    const char* name;
    int route;
    float start;        // the front of train 1 (3 cars) at the first station
    float caution;      // the caution signal before station 2
    float intermediate; // its intermediate signal
};

void PrintTo(const MissedStop& m, std::ostream* os) {
    *os << "route " << m.route;
}

constexpr float kDt = 1.0f / 30.0f;

// Seconds from a drag of the throttle to `counter`, the train at rest, until its front has gone
// `metres`: the hand's four frames, then the throttle's own law.
double secondsToGo(float metres, float counter) {
    const game::ThrottleModel model;
    game::ThrottleModel::State s;
    s.accCounter = counter;
    double t = 4 * kDt;
    for (float d = 0; d < metres; t += kDt) {
        s = model.step(s, false, kDt);
        d += s.appliedSpeed * kDt;
    }
    return t;
}

std::string at(double t, const std::string& action) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f ", t);
    return buf + action + "\n";
}

// Whether `part` appears in `whole` in its order, other numbers between.
bool inOrder(const std::vector<int>& whole, const std::vector<int>& part) {
    auto it = whole.begin();
    for (int p : part) {
        it = std::find(it, whole.end(), p);
        if (it == whole.end()) return false;
        ++it;
    }
    return true;
}

class MissedStation : public ::testing::TestWithParam<MissedStop> {
  protected:
    apptest::DriveDataFolder data;
    HeadlessWorld world;
    void SetUp() override {
        data.open("missed");
        installUISystem();
        game::DriveResult::resetStatics();
    }
    void TearDown() override { data.close(); }
};
} // namespace

// A player runs through station 2 at 9 m/s (below every limit there) and so past its red station
// signal: "BROKE SIGNAL" and "STATION MISSED", one signal and one station penalty. Short of the
// 300 m that would fail the drive the player stops, reverses onto the mark, makes the stop and
// carries on. Between the stations the player stands between the caution and the intermediate
// signal for 45 s, so the intermediate signal is passed at green whatever the line's cycle showed.
TEST_P(MissedStation, RunningARedStationSignalMissesTheStation) {
    const MissedStop& m = GetParam();
    const float mark = game::Game::markOf(m.route, 0, 2);
    const float cruise = 18, back = 4; // throttle: 9 m/s on, 2 m/s back
    const float coast = Autopilot::brakingDistance(cruise / 2, false);
    const float hold = (m.caution + m.intermediate) / 2, overrun = mark + 150;

    std::string script = at(2, "key O") + at(8, "key C");
    double t = 16;
    script += at(t, "throttle 18");
    t += secondsToGo(hold - m.start - coast, cruise);
    script += at(t, "throttle 0");
    t += 45;
    script += at(t, "throttle 18");
    t += secondsToGo(overrun - hold - coast, cruise);
    script += at(t, "throttle 0");
    t += 6;
    script += at(t, "press ReverseB");
    t += 2;
    script += at(t, "throttle 4");
    t += secondsToGo(overrun - mark - Autopilot::brakingDistance(back / 2, false), back);
    script += at(t, "throttle 0");
    t += 5;
    script += at(t, "key O");
    t += 10;
    script += at(t, "key C");
    t += 8;
    script += at(t, "press ReverseB");
    t += 2;
    script += at(t, "throttle 18");

    DriveRunOptions o;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseQuick("route=" + std::to_string(m.route) + ",train=1,cars=3,from=1,to=3",
                                       o.setup, err));
    o.inputScript = (data.dir / "miss.txt").string();
    std::ofstream(o.inputScript) << script;
    o.reportPath = (data.dir / "report.json").string();
    o.maxSeconds = t + 20;
    o.keyboardLevers = false;
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    ASSERT_TRUE(world.stepUntil([&] { return session.over(); }, static_cast<int>(o.maxSeconds * 30) + 300));
    EXPECT_FALSE(session.failed()) << session.failure();
    // On again, towards station 3.
    ASSERT_NE(game::Game::signalManager, nullptr);
    EXPECT_GT(game::Game::signalManager->trainPos, mark + 60);
    EXPECT_EQ(game::Game::stCount, 3);
    ASSERT_TRUE(session.finish(err)) << err;

    const auto report = nlohmann::json::parse(readAll(o.reportPath));
    EXPECT_EQ(report["result"], "unfinished") << script;
    EXPECT_EQ(
        report["penalties"],
        nlohmann::json({{"speed", 0}, {"signal", 1}, {"station", 1}, {"emergencyBrake", 0}, {"total", 80}}))
        << report.dump(2);
    ASSERT_EQ(report["stops"].size(), 1u) << report.dump(2);
    EXPECT_EQ(report["stops"][0]["station"], 2);
    EXPECT_LE(std::abs(report["stops"][0]["distance"].get<double>()), 15.0);

    // From "NEXT STOP" on, the messages given (help messages aside): the missed station and the
    // broken signal, then the stop made after all. Both of the pass reach the screen.
    const int accuracy = 13 + report["stops"][0]["accuracyGrade"].get<int>();
    const int timeliness = 16 + report["stops"][0]["timelinessGrade"].get<int>();
    const std::vector<int> designed{4, 8, 2, 5, accuracy, timeliness};
    std::vector<int> queued = game::MessageSystem::queued;
    std::erase_if(queued, [](int q) { return q >= 31; });
    auto next = std::find(queued.begin(), queued.end(), 4);
    EXPECT_EQ(std::vector<int>(next, queued.end()), designed);
    std::vector<int> shown = report["messages"].get<std::vector<int>>();
    EXPECT_EQ(shown, game::MessageSystem::shown);
    EXPECT_TRUE(inOrder(shown, {8, 2, 5})) << report["messages"].dump();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 8), 1) << report["messages"].dump();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 2), 1) << report["messages"].dump();
}

INSTANTIATE_TEST_SUITE_P(Routes, MissedStation,
                         ::testing::Values(MissedStop{"route1", 1, 137.2f, 930, 1505},
                                           MissedStop{"route2", 2, 191.9f, 707, 1068},
                                           MissedStop{"route3", 3, 184.2f, 906, 1462}),
                         [](const auto& info) { return std::string(info.param.name); });
