/*
 * Checks the marks for a stop, the penalty points and the way a stop or a drive ends. The scoring
 * functions are called directly with boundary values and need no scene. The stop routine tests run
 * on a whole quick drive from DriveRun and read the outcome from static state and the on-screen
 * text, so they rebuild the drive by hand between cases.
 */
#include "game/scoring/CompletionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/frontend/MenuScript.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "tests/game/DriveRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

TEST(StopScoreTest, AccuracyGradesByMetresFromTheMark) {
    struct Case {
        float distance;
        int points, grade;
    };
    // Whole metres are taken off 100, with the fraction dropped: 5.9 costs 5 and gives 95, while 6
    // gives 94. Grade 1 reaches down to 95 and grade 2 down to 90; 89 is already grade 3.
    const Case cases[] = {{5.9f, 95, 1}, {6, 94, 2},  {10.9f, 90, 2},
                          {11, 89, 3},   {15, 85, 3}, {0.2f, 100, 1}};
    for (const Case& c : cases) {
        const int points = CompletionManager::accuracyFor(c.distance);
        EXPECT_EQ(points, c.points) << c.distance;
        EXPECT_EQ(CompletionManager::accuracyGrade(points), c.grade) << c.distance;
    }
}

TEST(StopScoreTest, TimelinessByTheSecondsLeft) {
    struct Case {
        float left;
        int grade, points, message;
    };
    // The best value is 10 s left. Above it the points are 110 - left, so 31 gives 79; below it
    // they are 90 + left, so -1 gives 89. Both ends stop at 0, as -200 and 500 show. The grade
    // follows the time and not the points: it rises from 1 for much time left to 5 for a late
    // arrival.
    const Case cases[] = {{31, 1, 79, 17},  {30, 2, 80, 18},  {21, 2, 89, 18}, {20, 3, 90, 19},
                          {11, 3, 99, 19},  {10, 4, 100, 20}, {0, 4, 90, 20},  {-1, 5, 89, 21},
                          {-200, 5, 0, 21}, {500, 1, 0, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " s left");
        const auto t = CompletionManager::timelinessFor(c.left);
        EXPECT_EQ(t.score, c.grade);
        EXPECT_EQ(t.points, c.points);
        EXPECT_EQ(t.message, c.message);
        EXPECT_EQ(t.message, 16 + t.score); // the stop routine queues 16 + grade
    }
}

// One kind at a time, so that two kinds' weights swapped cannot hide in a sum.
TEST(PenaltyTest, EachKindCountsItsCounterAndItsPoints) {
    struct Case {
        int kind;
        const int* counter;
        int points;
    };
    const Case cases[] = {{1, &PenaltyManager::signalP, 30},
                          {2, &PenaltyManager::stationP, 50},
                          {3, &PenaltyManager::speedP, 10},
                          {4, &PenaltyManager::brakeP, 20}};
    PenaltyManager p;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        // The counters are static and outlive the case, so they are cleared before the next kind.
        p.Initialize();
        p.setPenalty(c.kind);
        EXPECT_EQ(*c.counter, 1);
        // A sum of 1 shows that no other kind's counter moved along.
        EXPECT_EQ(PenaltyManager::speedP + PenaltyManager::signalP + PenaltyManager::brakeP +
                      PenaltyManager::stationP,
                  1);
        EXPECT_EQ(PenaltyManager::totalPenalty, c.points);
        p.setPenalty(c.kind);
        EXPECT_EQ(PenaltyManager::totalPenalty, 2 * c.points);
    }
}

TEST(PenaltyTest, EachKindOnceMakesOneHundredAndTen) {
    PenaltyManager p;
    p.Initialize();
    for (int kind = 1; kind <= 4; ++kind)
        p.setPenalty(kind);
    // An unknown kind adds neither points nor a count, so the total stays 30 + 50 + 10 + 20 = 110.
    p.setPenalty(9); // no such kind
    EXPECT_EQ(PenaltyManager::totalPenalty, 110);
    EXPECT_EQ(PenaltyManager::signalP, 1);
    EXPECT_EQ(PenaltyManager::stationP, 1);
    p.setPenalty(3);
    EXPECT_EQ(PenaltyManager::totalPenalty, 120);
    p.Initialize();
    EXPECT_EQ(PenaltyManager::totalPenalty, 0);
}

