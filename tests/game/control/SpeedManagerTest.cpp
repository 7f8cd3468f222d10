#include "game/control/SpeedManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/route/SignalManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "tests/game/DriveRun.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

class SpeedLimitTest : public gametest::DriveRun {};

TEST_F(SpeedLimitTest, TheFirstSectionAndTheNextLimitByStartAndTrain) {
    struct Case {
        int route, train, unit, from, to;
        int section, nextShown;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 3, 1, 90},  {1, 2, 1, 1, 3, 1, 72},   {1, 1, 0, 1, 3, 1, 55},
        {2, 1, 1, 3, 5, 11, 75}, {2, 2, 1, 3, 1, 10, 120}, // 3 -> 1 runs on direction 1 from station 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "route " << c.route << " train " << c.train << " from " << c.from);
        PlayerPrefs::SetInt("unit", c.unit);
        startQuick(c.route, c.train, 2, c.from, c.to);
        EXPECT_EQ(Game::speedManager->speedCounter, c.section);
        EXPECT_EQ(Game::speedManager->nextlimit, c.nextShown);
        TearDown();
        SetUp();
    }
}

TEST_F(SpeedLimitTest, RouteTwoHighSpeedZoneInDirectionOne) {
    startQuick(2, 1, 2, 3, 1); // direction 1 from station 4: section 10
    ASSERT_EQ(Game::speedManager->speedCounter, 10);
    Game::throttleManager->appliedSpeed = 1;
    Game::throttleManager->accCounter = 2;
    placeFront(7001);
    world->step(); // the limits read the front the hub wrote
    EXPECT_EQ(Game::speedManager->speedCounter, 11);
    EXPECT_TRUE(Game::signalManager->withinHighSpeedZone);
    ASSERT_FALSE(MessageSystem::queued.empty());
    EXPECT_EQ(MessageSystem::queued.back(), 6);
    placeFront(9501);
    world->step();
    EXPECT_EQ(Game::speedManager->speedCounter, 12);
    EXPECT_FALSE(Game::signalManager->withinHighSpeedZone);
    EXPECT_EQ(MessageSystem::queued.back(), 7);
}

TEST_F(SpeedLimitTest, StayingTooFastIsWarnedThenPenalisedOnce) {
    startQuick(1, 1, 2, 1, 3);              // section 1: limit 15
    Game::throttleManager->accCounter = 40; // target 20
    Game::throttleManager->appliedSpeed = 18;
    world->step();
    ASSERT_FALSE(MessageSystem::queued.empty());
    EXPECT_EQ(MessageSystem::queued.back(), 10);
    EXPECT_FALSE(Game::speedManager->speedPenFlag);
    world->advanceSeconds(5.1);
    EXPECT_EQ(PenaltyManager::speedP, 1);
    Game::throttleManager->accCounter = 0;
    Game::throttleManager->appliedSpeed = 10; // back under the limit before the next check ends
    world->advanceSeconds(5.1);
    EXPECT_EQ(PenaltyManager::speedP, 1); // the second check found the train slow again
}

} // namespace
