// The leg's time read-out as a running drive shows it.
#include "game/scoring/TimingManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/drive/Game.h"
#include "tests/game/DriveRun.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

class LegTimeTest : public gametest::DriveRun {
  protected:
    // Moves the leg's start so that `left` whole seconds remain in the next frames.
    void leaveSeconds(int left) {
        TimingManager& t = *Game::timingManager;
        const float margin = left < 0 ? -0.5f : 0.5f;
        t.initTime = static_cast<float>(Time::time) - t.allowance() + static_cast<float>(left) + margin;
        world->step();
    }
};

// Amber while time is left, red from 0 on.
TEST_F(LegTimeTest, TheTimeLeftAndItsColour) {
    startQuick(1, 1, 3, 1, 3);
    Text& time = *Game::inputController->timeText;
    world->step();
    EXPECT_TRUE(time.gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Game::timingManager->allowance(), 110); // route 1, direction 0, station 2
    struct Row {
        int left;
        const char* text;
        bool red;
    };
    const Row rows[] = {
        {110, "110", false}, {1, "1", false}, {0, "0", true}, {-1, "-1", true}, {-200, "-200", true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.left << " s left");
        leaveSeconds(r.left);
        EXPECT_FLOAT_EQ(Game::timingManager->timeLeft, static_cast<float>(r.left));
        EXPECT_EQ(time.text, r.text);
        EXPECT_EQ(time.color, r.red ? Color::bytes(255, 0, 0) : Color::bytes(255, 207, 0));
    }
}

TEST_F(LegTimeTest, FreeRoamShowsNoTime) {
    startQuick(1, 1, 3, 1, 6, true);
    world->step(3);
    EXPECT_FALSE(Game::inputController->timeText->gameObject()->activeSelf());
}

} // namespace