class StopRoutineTest : public gametest::DriveRun {};

// Spare time above 5 s is counted down on screen by 2 every 0.1 s, then shown at 0 for 1 s
// before the train may depart; 5 s or less clears the departure at once.
TEST_F(StopRoutineTest, TheSpareTimeSpinsOnlyAboveFiveSeconds) {
    struct Case {
        float left;
        std::vector<std::string> shown; // while spinning
    };
    const Case cases[] = {{5, {}}, {6, {"6", "4", "2", "0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " s left");
        startQuick(1, 1, 3, 1, 3);
        placeFront(mark(2) - 3);
        ASSERT_EQ(Game::stCamCount, 2);
        world->advanceSeconds(0.5);
        world->pressKey(KeyCode::O);
        ASSERT_TRUE(waitDoors(1));
        world->advanceSeconds(8.2);
        world->pressKey(KeyCode::C); // the stop waits 1 s from here, then looks at the time left
        TimingManager& timing = *Game::timingManager;
        // Moves the start of the leg so that, one second from now, left + 0.5 seconds remain. The
        // half second keeps the whole number steady if the routine looks a frame later: 5.5 still
        // counts as 5 and does not spin, 6.5 starts at 6.
        timing.initTime = static_cast<float>(Time::time) + 1.0f - timing.allowance() + c.left + 0.5f;
        Text& time = *Game::inputController->timeText;
        // The text is moved while it spins and must be back here afterwards.
        const Vector3 home = time.gameObject()->transform.localPosition();
        const float pressed = static_cast<float>(Time::time);

        std::vector<std::string> shown;
        // Negative means not seen yet; the first frame with the flag and the first one after it
        // are kept.
        double spinFrom = -1, spinTo = -1;
        for (int frame = 0; frame < 120; ++frame) {
            world->step();
            if (CompletionManager::timeSpinFlag) {
                if (spinFrom < 0) spinFrom = Time::time;
                // The text stands for several frames, so it is noted just when it changes.
                if (shown.empty() || shown.back() != time.text) shown.push_back(time.text);
                EXPECT_EQ(time.gameObject()->transform.localPosition().y, 1326);
            } else if (spinFrom >= 0 && spinTo < 0) {
                spinTo = Time::time;
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(time.gameObject()->transform.localPosition(), home);
        if (c.shown.empty()) {
            EXPECT_LT(spinFrom, 0);
            EXPECT_NEAR(timing.initTime, pressed + 1, 0.1); // the next leg began a second after
        } else {
            // 0.3 s of count-down, then 1 s at 0.
            EXPECT_NEAR(spinTo - spinFrom, 1.3, 0.05);
            EXPECT_NEAR(timing.initTime, spinTo, 0.05);
        }
        // Gives the next case a fresh drive. The pair ends with SetUp because the framework still
        // runs its own TearDown after the last case.
        TearDown();
        SetUp();
    }
}

// The loading screen, the debriefing entry and the result, then the menu.
TEST_F(StopRoutineTest, TheEndOfADriveByItsState) {
    struct Case {
        int state, success;
        DriveResult::Outcome outcome;
    };
    const Case cases[] = {{1, 1, DriveResult::Outcome::completed},
                          {2, 0, DriveResult::Outcome::failed},
                          {3, 0, DriveResult::Outcome::crashed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        startQuick(1, 1, 3, 1, 3);
        GameObject* loading = Game::inputController->loadingMenu;
        ASSERT_TRUE(loading);
        EXPECT_FALSE(loading->activeSelf());
        Game::completionManager->endGame(c.state);
        // Looked at before the world steps, because the next steps replace the scene this object
        // belongs to.
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_EQ(MenuScript::menuEntry, 1);
        EXPECT_EQ(CompletionManager::successState, c.success);
        EXPECT_EQ(DriveResult::result, c.outcome);
        world->step(2);
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
        TearDown();
        SetUp();
    }
}

} // namespace
