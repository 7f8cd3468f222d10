#include "game/control/InputController.h"

#include <gtest/gtest.h>

using namespace velmora::game;

namespace {

TEST(HudCameraTest, SizeByScreenAspect) {
    struct Case {
        float aspect, size;
    };
    const Case cases[] = {{4.0f / 3, 4}, {1.25f, 4.3f},  {1.5f, 3.55f},     {1.6f, 3.33f},
                          {1.7f, 3.15f}, {16.0f / 9, 3}, {18.0f / 9, 2.8f}, {1.78f, 2.8f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(InputController::hudSizeFor(c.aspect), c.size) << c.aspect;
}

} // namespace
