#include "engine/render/Light.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;

TEST(LightFalloff, FullAtTheLampSmoothToZeroAtTheRange) {
    struct Case {
        float distance, range, expected;
    };
    const Case cases[] = {
        {0, 20, 1},  {10, 20, 0.5625f / 2}, // half the range: (3/4)^2 / (1 + 1)
        {20, 20, 0},                        // the range itself
        {25, 20, 0},                        // beyond it
        {5, 0, 0},                          // no range
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Light::falloff(c.distance, c.range), c.expected, 1e-6f)
            << "distance " << c.distance << " range " << c.range;
    // Falling all the way, with no step just inside the range.
    float last = 1;
    for (float d = 0.5f; d <= 20; d += 0.5f) {
        float f = Light::falloff(d, 20);
        EXPECT_LT(f, last) << d;
        last = f;
    }
    EXPECT_LT(Light::falloff(19.5f, 20), 0.001f);
}

TEST(LightFalloff, SpotConeIsFullInsideItsCoreAndDarkOutside) {
    const float outer = std::cos(0.3f), inner = std::cos(0.15f);
    struct Case {
        float cosAngle, expected;
    };
    const Case cases[] = {
        {1, 1},                      // on the axis
        {inner, 1},                  // the core's edge
        {(inner + outer) / 2, 0.5f}, // half way out
        {outer, 0},                  // the cone's edge
        {0, 0},                      // at right angles
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Light::coneFactor(c.cosAngle, outer, inner), c.expected, 1e-5f) << c.cosAngle;
}
