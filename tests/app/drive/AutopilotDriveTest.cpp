#include "app/drive/DriveProbe.h"
#include "app/drive/DriveSession.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/UISystem.h"
#include "game/control/CabinManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/route/Signal.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/PenaltyManager.h"
#include "tests/app/drive/DriveDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

using namespace velmora;
using namespace velmora::app;

namespace {
struct Case {
    const char* name;
    const char* career; // or nullptr for quick
    const char* quick;
    int stops;
};

void PrintTo(const Case& c, std::ostream* os) {
    if (c.career)
        *os << "--career " << c.career;
    else
        *os << "--quick " << c.quick;
    *os << ", " << c.stops << " stops";
}

class AutopilotDrive : public ::testing::TestWithParam<Case> {
  protected:
    apptest::DriveDataFolder data;
    const std::filesystem::path& dir = data.dir;
    void SetUp() override { data.open("autopilot"); }
    void TearDown() override { data.close(); }
};
} // namespace

// The autopilot drives every route from its first to its last station, in both directions,
// through the levers and door keys only, and earns no penalty: it keeps the limits, stands at
// every red signal until it clears and stops at every station.
TEST_P(AutopilotDrive, DrivesFromFirstToLastStation) {
    const Case& c = GetParam();
    HeadlessWorld world;
    installUISystem();
    game::DriveResult::resetStatics();
    DriveRunOptions o;
    std::string err;
    if (c.career)
        ASSERT_TRUE(DriveSetup::parseCareer(c.career, o.setup, err)) << err;
    else
        ASSERT_TRUE(DriveSetup::parseQuick(c.quick, o.setup, err)) << err;
    o.autopilot = true;
    o.reportPath = (dir / "report.json").string();
    DriveSession session;
    ASSERT_TRUE(session.start(o, err)) << err;
    bool over = world.stepUntil([&] { return session.over(); }, 30 * 3600);
    if (!over) {
        DriveView v = DriveProbe::view();
        std::string journal;
        if (auto* d = GameObject::Find("PlayerDriver"))
            if (auto* a = d->GetComponent<Autopilot>())
                for (const auto& j : a->journal())
                    journal += j + "; ";
        FAIL() << "stuck at stCount " << game::Game::stCount << " after " << Time::time << " s: running "
               << v.running << " opening " << v.opening << " toMark " << v.toMark << " speed "
               << v.appliedSpeed << " acc " << v.accCounter << " doors " << v.doorState << " hud "
               << v.hudShown << "; " << journal;
    }
    ASSERT_TRUE(session.finish(err)) << err;
    EXPECT_EQ(game::DriveResult::result, game::DriveResult::Outcome::completed);
    ASSERT_EQ(static_cast<int>(game::DriveResult::stops.size()), c.stops);
    for (const auto& s : game::DriveResult::stops) {
        EXPECT_LE(std::abs(s.distance), 15.0f) << "station " << s.station;
        EXPECT_GE(s.accuracyGrade, 1) << "station " << s.station;
        EXPECT_GE(s.timelinessGrade, 1) << "station " << s.station;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "report.json"));
    // Signals obeyed, limits kept, no emergency stop, no station missed.
    EXPECT_EQ(game::PenaltyManager::totalPenalty, 0)
        << "speed " << game::PenaltyManager::speedP << " signal " << game::PenaltyManager::signalP
        << " station " << game::PenaltyManager::stationP << " brake " << game::PenaltyManager::brakeP;
    EXPECT_EQ(game::CompletionManager::successState, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, AutopilotDrive,
    ::testing::Values(Case{"career_1_14", "1:14", nullptr, 5}, Case{"career_2_14", "2:14", nullptr, 5},
                      Case{"career_3_14", "3:14", nullptr, 5},
                      Case{"route1_backwards", nullptr, "route=1,train=1,cars=3,from=6,to=1", 5},
                      Case{"route2_backwards", nullptr, "route=2,train=2,cars=3,from=6,to=1", 5},
                      Case{"route3_backwards", nullptr, "route=3,train=12,cars=3,from=6,to=1", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Every train model drives its first leg, assembled from the train table the drive fills.
INSTANTIATE_TEST_SUITE_P(EveryTrain, AutopilotDrive,
                         ::testing::Values(Case{"train1", nullptr, "route=2,train=1,cars=3,from=1,to=2", 1},
                                           Case{"train2", nullptr, "route=2,train=2,cars=3,from=1,to=2", 1},
                                           Case{"train3", nullptr, "route=2,train=3,cars=3,from=1,to=2", 1},
                                           Case{"train4", nullptr, "route=2,train=4,cars=3,from=1,to=2", 1},
                                           Case{"train5", nullptr, "route=2,train=5,cars=3,from=1,to=2", 1},
                                           Case{"train6", nullptr, "route=2,train=6,cars=3,from=1,to=2", 1},
                                           Case{"train7", nullptr, "route=2,train=7,cars=3,from=1,to=2", 1},
                                           Case{"train8", nullptr, "route=2,train=8,cars=3,from=1,to=2", 1},
                                           Case{"train9", nullptr, "route=2,train=9,cars=3,from=1,to=2", 1},
                                           Case{"train10", nullptr, "route=2,train=10,cars=3,from=1,to=2", 1},
                                           Case{"train11", nullptr, "route=2,train=11,cars=3,from=1,to=2", 1},
                                           Case{"train12", nullptr, "route=2,train=12,cars=3,from=1,to=2",
                                                1}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// The autopilot on route 1 with line-side signals the test sets itself: where each stands and
// which aspect it shows.
class AutopilotAtSignals : public ::testing::Test {
  protected:
    apptest::DriveDataFolder data;
    HeadlessWorld world;
    DriveSession session;
    game::SignalManager* signals = nullptr;
    void SetUp() override {
        data.open("autopilot-signals");
        installUISystem();
        game::DriveResult::resetStatics();
        DriveRunOptions o;
        std::string err;
        ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err)) << err;
        o.autopilot = true;
        ASSERT_TRUE(session.start(o, err)) << err;
        ASSERT_TRUE(world.stepUntil([] { return game::Game::isRunning; }, 30 * 60));
        signals = game::Game::signalManager;
        ASSERT_NE(signals, nullptr);
    }
    void TearDown() override { data.close(); }
    // Held by reference: a drive that ends takes its scene, and these signals, with it.
    Ref<game::Signal> place(int slot, game::Signal::type role, game::Signal::state aspect, float position) {
        auto* s = GameObject::Create("TestSignal" + std::to_string(slot))->AddComponent<game::Signal>();
        s->signalType = role;
        s->currentState = aspect;
        s->position = position;
        signals->routeSignal[slot] = s;
        return s;
    }
    float front() const { return signals->trainPos; }
    float speed() const {
        return game::Game::throttleManager ? game::Game::throttleManager->appliedSpeed : 0;
    }
    // Steps until the train has stood for `seconds`; the closest the front came to `s` on the way.
    float standAt(const Ref<game::Signal>& s, double seconds) {
        float closest = 1e9f;
        double since = -1;
        world.stepUntil(
            [&] {
                if (!s || !game::Game::isRunning) return true;
                closest = std::min(closest, s->position - front());
                if (speed() >= 0.01f)
                    since = -1;
                else if (since < 0)
                    since = Time::time;
                return since >= 0 && Time::time - since >= seconds;
            },
            30 * 240);
        return closest;
    }
};
} // namespace

// A red signal ahead: the train stands short of it, with a margin, until it clears; then it
// drives on past it.
TEST_F(AutopilotAtSignals, StandsShortOfARedSignalUntilItClears) {
    Ref<game::Signal> red =
        place(signals->signalCounter, game::Signal::intermediate, game::Signal::red, front() + 700);
    const float closest = standAt(red, 10);
    ASSERT_TRUE(red) << "the drive ended";
    EXPECT_GE(closest, 1.0f);
    EXPECT_LE(closest, 30.0f) << "stood too far short";
    EXPECT_LT(speed(), 0.01f);
    red->currentState = game::Signal::green;
    EXPECT_TRUE(world.stepUntil([&] { return front() > red->position + 10; }, 30 * 60));
}

// A caution signal at yellow warns of the red intermediate signal after it: the train passes
// the caution signal and stands short of the intermediate one.
TEST_F(AutopilotAtSignals, PassesACautionAtYellowAndStandsShortOfItsRedSignal) {
    const int at = signals->signalCounter;
    Ref<game::Signal> caution = place(at, game::Signal::caution, game::Signal::yellow, front() + 500);
    Ref<game::Signal> red = place(at + 1, game::Signal::intermediate, game::Signal::red, front() + 900);
    // The counter moves on past the caution signal as the signals' manager moves it.
    bool passed = false;
    float closest = 1e9f;
    double since = -1;
    world.stepUntil(
        [&] {
            if (!red || !caution || !game::Game::isRunning) return true;
            if (!passed && front() > caution->position) {
                passed = true;
                if (signals->signalCounter == at) signals->signalCounter = at + 1;
            }
            closest = std::min(closest, red->position - front());
            if (speed() >= 0.01f)
                since = -1;
            else if (since < 0)
                since = Time::time;
            return passed && since >= 0 && Time::time - since >= 10;
        },
        30 * 240);
    ASSERT_TRUE(red) << "the drive ended";
    ASSERT_TRUE(red) << "the drive ended";
    EXPECT_TRUE(passed);
    EXPECT_GE(closest, 1.0f);
    EXPECT_LE(closest, 30.0f);
    red->currentState = game::Signal::green;
    EXPECT_TRUE(world.stepUntil([&] { return front() > red->position + 10; }, 30 * 60));
}

// A driver runs at night with the head light on and leaves it off by day; once on, it is left to
// the player (never pressed twice).
TEST(AutopilotHeadLight, OnAtNightOffByDay) {
    struct Row {
        const char* quick;
        bool lit;
    };
    const Row rows[] = {
        {"route=1,train=1,cars=3,from=1,to=2,time=2", false},
        {"route=1,train=1,cars=3,from=1,to=2,time=4", false},
        {"route=1,train=1,cars=3,from=1,to=2,time=5", true},
    };
    for (const Row& r : rows) {
        apptest::DriveDataFolder data;
        data.open("autopilot-headlight");
        {
            HeadlessWorld world;
            installUISystem();
            game::DriveResult::resetStatics();
            DriveRunOptions o;
            std::string err;
            ASSERT_TRUE(DriveSetup::parseQuick(r.quick, o.setup, err)) << err;
            o.autopilot = true;
            DriveSession session;
            ASSERT_TRUE(session.start(o, err)) << err;
            ASSERT_TRUE(world.stepUntil([] { return game::Game::isRunning; }, 30 * 60)) << r.quick;
            world.step(30 * 10);
            ASSERT_TRUE(game::Game::cabinManager && game::Game::cabinManager->headlight) << r.quick;
            EXPECT_EQ(game::Game::cabinManager->headlight->activeSelf(), r.lit) << r.quick;
            session.interrupt(2);
        }
        data.close();
    }
}
