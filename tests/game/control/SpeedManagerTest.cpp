#include "game/control/SpeedManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/route/SignalManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/world/SoundManager.h"
#include "tests/game/DriveRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace velmora;
using namespace velmora::game;

namespace {

class SpeedLimitTest : public gametest::DriveRun {};

TEST_F(SpeedLimitTest, TheFirstSectionAndTheNextLimitByStartAndTrain) {
    struct Case {
        int route, train, unit, from, to;
        int section, nextShown;
        int limitShown, changeAt;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 3, 1, 90, 45, 500},    {1, 2, 1, 1, 3, 1, 72, 36, 500},
        {1, 1, 0, 1, 3, 1, 55, 27, 500},    {2, 1, 1, 3, 5, 11, 75, 120, 6400},
        {2, 2, 1, 3, 1, 10, 120, 36, 7000}, // 3 -> 1 runs on direction 1 from station 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "route " << c.route << " train " << c.train << " from " << c.from);
        PlayerPrefs::SetInt("unit", c.unit);
        startQuick(c.route, c.train, 2, c.from, c.to);
        world->step(); // the limits' first running frame
        EXPECT_EQ(Game::speedManager->speedCounter, c.section);
        EXPECT_EQ(Game::speedManager->nextlimit, c.nextShown);
        EXPECT_EQ(Game::inputController->nextLimitText->text, std::to_string(c.nextShown));
        EXPECT_EQ(Game::throttleManager->limit, c.limitShown);
        EXPECT_EQ(SpeedManager::distanceAt(Game::route, Game::spline, c.section), c.changeAt);
        EXPECT_FLOAT_EQ(Game::speedManager->limitChangeDistance, static_cast<float>(c.changeAt) - front());
        TearDown();
        SetUp();
    }
}

// The read-out of the distance to the next change: shown from below 200 m, hidden below 1 m; the
// section changes only once the front is past its end.
TEST_F(SpeedLimitTest, TheChangeDistanceAndTheSectionAtTheirBoundaries) {
    startQuick(1, 1, 2, 1, 3); // section 1 ends at 500
    Text& readout = *Game::inputController->limitDistanceText;
    struct Row {
        float toChange;
        bool shown;
        const char* text;
        int section;
    };
    const Row rows[] = {
        {200.5f, false, "", 1}, {200, false, "", 1},  {199.5f, true, "199", 1}, {1.5f, true, "1", 1},
        {1, true, "1", 1},      {0.5f, false, "", 1}, {0, false, "", 1},
    };
    const std::string before = readout.text;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.toChange << " m to the change");
        placeFrontExactly(500 - r.toChange);
        EXPECT_EQ(readout.gameObject()->activeSelf(), r.shown);
        if (r.shown) {
            EXPECT_EQ(readout.text, r.text);
        } else if (r.toChange >= 200) {
            EXPECT_EQ(readout.text, before);
        }
        EXPECT_EQ(Game::speedManager->speedCounter, r.section);
        EXPECT_EQ(Game::speedManager->nextlimit, 90);
    }
    placeFrontExactly(std::nextafter(500.0f, 1000.0f));
    EXPECT_EQ(Game::speedManager->speedCounter, 2);
    EXPECT_EQ(Game::speedManager->nextlimit, 60); // section 3: 20
    EXPECT_EQ(Game::inputController->nextLimitText->text, "60");
    EXPECT_FALSE(readout.gameObject()->activeSelf()); // 1250 m to the next change
}

// Passing a change sounds the limit-change chime and blinks the limit label five times; free roam
// keeps quiet.
TEST_F(SpeedLimitTest, PassingAChangeChimesOutsideFreeRoam) {
    for (bool roam : {false, true}) {
        SCOPED_TRACE(roam ? "free roam" : "a drive");
        startQuick(1, 1, 2, 1, roam ? 6 : 3, roam);
        AudioSource& chime = *Game::soundManager->addlAudioSources[1];
        GameObject& label = *Game::inputController->limitLabelPack;
        EXPECT_FALSE(chime.isPlaying());
        placeFront(501);
        EXPECT_EQ(Game::speedManager->speedCounter, 2);
        EXPECT_EQ(chime.isPlaying(), !roam);
        EXPECT_FALSE(label.activeSelf());
        world->advanceSeconds(3.8); // 0.4 s hidden, 0.5 s shown: the fifth blink
        EXPECT_FALSE(label.activeSelf());
        world->advanceSeconds(0.3);
        EXPECT_TRUE(label.activeSelf());
        for (int i = 0; i < 60; ++i) { // no sixth
            world->step();
            ASSERT_TRUE(label.activeSelf());
        }
        TearDown();
        SetUp();
    }
}

