// The throttle lever at rest, worked by each of the player's hands: the mouse, the keyboard
// helper and an input script. After an emergency stop, and after the lever is brought back to
// zero, the train stands still and the lever stays where it was left.
#include "app/drive/DriveSession.h"
#include "app/drive/PlayerHand.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/control/ThrottleModel.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/route/SignalManager.h"
#include "tests/app/drive/DriveDataFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::app;
using game::Game;

namespace {

enum class Hand { Mouse, Keys, Script };

const char* handName(Hand h) {
    return h == Hand::Mouse ? "mouse" : h == Hand::Keys ? "keys" : "script";
}

// One thing the player does at a game second of the drive.
struct Act {
    enum Kind { OpenDoors, CloseDoors, Throttle, Emergency, LeverToZero } kind;
    double at;
    float percent = 0; // Throttle; for LeverToZero what the hand leaves on the lever
};

game::ThrottleManager& throttle() {
    return *Game::throttleManager;
}
float front() {
    return Game::signalManager ? Game::signalManager->trainPos : 0.0f;
}

class CabLevers : public ::testing::Test {
  protected:
    apptest::DriveDataFolder data;
    const std::filesystem::path& dir = data.dir;
    void SetUp() override { data.open("cab"); }
    void TearDown() override { data.close(); }

    // Starts a quick drive on route 1 with the hand's tools; a script hand gets `acts` as its
    // input script, the others have them played by `play` at their times.
    void start(DriveSession& session, Hand hand, const std::vector<Act>& acts) {
        installUISystem();
        game::DriveResult::resetStatics();
        DriveRunOptions o;
        std::string err;
        ASSERT_TRUE(DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err)) << err;
        o.keyboardLevers = hand == Hand::Keys;
        if (hand == Hand::Script) {
            std::string text;
            char line[64];
            for (const Act& a : acts) {
                switch (a.kind) {
                case Act::OpenDoors:
                    std::snprintf(line, sizeof line, "%g key O\n", a.at);
                    break;
                case Act::CloseDoors:
                    std::snprintf(line, sizeof line, "%g key C\n", a.at);
                    break;
                case Act::Throttle:
                case Act::LeverToZero:
                    std::snprintf(line, sizeof line, "%g throttle %g\n", a.at, a.percent);
                    break;
                case Act::Emergency:
                    std::snprintf(line, sizeof line, "%g press BrakeB\n", a.at);
                    break;
                }
                text += line;
            }
            o.inputScript = (dir / "drive.txt").string();
            std::ofstream(o.inputScript) << text;
        }
        ASSERT_TRUE(session.start(o, err)) << err;
    }

    // The mouse drags the lever from where it stands to `percent`, in whole frames.
    static void mouseTo(HeadlessWorld& world, float percent) {
        Vector2 from;
        ASSERT_TRUE(PlayerHand::leverScreenPoint("AccCollider", from));
        const float pixels = (percent - throttle().accCounter) / game::ThrottleModel{}.accFactor;
        world.drag(from, from + Vector2(0, pixels));
    }

    // Plays one act with the mouse or the keys (a script plays its own).
    static void play(HeadlessWorld& world, Hand hand, const Act& a) {
        switch (a.kind) {
        case Act::OpenDoors:
            world.pressKey(KeyCode::O);
            return;
        case Act::CloseDoors:
            world.pressKey(KeyCode::C);
            return;
        case Act::Emergency:
            ASSERT_TRUE(world.click("BrakeB"));
            return;
        case Act::Throttle:
        case Act::LeverToZero:
            if (hand == Hand::Mouse) {
                mouseTo(world, a.percent);
            } else if (a.kind == Act::LeverToZero) {
                world.pressKey(KeyCode::X);
            } else {
                // A tap a notch of 10, each drag done before the next.
                const float notches = (a.percent - throttle().accCounter) / 10;
                for (int i = 0; i < static_cast<int>(std::lround(std::abs(notches))); ++i) {
                    world.pressKey(notches > 0 ? KeyCode::Up : KeyCode::Down);
                    world.step(5);
                }
            }
            return;
        }
    }

    // Steps to `t` game seconds of the drive, playing every act due on the way.
    static void runTo(HeadlessWorld& world, Hand hand, const std::vector<Act>& acts, size_t& next, double t0,
                      double t) {
        while (Time::time - t0 < t) {
            if (hand != Hand::Script && next < acts.size() && Time::time - t0 >= acts[next].at)
                play(world, hand, acts[next++]);
            else
                world.step();
        }
    }
};

