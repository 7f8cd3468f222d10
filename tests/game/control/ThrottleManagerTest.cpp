/*
 * Steps a throttle component through single frames in a headless world and compares speed, target,
 * levers and HUD numbers with hand-worked values. The fixture puts the throttle, limit and penalty
 * components on one object, publishes them through the static `Game` fields and then initializes
 * the throttle. Tests write the speed and lever fields directly and step the world, so the
 * component's own update produces the results. Much of the state is static, so it is reset before
 * and after each fixture test.
 */
#include "game/control/ThrottleManager.h"

#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/control/SpeedManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/route/SignalManager.h"
#include "game/scoring/PenaltyManager.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

constexpr float kDt = 1.0f / 30.0f;

// The tests' own rate factor, so expected values do not come from the code under test. It falls in
// a straight line from 1 at rest: 25 gives 1 - 0.25 x 0.8 = 0.8, and 50 gives 0.6.
float posFactor(float v) {
    return 1 + v / 100 * (0.2f - 1);
}

class ThrottleTest : public ::testing::Test {
  protected:
    HeadlessWorld world{kDt};
    ThrottleManager* throttle = nullptr;
    SpeedManager* limits = nullptr;
    PenaltyManager* penalties = nullptr;

    void SetUp() override {
        // Has to come before the assignments below, which fill the same statics.
        gametest::resetGameStatics();
        GameObject* s = GameObject::Create("ScriptObject");
        throttle = s->AddComponent<ThrottleManager>();
        limits = s->AddComponent<SpeedManager>();
        penalties = s->AddComponent<PenaltyManager>();
        Game::throttleManager = throttle;
        Game::speedManager = limits;
        Game::penaltyManager = penalties;
        Game::train = 1;
        Game::route = 1;
        Game::unit = 1;
        Game::braking = 1;
        throttle->Initialize();
    }
    void TearDown() override { gametest::resetGameStatics(); }

    // One frame with the levers at `acc` and `brake` from an applied speed of `v`.
    float frameFrom(float v, float acc, float brake = 1) {
        throttle->appliedSpeed = v;
        throttle->accCounter = acc;
        throttle->brakeCounter = brake;
        world.step();
        // The change, not the new speed; a caller that wants the speed adds `v` back.
        return throttle->appliedSpeed - v;
    }
};

// The change in one frame against the formulas, at a fixed frame time.
TEST_F(ThrottleTest, OneFrameOfEachBrakingMode) {
    struct Case {
        int braking;
        float v, acc, brake;
        float perSecond; // expected change of the applied speed per second
    };
    // With braking 0 both levers act at once, and in the last row the factor scales only the
    // brake's share: 70 / 60 - 0.3 x 0.92 = 0.891 a second, about 0.030 in the frame.
    const Case cases[] = {
        {1, 0, 100, 1, 1.5f}, // full throttle from rest
        {1, 25, 100, 1, 1.5f * 0.8f},
        {1, 49, 100, 1, 1.5f * posFactor(49)},                        // about 0.9 near 50
        {1, 50, 0, 1, -2.5f * 0.6f},                                  // back to zero at 50: -1.5
        {1, 1, 0, 1, -2.5f * posFactor(1)},                           // near standstill: about -2.5
        {0, 30, 40, 60, -posFactor(30) * (30.0f / 100 + 60.0f / 30)}, // target 0
        {0, 0, 100, 1, 100.0f / 60 - 1.0f / 100},                     // target 49.5
        {0, 10, 70, 30, 70.0f / 60 - 30.0f / 100 * posFactor(10)},    // target 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "braking " << c.braking << " v " << c.v << " acc " << c.acc << " brake " << c.brake);
        Game::braking = c.braking;
        EXPECT_NEAR(frameFrom(c.v, c.acc, c.brake), c.perSecond * kDt, 1e-5);
    }
}

TEST_F(ThrottleTest, TheTargetFollowsTheLevers) {
    Game::braking = 1;
    frameFrom(0, 100);
    EXPECT_FLOAT_EQ(throttle->trainSpeed, 50);
    // With braking 0 the brake lever is subtracted before halving: (100 - 1) / 2 = 49.5, while (40
    // - 60) / 2 = -10 is held at 0.
    Game::braking = 0;
    frameFrom(0, 100, 1); // the brake never falls below 1
    EXPECT_FLOAT_EQ(throttle->trainSpeed, 49.5f);
    frameFrom(0, 40, 60);
    EXPECT_FLOAT_EQ(throttle->trainSpeed, 0);
    // Levers out of range are written back to the counters within the frame: brake 0 becomes 1,
    // throttle 180 becomes 100.
    frameFrom(0, 100, 0);
    EXPECT_FLOAT_EQ(throttle->brakeCounter, 1);
    frameFrom(0, 180, 1);
    EXPECT_FLOAT_EQ(throttle->accCounter, 100);
}

TEST_F(ThrottleTest, FullThrottleFromRestGainsAboutOneAndAHalfInTheFirstSecond) {
    throttle->accCounter = 100;
    // Thirty frames make one second. The rate starts at 1.5, but the factor has shrunk to about
    // 0.988 near a speed of 1.5, so the gain stays just short of it.
    world.step(30);
    EXPECT_GT(throttle->appliedSpeed, 1.45f);
    EXPECT_LT(throttle->appliedSpeed, 1.5f);
}

