#include "game/control/ThrottleModel.h"

#include <gtest/gtest.h>

using namespace velmora::game;

namespace {
constexpr float kDt = 1.0f / 30.0f;
}

// What the throttle tests do not reach through the levers: a frame that crosses the target, and
// where an emergency stop ends.
TEST(ThrottleModelTest, TheTargetCrossedInOneFrameAndTheEndOfAnEmergencyStop) {
    const ThrottleModel law;
    struct Case {
        const char* what;
        float v, acc, posFactor;
        bool emergency;
        float next;
        bool stillEmergency;
    };
    const float pf = law.rateFactor(49.99f);
    const Case cases[] = {
        // Both laws apply in turn: past the target of 50, the same frame sheds again.
        {"gains past the target", 49.99f, 100, 0, false, 49.99f + pf * 1.5f * kDt - pf * 2.5f * kDt, false},
        {"0.1 still brakes", 0.1f, 0, 0, true, 0.1f, true},
        {"below 0.1 is rest", 0.0999f, 0, 0, true, 0, false},
        {"by the last ordinary factor", 20, 100, 0.5f, true, 20 - 0.5f * 6 * kDt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ThrottleModel::State s;
        s.appliedSpeed = c.v;
        s.accCounter = c.acc;
        s.posFactor = c.posFactor;
        s.emergency = c.emergency;
        const ThrottleModel::State n = law.step(s, false, kDt);
        EXPECT_NEAR(n.appliedSpeed, c.next, 1e-6);
        EXPECT_EQ(n.emergency, c.stillEmergency);
        if (c.stillEmergency) {
            EXPECT_FLOAT_EQ(n.accCounter, n.appliedSpeed); // the lever follows the speed
        }
    }
}
