/*
 * Checks the tools that feed a drive its input, without starting a drive. The parsers for input
 * scripts and drive options take text, return whether it was accepted and fill a result or an
 * error message. The keyboard helper and the player's hand run as components of one object in a
 * bare headless world, where stepping frames carries their gestures forward. The autopilot's
 * braking estimate is a static function, compared with distances worked out by hand.
 */
#include "app/drive/Autopilot.h"
#include "app/drive/DriveSetup.h"
#include "app/drive/InputScript.h"
#include "app/drive/KeyboardLevers.h"
#include "app/drive/PlayerHand.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmora;
using namespace velmora::app;

TEST(InputScriptTest, ReadsEveryActionAndSkipsComments) {
    const char* text = R"(# opening
0.5 key O
4   key C   # close after boarding
10  throttle 80
12.25 brake 35.5
20  press doorButton
21  pointer down 100 200
21.1 pointer move 100 260
21.2 pointer up
)";
    InputScript s;
    std::string err;
    ASSERT_TRUE(InputScript::parse(text, s, err)) << err;
    ASSERT_EQ(s.actions.size(), 8u);
    EXPECT_EQ(s.actions[0].kind, ScriptAction::Key);
    EXPECT_EQ(s.actions[0].key, KeyCode::O);
    EXPECT_DOUBLE_EQ(s.actions[0].at, 0.5);
    EXPECT_EQ(s.actions[2].kind, ScriptAction::Throttle);
    EXPECT_FLOAT_EQ(s.actions[2].percent, 80);
    EXPECT_EQ(s.actions[3].kind, ScriptAction::Brake);
    EXPECT_FLOAT_EQ(s.actions[3].percent, 35.5f);
    EXPECT_EQ(s.actions[4].widget, "doorButton");
    EXPECT_EQ(s.actions[6].kind, ScriptAction::PointerMove);
    EXPECT_EQ(s.actions[6].position, Vector2(100, 260));
    EXPECT_EQ(s.actions[7].kind, ScriptAction::PointerUp);
    EXPECT_EQ(s.actions[7].line, 9);
}

TEST(InputScriptTest, RejectsBadLinesWithTheirNumber) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 throttle 120", "line 1: throttle needs a percentage from 0 to 100"},
        {"1 key Banana", "line 1: unknown key 'Banana'"},
        {"x key O", "line 1: 'x' is not a time in seconds"},
        {"2 key O\n1 key C", "line 2: times must not go backwards"},
        {"1 pointer down 5", "line 1: pointer down needs X Y in pixels"},
        {"1 jump", "line 1: unknown action 'jump'"},
        {"\n\n3", "line 3: expected SECONDS ACTION [ARG]"},
        {"1 press", "line 1: press needs a widget name"},
        {"1 press Door Button", "line 1: press takes one widget name"},
        {"1 throttle 50 60", "line 1: throttle takes one percentage from 0 to 100"},
        {"1 brake nan", "line 1: brake needs a percentage from 0 to 100"},
        {"1 key O C", "line 1: key takes one key name"},
        {"1 pointer down 1e9 5", "line 1: pointer down at 1e9 5 is far off any screen"},
        {"1 pointer left", "line 1: pointer needs down, move or up"},
        {"inf key O", "line 1: 'inf' is not a time in seconds"},
        {"\x1b key O", "line 1: '\\x1b' is not a time in seconds"},
        {"1 key \xff", "line 1: unknown key '\\xff'"},
    };
    for (auto [text, want] : cases) {
        InputScript s;
        std::string err;
        EXPECT_FALSE(InputScript::parse(text, s, err)) << text;
        EXPECT_EQ(err, want);
    }
}

TEST(InputScriptTest, AFolderIsNotAScript) {
    InputScript s;
    std::string err;
    // The temporary directory exists, so the refusal has to come from its being a folder, not from
    // a missing path.
    EXPECT_FALSE(InputScript::load(std::filesystem::temp_directory_path().string(), s, err));
    EXPECT_NE(err.find("it is a folder"), std::string::npos) << err;
}