TEST_F(ThrottleTest, ASpeedBelowOneHundredthIsRest) {
    EXPECT_FLOAT_EQ(frameFrom(0.009f, 0) + 0.009f, 0);
    EXPECT_EQ(throttle->appliedSpeed, 0);
}

// The HUD's whole numbers, by model and unit.
TEST_F(ThrottleTest, ShownSpeedAndLimitByModelAndUnit) {
    struct Case {
        int model, unit;
        float v;
        int section;
        int speed, limit;
    };
    // Fractions are cut off, not rounded: 45 x 0.621371 = 27.96 shows 27, and 33.3 x 3 = 99.9
    // shows 99. Model 2 scales by 2.4 instead of 3, so 50 reads 120.
    const Case cases[] = {
        {1, 0, 50, 1, 93, 27}, // 150 x 0.621371 = 93.2; limit 45 -> 27
        {1, 0, 25, 2, 46, 55}, // 75 x 0.621371 = 46.6; limit 90 -> 55
        {1, 1, 50, 1, 150, 45}, {1, 1, 25, 2, 75, 90},      {2, 1, 50, 1, 120, 36},
        {2, 1, 25, 2, 60, 72},  {11, 1, 33.3f, 4, 99, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << " unit " << c.unit << " v " << c.v);
        Game::train = c.model;
        Game::unit = c.unit;
        limits->speedCounter = c.section;
        // A lever at twice `v` makes `v` the target, so the speed is steady while the HUD numbers
        // are worked out.
        frameFrom(c.v, c.v * 2);
        EXPECT_EQ(throttle->speed, c.speed);
        EXPECT_EQ(throttle->limit, c.limit);
    }
}

TEST_F(ThrottleTest, EmergencyBrakeOnlyAboveTen) {
    frameFrom(10, 20);
    throttle->onEmergencyBrake();
    EXPECT_FALSE(throttle->emergencyBrake);

    frameFrom(10.5f, 21); // a steady frame sets the rate factor of 10.5
    // The stop keeps the factor of the last ordinary frame: 1 - 0.105 x 0.8 = 0.916, so one frame
    // sheds 6 x 0.916 / 30 = 0.183.
    const float pf = posFactor(throttle->appliedSpeed);
    throttle->onEmergencyBrake();
    EXPECT_TRUE(throttle->emergencyBrake);
    EXPECT_FLOAT_EQ(throttle->trainSpeed, 0);
    const float v0 = throttle->appliedSpeed;
    world.step();
    EXPECT_NEAR(v0 - throttle->appliedSpeed, 6 * pf * kDt, 1e-3);
    EXPECT_FLOAT_EQ(throttle->accCounter, throttle->appliedSpeed); // the lever follows the speed
    throttle->accCounter = 100; // the levers cannot change the speed meanwhile
    world.step();
    EXPECT_LT(throttle->appliedSpeed, v0);
    // From 10.5 at 0.183 a frame, rest comes after about 58 frames, well within the 120 allowed.
    ASSERT_TRUE(world.stepUntil([&] { return !throttle->emergencyBrake; }, 120));
    EXPECT_EQ(throttle->appliedSpeed, 0);
    EXPECT_EQ(PenaltyManager::brakeP, 1);
    EXPECT_EQ(PenaltyManager::totalPenalty, 20);
    // The stop is over, so more frames at rest must not count a second penalty.
    world.step(10);
    EXPECT_EQ(PenaltyManager::brakeP, 1);
}

TEST_F(ThrottleTest, HeldAtABufferTheThrottleReturnsToZero) {
    GameObject* s = GameObject::Find("ScriptObject");
    auto* signals = s->AddComponent<SignalManager>();
    Game::signalManager = signals;
    // The hold overrides the lever in the same frame; 80 would otherwise give a target of 40.
    signals->stopTrain = true;
    frameFrom(5, 80);
    EXPECT_FLOAT_EQ(throttle->accCounter, 0);
    EXPECT_FLOAT_EQ(throttle->trainSpeed, 0);
    EXPECT_TRUE(throttle->inputFlag);
}

// `SetUp` has already initialized the throttle, so this second call shows that values left from
// driving are cleared, the static `SplineWalker::Speed` entry included.
TEST_F(ThrottleTest, InitializeRestsTheLevers) {
    throttle->appliedSpeed = 20;
    throttle->accCounter = 70;
    SplineWalker::Speed[2] = 9;
    throttle->Initialize();
    EXPECT_EQ(throttle->appliedSpeed, 0);
    EXPECT_EQ(throttle->accCounter, 0);
    EXPECT_EQ(throttle->upperSpeedLimit, 100);
    EXPECT_EQ(SplineWalker::Speed[2], 0);
    EXPECT_FALSE(throttle->inputFlag);
    EXPECT_TRUE(throttle->initialized);
}

TEST(ThrottleRemapTest, MapsLinearly) {
    EXPECT_FLOAT_EQ(ThrottleManager::Remap(5, 0, 10, 100, 200), 150);
}

} // namespace