// Full throttle, the cab's emergency-brake button above 10, then nothing: the train stays at rest
// with the lever at 0, a click off the levers moves nothing, and the next touch of the lever
// takes it from 0.
TEST_F(CabLevers, AfterAnEmergencyStopTheTrainStaysAtRestUntilTheLeverMoves) {
    const std::vector<Act> acts = {
        {Act::OpenDoors, 1},  {Act::CloseDoors, 7},    {Act::Throttle, 15, 100},
        {Act::Emergency, 27}, {Act::Throttle, 45, 10},
    };
    struct Case {
        Hand hand;
        bool clickOffTheLevers; // after the stop; its release also ends any drag the game had begun
    };
    const Case cases[] = {
        {Hand::Mouse, true}, {Hand::Mouse, false}, {Hand::Keys, false}, {Hand::Script, false}};
    for (const Case& c : cases) {
        const Hand hand = c.hand;
        SCOPED_TRACE(testing::Message()
                     << handName(hand) << (c.clickOffTheLevers ? ", a click off the levers" : ""));
        HeadlessWorld world;
        DriveSession session;
        start(session, hand, acts);
        ASSERT_FALSE(HasFatalFailure());
        const double t0 = Time::time;
        size_t next = 0;
        runTo(world, hand, acts, next, t0, 26.5);
        ASSERT_TRUE(Game::isRunning);
        ASSERT_GT(throttle().appliedSpeed, 10) << "too slow for the emergency brake";
        EXPECT_GT(throttle().accCounter, 95);

        runTo(world, hand, acts, next, t0, 27.5);
        ASSERT_TRUE(throttle().emergencyBrake);
        ASSERT_TRUE(world.stepUntil([] { return !throttle().emergencyBrake; }, 30 * 10));
        EXPECT_EQ(throttle().appliedSpeed, 0);
        EXPECT_EQ(throttle().accCounter, 0); // the lever follows the speed down to 0, not below

        // Several seconds with no input, and perhaps a click on the scenery.
        const float stoppedAt = front();
        bool moved = false;
        for (int i = 0; i < 30 * 5; ++i) {
            world.step();
            moved |= throttle().appliedSpeed != 0 || throttle().accCounter != 0;
        }
        if (c.clickOffTheLevers) {
            world.pointerDown({640, 400});
            world.step();
            world.pointerMove({640, 600});
            world.step();
            world.pointerUp({640, 600});
        }
        world.step(30 * 3);
        moved |= throttle().appliedSpeed != 0 || throttle().accCounter != 0;
        EXPECT_FALSE(moved) << "lever " << throttle().accCounter << ", applied speed "
                            << throttle().appliedSpeed;
        EXPECT_EQ(front(), stoppedAt);
        ASSERT_TRUE(Game::inputController && Game::inputController->accText);
        EXPECT_EQ(Game::inputController->accText->text, "0%");

        runTo(world, hand, acts, next, t0, 48);
        EXPECT_NEAR(throttle().accCounter, 10, 0.5f) << "the drag did not start where the lever stood";
        EXPECT_GT(front(), stoppedAt);
    }
}

// The lever brought back to zero after driving, exactly or with a leftover too small for the HUD
// to show: the train comes to rest at an applied speed of exactly 0 and its front stays put.
TEST_F(CabLevers, TheLeverAtZeroHoldsTheTrainAtRest) {
    struct Case {
        Hand hand;
        float leftover; // what the hand leaves on the lever (mouse and script only)
    };
    const Case cases[] = {
        {Hand::Mouse, 0},     {Hand::Keys, 0},       {Hand::Script, 0},
        {Hand::Mouse, 0.04f}, {Hand::Script, 0.05f}, {Hand::Mouse, 0.0999f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << handName(c.hand) << ", leftover " << c.leftover);
        const std::vector<Act> acts = {
            {Act::OpenDoors, 1},
            {Act::CloseDoors, 7},
            {Act::Throttle, 15, 60},
            {Act::LeverToZero, 25, c.leftover},
        };
        HeadlessWorld world;
        DriveSession session;
        start(session, c.hand, acts);
        ASSERT_FALSE(HasFatalFailure());
        const double t0 = Time::time;
        size_t next = 0;
        runTo(world, c.hand, acts, next, t0, 25.5);
        ASSERT_GT(throttle().appliedSpeed, 5);
        EXPECT_NEAR(throttle().accCounter, c.leftover, 1e-3);
        EXPECT_EQ(Game::inputController->accText->text, "0%");

        ASSERT_TRUE(world.stepUntil([] { return throttle().appliedSpeed <= 0; }, 30 * 20));
        const float stoppedAt = front();
        float lowest = 0, highest = 0;
        for (int i = 0; i < 30 * 30; ++i) {
            world.step();
            lowest = std::min(lowest, throttle().appliedSpeed);
            highest = std::max(highest, throttle().appliedSpeed);
        }
        EXPECT_EQ(lowest, 0);
        EXPECT_EQ(highest, 0);
        EXPECT_EQ(throttle().appliedSpeed, 0);
        EXPECT_EQ(front(), stoppedAt);
    }
}

} // namespace