// Only a key makes the keyboard helper drag: levers that read off their scales (a counter the
// game left just below 0 or above 100) are no reason to move them.
TEST(KeyboardLeversTest, DragsOnlyForAKey) {
    struct Case {
        const char* what;
        float throttle, brake;
        KeyCode key;
        bool drags;
    };
    const Case cases[] = {
        {"throttle just below 0", -0.04f, 1, KeyCode::None, false},
        {"throttle just above 100", 100.3f, 1, KeyCode::None, false},
        {"brake just below 1", 0, 0.96f, KeyCode::None, false},
        {"X with the throttle just below 0", -0.04f, 1, KeyCode::X, false},
        {"up a notch", 30, 1, KeyCode::Up, true},
        {"brake up a notch", 0, 1, KeyCode::PageUp, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessWorld world;
        GameObject::Create("brakeCollider");
        GameObject* driver = GameObject::Create("PlayerDriver");
        auto* hand = driver->AddComponent<PlayerHand>();
        auto* keys = driver->AddComponent<KeyboardLevers>();
        // These readings replace a running game's levers and must be set before the first step.
        // They refer to the case, which outlives this pass's world.
        keys->throttleCounter = [&] { return c.throttle; };
        keys->brakeCounter = [&] { return c.brake; };
        if (c.key != KeyCode::None) Input::keyDown(c.key);
        // Three frames are far fewer than the 600 the hand waits for a lever to appear, so a
        // requested drag is still pending and the hand is not idle.
        world.step(3);
        EXPECT_EQ(!hand->idle(), c.drags);
    }
}

// A lever that never comes on screen is given up after the hand's wait, and whoever asked is told.
TEST(PlayerHandTest, TellsWhenALeverNeverComesOnScreen) {
    HeadlessWorld world;
    auto* hand = GameObject::Create("PlayerDriver")->AddComponent<PlayerHand>();
    std::vector<std::string> failures;
    hand->dragLever("AccCollider", 40, [&](const std::string& why) { failures.push_back(why); });
    // Queued behind the drag, this tap can run only once the failed drag has been dropped.
    hand->tapKey(KeyCode::O);
    // The limit leaves 100 frames beyond the hand's wait of 600.
    ASSERT_TRUE(world.stepUntil([&] { return !failures.empty(); }, 700));
    EXPECT_NE(failures[0].find("no lever AccCollider on screen after 600 frames"), std::string::npos)
        << failures[0];
    world.step(3);
    EXPECT_TRUE(hand->idle()) << "the next gesture goes on";
    EXPECT_EQ(failures.size(), 1u);
}

TEST(DriveSetupTest, CareerAndQuickOptions) {
    DriveSetup d;
    std::string err;
    ASSERT_TRUE(DriveSetup::parseCareer("1:14", d, err));
    EXPECT_EQ(d.gameType, 1);
    EXPECT_EQ(d.tier, 1);
    EXPECT_EQ(d.scenario, 14);
    // Tier 4 and scenario 16 are out of range, and a dash does not replace the colon.
    EXPECT_FALSE(DriveSetup::parseCareer("4:1", d, err));
    EXPECT_FALSE(DriveSetup::parseCareer("1:16", d, err));
    EXPECT_FALSE(DriveSetup::parseCareer("1-3", d, err));

    ASSERT_TRUE(DriveSetup::parseQuick("route=2,train=12,cars=1,from=5,to=2,weather=4,time=5", d, err))
        << err;
    EXPECT_EQ(d.gameType, 2);
    EXPECT_EQ(d.route, 2);
    EXPECT_EQ(d.train, 12);
    EXPECT_EQ(d.from, 5);
    EXPECT_EQ(d.to, 2);
    EXPECT_FALSE(d.roam);
    ASSERT_TRUE(DriveSetup::parseQuick("route=3,from=6,roam", d, err));
    EXPECT_TRUE(d.roam);
    // No destination was given, yet the 2 left in the reused setup by the previous parse is
    // replaced: from 6 the drive heads for 1.
    EXPECT_EQ(d.to, 1);
    EXPECT_FALSE(DriveSetup::parseQuick("route=4", d, err));
    EXPECT_FALSE(DriveSetup::parseQuick("from=3,to=3", d, err));
    EXPECT_FALSE(DriveSetup::parseQuick("colour=red", d, err));
}

// Speed is integrated directly as metres per second. For simple braking from 50 that is (-50 /
// 0.008 - ln(0.6) / 0.008²) / 2.5 = (7981.7 - 6250) / 2.5, about 692.7.
TEST(AutopilotTest, BrakingDistanceFollowsTheThrottleDynamics) {
    // Simple braking from 50: the closed form of dv/dt = -2.5 (1 - 0.008 v) gives about 693 m.
    EXPECT_NEAR(Autopilot::brakingDistance(50, false), 692.6f, 3.0f);
    // From rest the distance is zero, so the estimate contains no fixed margin.
    EXPECT_NEAR(Autopilot::brakingDistance(0, false), 0.0f, 1e-3f);
    EXPECT_LT(Autopilot::brakingDistance(20, false), Autopilot::brakingDistance(25, false));
    // The full brake lever: dv/dt = -(1 - 0.008 v)(v / 100 + 10 / 3), about 470 m from 50.
    EXPECT_NEAR(Autopilot::brakingDistance(50, true), 470.0f, 5.0f);
}
