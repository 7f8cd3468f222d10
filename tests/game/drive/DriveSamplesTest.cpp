// The drive as driven, kept for the debriefing's plot: a sample of the train's front, the HUD's
// speed and the limit in force once a second of game time, and the drive's stations and signals.
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/frontend/PrefKey.h"
#include "game/route/SignalManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;
using namespace velmora::game;

namespace {

class DriveSamplesTest : public gametest::DriveRun {
  protected:
    // Steps `frames` frames; each new sample must be what the HUD and the hub showed in the
    // frame that took it.
    void stepChecking(int frames) {
        for (int i = 0; i < frames; ++i) {
            const size_t before = DriveResult::samples.size();
            world->step();
            ASSERT_LE(DriveResult::samples.size(), before + 1) << "two samples in one frame";
            if (DriveResult::samples.size() == before + 1) {
                const DriveResult::Sample& s = DriveResult::samples.back();
                EXPECT_EQ(s.speed, Game::throttleManager->speed);
                EXPECT_EQ(s.limit, Game::throttleManager->limit);
                EXPECT_FLOAT_EQ(s.position, Game::signalManager->trainPos);
            }
        }
    }
};

TEST_F(DriveSamplesTest, OneSamplePerSecondInTheUnitOfTheHud) {
    struct Row {
        int unit;
        bool kmph;
    };
    for (Row row : {Row{1, true}, Row{0, false}}) {
        SCOPED_TRACE(row.unit);
        if (row.unit == 0) newWorld(1.0 / 30.0);
        prefs::unit.setInt(row.unit);
        startQuick(1, 1, 3, 1, 3);
        world->step();
        ASSERT_FALSE(DriveResult::samples.empty()); // the first frame of the running drive
        EXPECT_EQ(DriveResult::kmph, row.kmph);
        throttleTo(70);
        stepChecking(30 * 40);
        // 40 s of running: a sample at every whole second, none late, none twice.
        ASSERT_GE(DriveResult::samples.size(), 40u);
        ASSERT_LE(DriveResult::samples.size(), 41u);
        for (size_t k = 0; k < DriveResult::samples.size(); ++k)
            EXPECT_NEAR(DriveResult::samples[k].time, float(k), 1.0f / 30 + 1e-4f) << k;
        EXPECT_GT(DriveResult::samples.back().speed, 0);
        EXPECT_GT(DriveResult::samples.back().limit, 0);
        for (size_t k = 1; k < DriveResult::samples.size(); ++k)
            EXPECT_GE(DriveResult::samples[k].position, DriveResult::samples[k - 1].position);
    }
}

TEST_F(DriveSamplesTest, StationsAndSignalsOfTheTravelledDirection) {
    struct Row {
        int from, to;
        std::vector<int> stations; // in the direction of travel
    };
    for (const Row& row : {Row{1, 3, {1, 2, 3}}, Row{5, 2, {2, 3, 4, 5}}}) {
        SCOPED_TRACE(row.from);
        newWorld(1.0 / 30.0, true); // the authored route, with its signals
        startQuick(1, 1, 3, row.from, row.to);
        world->step();
        ASSERT_EQ(DriveResult::stationMarks.size(), row.stations.size());
        for (size_t i = 0; i < row.stations.size(); ++i) {
            EXPECT_EQ(DriveResult::stationMarks[i].station, row.stations[i]);
            EXPECT_EQ(DriveResult::stationMarks[i].position, Game::markOf(1, Game::spline, row.stations[i]));
        }
        size_t signals = 0;
        for (const auto& s : Game::signalManager->routeSignal)
            if (s) ++signals;
        ASSERT_GT(signals, 0u);
        EXPECT_EQ(DriveResult::signalMarks.size(), signals);
        for (const auto& m : DriveResult::signalMarks) {
            EXPECT_GE(m.type, 0);
            EXPECT_LE(m.type, 2);
        }
    }
}

TEST_F(DriveSamplesTest, APauseTakesNoSamplesAndTheRecordOutlivesTheSceneUntilTheNextDrive) {
    startQuick(1, 1, 3, 1, 3);
    throttleTo(50);
    world->advanceSeconds(5);
    const size_t n = DriveResult::samples.size();
    Time::timeScale = 0;
    world->step(90);
    EXPECT_EQ(DriveResult::samples.size(), n);
    Time::timeScale = 1;
    world->advanceSeconds(2);
    EXPECT_GE(DriveResult::samples.size(), n + 1);

    SceneManager::LoadScene("MainMenu");
    world->step(2);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_GE(DriveResult::samples.size(), n + 1);
    EXPECT_FALSE(DriveResult::stationMarks.empty());

    startQuick(1, 1, 3, 2, 3); // a new drive starts a new record
    world->step();
    ASSERT_EQ(DriveResult::samples.size(), 1u);
    EXPECT_EQ(DriveResult::samples[0].time, 0);
    EXPECT_EQ(DriveResult::stationMarks.front().station, 2);
}

} // namespace
