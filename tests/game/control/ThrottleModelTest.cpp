#include "game/control/ThrottleModel.h"

#include <gtest/gtest.h>

using namespace velmora::game;

namespace {
constexpr float kDt = 1.0f / 30.0f;
}

// What the throttle tests do not reach through the levers: a frame that crosses the target,
// where an emergency stop ends, and the last frame of a fall to rest, which stops at 0.
TEST(ThrottleModelTest, TheTargetCrossedInOneFrameAndTheEndOfAnEmergencyStop) {
    const ThrottleModel law;
    struct Case {
        const char* what;
        bool advanced;
        float v, acc, brake, posFactor;
        bool emergency;
        float next;
        bool stillEmergency;
        float lever; // the throttle counter after the frame
    };
    const float pf = law.rateFactor(49.99f);
    const Case cases[] = {
        // Both laws apply in turn: past the target of 50, the same frame sheds again.
        {"gains past the target", false, 49.99f, 100, 1, 0, false, 49.99f + pf * 1.5f * kDt - pf * 2.5f * kDt,
         false, 100},
        {"0.1 still brakes", false, 0.1f, 0, 1, 0, true, 0.1f, true, 0.1f},
        {"below 0.1 is rest", false, 0.0999f, 0, 1, 0, true, 0, false, 0},
        {"by the last ordinary factor", false, 20, 100, 1, 0.5f, true, 20 - 0.5f * 6 * kDt, true,
         20 - 0.5f * 6 * kDt},
        // 0.12 - 6 x 1 / 30 = -0.08: the lever ends at 0 with the train, not below it.
        {"a fall past 0 ends the stop at 0", false, 0.12f, 80, 1, 1, true, 0, false, 0},
        // A target under one frame's gain: up 0.05, then down by 0.083, to 0 and not to -0.033.
        {"a leftover of 0.0999 sheds to rest", false, 0, 0.0999f, 1, 0, false, 0, false, 0.0999f},
        {"a leftover of 0.001 sheds to rest", false, 0, 0.001f, 1, 0, false, 0, false, 0.001f},
        {"the lever at 0 stops at 0", false, 0.03f, 0, 1, 0, false, 0, false, 0},
        {"the brake stops at 0", true, 0.03f, 0, 100, 0, false, 0, false, 0},
        {"the brake above the throttle stops at 0", true, 0.01f, 40, 60, 0, false, 0, false, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThrottleModel::State s;
        s.appliedSpeed = c.v;
        s.accCounter = c.acc;
        s.brakeCounter = c.brake;
        s.posFactor = c.posFactor;
        s.emergency = c.emergency;
        const ThrottleModel::State n = law.step(s, c.advanced, kDt);
        EXPECT_NEAR(n.appliedSpeed, c.next, 1e-6);
        EXPECT_GE(n.appliedSpeed, 0);
        EXPECT_EQ(n.emergency, c.stillEmergency);
        if (c.stillEmergency) {
            EXPECT_FLOAT_EQ(n.accCounter, n.appliedSpeed); // the lever follows the speed
        }
        EXPECT_FLOAT_EQ(n.accCounter, c.lever);
    }
}

// The rest point's edges: already at rest, a speed the drive already counts as standing, a
// lever that takes the train away from rest, and a look-ahead too short to reach rest.
TEST(ThrottleModelTest, RunToRestAtItsEdges) {
    const ThrottleModel law;
    struct Case {
        const char* what;
        bool advanced;
        float v, acc, brake, maxSeconds;
        bool rests;
        float metres;
        int frames;
    };
    const Case cases[] = {
        {"at rest", false, 0, 0, 1, 600, true, 0, 1},
        {"below the standstill speed", false, 0.0099f, 0, 1, 600, true, 0, 1},
        {"at the standstill speed", false, 0.01f, 0, 1, 600, true, 0, 1},
        {"at rest with the brake", true, 0, 0, 100, 600, true, 0, 1},
        {"the lever opens from rest", false, 0, 10, 1, 600, false, 0.05f * kDt, 1},
        {"throttle above the brake", true, 0, 40, 1, 600, false, kDt * kDt * (40.0f / 60 - 0.01f), 1},
        {"too short a look-ahead", false, 20, 0, 1, 1, false, -1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThrottleModel::State s;
        s.appliedSpeed = c.v;
        s.accCounter = c.acc;
        s.brakeCounter = c.brake;
        const ThrottleModel::Rest r = law.runToRest(s, c.advanced, kDt, c.maxSeconds);
        EXPECT_EQ(r.rests, c.rests);
        if (c.metres >= 0) {
            EXPECT_NEAR(r.metres, c.metres, 1e-6);
        }
        EXPECT_EQ(r.frames, c.frames);
        // Pure: the same state, the same answer.
        const ThrottleModel::Rest again = law.runToRest(s, c.advanced, kDt, c.maxSeconds);
        EXPECT_EQ(again.metres, r.metres);
        EXPECT_EQ(again.frames, r.frames);
    }
}