TEST_F(SpeedLimitTest, RouteTwoHighSpeedZoneInDirectionOne) {
    startQuick(2, 1, 2, 3, 1); // direction 1 from station 4: section 10
    ASSERT_EQ(Game::speedManager->speedCounter, 10);
    // At the change point itself the zone has not begun.
    placeFrontExactly(7000);
    EXPECT_EQ(Game::speedManager->speedCounter, 10);
    EXPECT_FALSE(Game::signalManager->withinHighSpeedZone);
    Game::throttleManager->appliedSpeed = 1;
    Game::throttleManager->accCounter = 2;
    placeFront(7001);
    world->step(); // the limits read the front the hub wrote
    EXPECT_EQ(Game::speedManager->speedCounter, 11);
    EXPECT_TRUE(Game::signalManager->withinHighSpeedZone);
    ASSERT_FALSE(MessageSystem::queued.empty());
    EXPECT_EQ(MessageSystem::queued.back(), 6);
    Game::throttleManager->appliedSpeed = 0;
    Game::throttleManager->accCounter = 0;
    placeFrontExactly(9500);
    EXPECT_TRUE(Game::signalManager->withinHighSpeedZone);
    placeFront(9501);
    world->step();
    EXPECT_EQ(Game::speedManager->speedCounter, 12);
    EXPECT_FALSE(Game::signalManager->withinHighSpeedZone);
    EXPECT_EQ(MessageSystem::queued.back(), 7);
}

// Roaming route 2's first direction from end to end: from station 1 the zone lasts from 1900 to
// 4200 m (sections 7 and 8 begin there); from station 3 the drive starts in section 11, past it, and it never
// begins.
TEST_F(SpeedLimitTest, RouteTwoHighSpeedZoneInDirectionZero) {
    struct Case {
        int from;
        float begins, ends; // 0: never
    };
    for (const Case& c : {Case{1, 1900, 4200}, Case{3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "from station " << c.from);
        startQuick(2, 1, 2, c.from, 6, true);
        EXPECT_EQ(Game::speedManager->speedCounter, c.from == 1 ? 1 : 11);
        Game::throttleManager->appliedSpeed = 1; // no stop counts on the way
        Game::throttleManager->accCounter = 2;
        float first = 0, last = 0;
        for (float at = front(); at < 11900; at += 50) {
            placeFront(at);
            if (Game::signalManager->withinHighSpeedZone) {
                if (first == 0) first = front();
                last = front();
            }
        }
        EXPECT_EQ(Game::speedManager->speedCounter, 18);
        if (c.begins == 0) {
            EXPECT_EQ(first, 0);
        } else {
            EXPECT_GT(first, c.begins);
            EXPECT_LE(first, c.begins + 50);
            EXPECT_LE(last, c.ends);
            EXPECT_GT(last, c.ends - 50);
        }
        TearDown();
        SetUp();
    }
}

// Only a speed shown above the shown limit is too fast.
TEST_F(SpeedLimitTest, ASpeedAtTheLimitIsNoOverspeed) {
    struct Case {
        float applied;
        int shown;
        bool warned;
    };
    for (const Case& c : {Case{15, 45, false}, Case{15.34f, 46, true}, Case{14.9f, 44, false}}) {
        SCOPED_TRACE(testing::Message() << "applied " << c.applied);
        startQuick(1, 1, 2, 1, 3); // section 1: limit 45
        Game::throttleManager->accCounter = c.applied * 2;
        Game::throttleManager->appliedSpeed = c.applied;
        world->step();
        EXPECT_EQ(Game::throttleManager->speed, c.shown);
        EXPECT_EQ(Game::throttleManager->limit, 45);
        EXPECT_EQ(std::count(MessageSystem::queued.begin(), MessageSystem::queued.end(), 10),
                  c.warned ? 1 : 0);
        EXPECT_EQ(Game::speedManager->speedPenFlag, !c.warned);
        TearDown();
        SetUp();
    }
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
