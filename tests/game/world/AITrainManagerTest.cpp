// The other trains: when they come and go, how they are built, their stepped braking and their
// stops with open doors, the horn at the meeting, and the speed slots over a long drive.
#include "game/world/AITrainManager.h"

#include "authoring/drive/DriveObjects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/spline/Spline.h"
#include "game/content/ResourcesManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"
#include "game/world/AITrainRunning.h"
#include "game/world/DummySoundManager.h"
#include "game/world/DummyTrainWalker.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

// ------------------------------------------------------------------ tables

TEST(AITrainTables, BrakingStepsByRemainingDistance) {
    struct Row {
        float d, current, target;
    };
    // The step edges themselves leave the target as it was.
    const Row rows[] = {
        {250, 30, 30},    {200, 30, 30}, {199.9f, 30, 24}, {160.1f, 30, 24}, {160, 24, 24},
        {159.9f, 24, 18}, {120, 18, 18}, {119.9f, 18, 12}, {80, 12, 12},     {79.9f, 12, 6},
        {40, 6, 6},       {39.9f, 6, 0}, {0.1f, 6, 0},     {0, 6, 6},        {-5, 6, 6},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AITrainRunning::brakingTarget(r.d, r.current), r.target) << "d " << r.d;
}

TEST(AITrainTables, SpeedMovesTowardsItsTargetWithoutOvershoot) {
    struct Row {
        float speed, target, dt, after;
    };
    const Row rows[] = {
        {30, 24, 1.0f / 30, 29.7f}, // down by 0.3 a frame
        {6, 12, 1.0f / 30, 6.3f},   // up by 0.3 a frame
        {24.1f, 24, 1.0f / 30, 24}, // lands on the target
        {0.2f, 0, 1.0f / 30, 0},    {30, 30, 1.0f / 30, 30},
        {30, 24, 0.1f, 29.1f}, // the same rate at another frame time
    };
    for (const Row& r : rows)
        EXPECT_NEAR(AITrainRunning::adjusted(r.speed, r.target, r.dt), r.after, 1e-4f)
            << r.speed << " -> " << r.target;
}

TEST(AITrainTables, Route3AiSplineByThePlayersBand) {
    struct Row {
        int direction;
        float front;
        int previous, spline;
    };
    const Row rows[] = {
        {0, 0, 9, 4},    {0, 3999, 9, 4},  {0, 4000, 9, 5},  {0, 5999, 9, 5},  {0, 6000, 9, 6},
        {0, 7399, 9, 6}, {0, 7400, 9, 7},  {0, 11999, 9, 7}, {0, 12000, 5, 5}, {1, 0, 9, 3},
        {1, 3299, 9, 3}, {1, 3300, 9, 2},  {1, 5999, 9, 2},  {1, 6000, 9, 1},  {1, 7499, 9, 1},
        {1, 7500, 9, 0}, {1, 11999, 9, 0}, {1, 12500, 2, 2},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AITrainManager::aiSplineFor(3, r.direction, r.front, r.previous), r.spline)
            << "direction " << r.direction << " at " << r.front;
    // Routes 1 and 2: the other direction's spline.
    EXPECT_EQ(AITrainManager::aiSplineFor(1, 0, 5000, 7), 1);
    EXPECT_EQ(AITrainManager::aiSplineFor(2, 1, 5000, 7), 0);
}

TEST(AITrainTables, FirstCarStartsAheadOfThePlayer) {
    struct Row {
        int route, spline;
        float front, a, distance;
    };
    const Row rows[] = {
        {1, 1, 300, 1000, 12859.8f - 1300}, // 1000 m ahead on the other track
        {1, 1, 300, 1999, 12859.8f - 2299},
        {2, 0, 5000, 1500, 12000 - 6500},
        {1, 1, 11000, 1999, 200}, // never closer to its line's start than 200
        {3, 4, 0, 1500, 200},     // the band edges of route 3
        {3, 4, 1, 1500, 1200},
        {3, 4, 1999, 1500, 1200},
        {3, 4, 2000, 1500, 200},
        {3, 4, 7500, 1500, 200},
        {3, 4, 7501, 1500, 1500},
        {3, 4, 9499, 1500, 1500},
        {3, 4, 9500, 1500, 200},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(AITrainManager::firstCarDistance(r.route, r.spline, r.front, r.a), r.distance, 0.01f)
            << "route " << r.route << " at " << r.front;
}

TEST(AITrainTables, Route3StopsPerAiSpline) {
    struct Row {
        int spline;
        float at, stop;
    };
    const Row rows[] = {
        {0, 0, 2257}, {0, 2056, 2257}, {0, 2057, 4866}, {0, 4666, -1}, {1, 0, -1},     {2, 680, 881},
        {2, 681, -1}, {3, 0, 800},     {3, 600, 3904},  {4, 0, 715},   {4, 515, 3381}, {4, 3181, 5435},
        {5, 0, -1},   {6, 569, 770},   {7, 3131, 3332}, {7, 3132, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AITrainRunning::nextStop3(r.spline, r.at), r.stop)
            << "spline " << r.spline << " at " << r.at;
    // With no station left the train heads beyond its line's end.
    EXPECT_EQ(AITrainRunning::noStop(0, 1557), 2557);
    EXPECT_EQ(AITrainRunning::noStop(13000, 12859.8f), 14000);
}

TEST(AITrainTables, SoundBandsBySpeed) {
    struct Row {
        float speed;
        int band;
    };
    const Row rows[] = {{0, 0},  {3.9f, 0},  {4, 1},  {9.9f, 1},  {10, 2}, {19.9f, 2},
                        {20, 3}, {34.9f, 3}, {35, 4}, {49.9f, 4}, {50, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(DummySoundManager::band(r.speed), r.band) << r.speed;
    EXPECT_FLOAT_EQ(DummySoundManager::pitch(0.5f, 1, 45), 0.75f);
}

TEST(AITrainTables, SlotsAreHandedOutAndTakenBack) {
    DummyTrainWalker::resetStatics();
    std::vector<int> got;
    for (int i = 0; i < DummyTrainWalker::kSlots; ++i)
        got.push_back(DummyTrainWalker::takeSlot());
    // 99 slots (1-99), then none.
    EXPECT_EQ(got.front(), 1);
    EXPECT_EQ(got[98], 99);
    EXPECT_EQ(got[99], -1);
    DummyTrainWalker::freeSlot(42);
    EXPECT_EQ(DummyTrainWalker::takeSlot(), 42);
    DummyTrainWalker::freeSlot(0);   // never handed out: ignored
    DummyTrainWalker::freeSlot(100); // past the table: ignored
    EXPECT_EQ(DummyTrainWalker::takeSlot(), -1);
    DummyTrainWalker::resetStatics();
}

// ------------------------------------------------------------------ drives

// The test routes with "AI Spline Group": on routes 1 and 2 the other trains run the two main
// splines; route 3's eight AI splines lie on a track of their own beside the line.
void registerAiRoute(int route) {
    SceneManager::registerBuilder("Route" + std::to_string(route), [route](Scene&) {
        gametest::buildTestSplines(route);
        GameObject* ai = GameObject::Create("AI Spline Group");
        for (int i = 0; i < 8; ++i) {
            const float L = AITrainManager::AIsplineLength[route][i];
            if (L <= 0) continue;
            auto* s = GameObject::Create("AI " + std::to_string(i), ai)->AddComponent<Spline>();
            const bool up = route == 3 ? i >= 4 : i == 0;
            const float x = route == 3 ? -4.5f : (i == 0 ? 0.0f : 4.5f);
            const float start = route == 3 ? 0 : (up ? 0 : gametest::routeLength[route][1]);
            const float end = up ? start + L : start - L;
            s->controlPoints = {{x, 0, start}, {x, 0, (start + end) * 0.5f}, {x, 0, end}};
            s->Build();
        }
        ai->AddComponent<SplineGroup>()->CollectChildren();
        GameObject* env = gametest::buildTestStage();
        authoring::buildDriveObjects(route, env);
    });
}

std::vector<AITrainRunning*> aiTrains() {
    std::vector<AITrainRunning*> out;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("DummyTrain"))
        if (auto* r = g->GetComponent<AITrainRunning>()) out.push_back(r);
    return out;
}

AITrainRunning* onlyTrain() {
    auto all = aiTrains();
    return all.size() == 1 ? all.front() : nullptr;
}

// Moves a whole AI train along its spline so that its first car stands at `at`.
void putTrain(AITrainRunning& r, float at) {
    const float delta = at - r.firstCar->mDistance;
    for (DummyTrainWalker* w : r.gameObject()->GetComponentsInChildren<DummyTrainWalker>())
        w->mDistance += delta;
}

class AITrainDrive : public gametest::DriveRun {
  protected:
    void SetUp() override {
        DriveRun::SetUp();
        Random::InitState(7);
        for (int r = 1; r <= 3; ++r)
            registerAiRoute(r);
    }
    void useFrames(double seconds) {
        newWorld(seconds);
        for (int r = 1; r <= 3; ++r)
            registerAiRoute(r);
    }
    AITrainManager& manager() { return *Game::aiTrainManager; }
    // Where, along the AI train's spline (route 1, direction 0), the player's front lies.
    float besidePlayer() const { return AITrainManager::splineLength[1][0] - AITrainManager::playerFront(); }
};

TEST_F(AITrainDrive, TheFirstTrainComesAheadOfThePlayerOnTheOtherTrack) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    AITrainRunning* r = onlyTrain();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject()->name, "DummyTrain1");
    EXPECT_EQ(r->trainNumber, 1);
    EXPECT_EQ(r->splineNumber, 1);
    EXPECT_EQ(AITrainRunning::present, 1);
    const float front = AITrainManager::playerFront();
    const float lead = (AITrainManager::AIsplineLength[1][1] - r->firstCar->InitialDistance) - front;
    EXPECT_GE(lead, 1000);
    EXPECT_LT(lead, 2000);
    // The consist: the model's cars behind the first, a walker each on the same slot, no cab.
    GameObject& t = *r->gameObject();
    ASSERT_NE(t.transform.Find("FirstCarDummy"), nullptr);
    ASSERT_NE(t.transform.Find("FirstCarDummy")->Find("CabinView"), nullptr);
    EXPECT_FALSE(t.transform.Find("FirstCarDummy")->Find("CabinView")->gameObject()->activeSelf());
    ASSERT_NE(t.transform.Find("FirstCarDummy")->Find("DummyLight"), nullptr);
    EXPECT_FALSE(t.transform.Find("FirstCarDummy")->Find("DummyLight")->gameObject()->activeSelf());
    auto walkers = t.GetComponentsInChildren<DummyTrainWalker>();
    EXPECT_EQ(walkers.size(), r->model == 1 || r->model == 2 || r->model == 12 ? 5u : 0u);
    for (size_t i = 1; i < walkers.size(); ++i) {
        EXPECT_EQ(walkers[i]->walkerIndex, r->speedSlot);
        EXPECT_EQ(walkers[i]->Spline.get(), r->firstCar->Spline.get());
        EXPECT_LT(walkers[i]->InitialDistance, walkers[0]->InitialDistance);
    }
    // Its doors are its own, retagged; the player's are untouched.
    ASSERT_TRUE(r->doors);
    EXPECT_EQ(r->doors->door.size(), walkers.size() * 4);
    for (const auto& d : r->doors->door)
        EXPECT_EQ(d->tag, "DummyTrainDoor");
    EXPECT_EQ(Game::trainManager->doorsOpen->door.size(), 7u * 4);
    // Sound: the copy of "DummySoundObject" under the first car.
    ASSERT_TRUE(r->sound);
    EXPECT_EQ(r->sound->AS.size(), size_t(DummySoundManager::sourceCount));
    EXPECT_EQ(r->sound->horn_s[DummySoundManager::hornSlot]->clip->name, "horn1");
}

TEST_F(AITrainDrive, NextTrainOnlyOnceThePreviousIsWellBehindThePlayer) {
    // Free roam, the player standing half-way along the line.
    startQuick(1, 1, 3, 1, 6, true);
    Game::throttleManager->appliedSpeed = 0;
    placeFront(5000);
    world->step(3); // the train that was there is now behind: the next one comes
    struct Row {
        float behind; // metres the AI first car is past the player's front
        bool gone;
    };
    // It runs on a metre in the frame before the check.
    const Row rows[] = {{100, false}, {298.5f, false}, {300.5f, true}};
    for (const Row& row : rows) {
        AITrainRunning* r = onlyTrain();
        ASSERT_NE(r, nullptr);
        const int before = manager().count;
        putTrain(*r, besidePlayer() + row.behind);
        world->step();
        EXPECT_EQ(aiTrains().empty(), row.gone) << row.behind;
        if (row.gone) world->step(2); // the next check spawns the next one
        EXPECT_EQ(manager().count, row.gone ? before + 1 : before) << row.behind;
        EXPECT_EQ(AITrainRunning::present, 1) << row.behind;
    }
}

TEST_F(AITrainDrive, CarsFarOutOfSightArePlacedOnceTheTrainComesNear) {
    startQuick(1, 1, 3, 1, 6, true);
    Game::throttleManager->appliedSpeed = 0;
    placeFront(5000);
    world->step(3);
    AITrainRunning* r = onlyTrain();
    ASSERT_NE(r, nullptr);
    auto walkers = r->gameObject()->GetComponentsInChildren<DummyTrainWalker>();
    ASSERT_GE(walkers.size(), 2u);
    DummyTrainWalker& last = *walkers.back();
    auto onSpline = [&] {
        return last.Spline->GetPosition(last.Spline->DistanceToParameter(last.mDistance));
    };
    struct Row {
        float ahead; // of the player, metres
        bool placed;
    };
    const Row rows[] = {{1950, false}, {1000, true}};
    for (const Row& row : rows) {
        putTrain(*r, besidePlayer() - row.ahead);
        world->step(DummyTrainWalker::kFarEvery + 2);
        EXPECT_EQ(glm::length(last.transform().position() - onSpline()) < 0.01f, row.placed) << row.ahead;
    }
}

TEST_F(AITrainDrive, NoNewTrainWithinFiveHundredMetresOfTheLinesEnd) {
    startQuick(1, 1, 3, 1, 6, true);
    struct Row {
        float fromEnd;
        bool spawns;
    };
    const Row rows[] = {{600, true}, {501, true}, {500, false}, {400, false}};
    for (const Row& row : rows) {
        placeFront(AITrainManager::splineLength[1][0] - row.fromEnd);
        Game::throttleManager->appliedSpeed = 0;
        const int before = manager().count;
        // Gone behind the player: a spawn check follows.
        if (AITrainRunning* r = onlyTrain()) putTrain(*r, besidePlayer() + 400);
        world->step(3);
        EXPECT_EQ(manager().count, row.spawns ? before + 1 : before) << row.fromEnd;
        EXPECT_EQ(AITrainRunning::present, row.spawns ? 1 : 0) << row.fromEnd;
        if (!row.spawns) AITrainManager::waitFlag = true; // the next row checks again
    }
}

TEST_F(AITrainDrive, TierThreeSendsATrainEveryFortyFiveSeconds) {
    gametest::chooseQuickDrive(3, 1, 3, 1, 6);
    load();
    world->step();
    const int first = manager().count;
    ASSERT_GE(first, 1);
    world->advanceSeconds(44);
    EXPECT_EQ(manager().count, first);
    world->advanceSeconds(2);
    EXPECT_EQ(manager().count, first + 1);
    world->advanceSeconds(45);
    EXPECT_EQ(manager().count, first + 2);
}

TEST_F(AITrainDrive, ALongDriveOfManyTrainsNeverRunsPastTheSpeedTable) {
    // 45 s apart for well over an hour: more trains than the table has slots.
    useFrames(0.2);
    gametest::chooseQuickDrive(3, 1, 3, 1, 6);
    load();
    int most = 0;
    std::set<int> slotsSeen;
    while (manager().count <= DummyTrainWalker::kSlots + 5 && Time::time < 7000) {
        world->advanceSeconds(20);
        std::set<int> live;
        for (AITrainRunning* r : aiTrains()) {
            ASSERT_GT(r->speedSlot, 0);
            ASSERT_LT(r->speedSlot, DummyTrainWalker::kSlots);
            EXPECT_TRUE(live.insert(r->speedSlot).second) << "two trains on slot " << r->speedSlot;
            for (DummyTrainWalker* w : r->gameObject()->GetComponentsInChildren<DummyTrainWalker>())
                ASSERT_EQ(w->walkerIndex, r->speedSlot);
            slotsSeen.insert(r->speedSlot);
        }
        most = std::max(most, int(live.size()));
        EXPECT_EQ(AITrainRunning::present, int(live.size()));
    }
    EXPECT_GT(manager().count, DummyTrainWalker::kSlots);
    EXPECT_GE(most, 2);
    // Trains reach the ends of their lines and go; their slots are used again.
    EXPECT_LT(int(slotsSeen.size()), manager().count);
    // Still running: the latest train moves.
    auto all = aiTrains();
    ASSERT_FALSE(all.empty());
}

TEST_F(AITrainDrive, BrakesInStepsStandsWithOpenDoorsAndLeaves) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    AITrainRunning* r = onlyTrain();
    ASSERT_NE(r, nullptr);
    world->step(2);
    ASSERT_EQ(r->state, AITrainState::running);
    // Half-way along its line it looks for its next station again: direction 1's third mark is
    // the first more than 200 m ahead, and it stops 40 m past it.
    putTrain(*r, Game::stationPos[1][1][3] - 260);
    r->state = AITrainState::selecting;
    world->step();
    const float stop = r->stoppingDistance;
    ASSERT_EQ(stop, Game::stationPos[1][1][3] + 40);
    std::vector<float> targets;
    ASSERT_TRUE(world->stepUntil(
        [&] {
            if (targets.empty() || targets.back() != r->intermediateSpeed)
                targets.push_back(r->intermediateSpeed);
            return r->state == AITrainState::stopped;
        },
        3000));
    EXPECT_EQ(targets, (std::vector<float>{30, 24, 18, 12, 6, 0}));
    EXPECT_GT(r->firstCar->mDistance, stop - 45);
    EXPECT_LT(r->firstCar->mDistance, stop);
    EXPECT_EQ(DummyTrainWalker::Speed[r->speedSlot], 0);

    // Doors: the platform side (2 on route 1, the leaves at x >= 0) opens, the other stays.
    DoorsOpen& doors = *r->doors;
    ASSERT_TRUE(world->stepUntil([&] { return doors.doorState == 1; }, 120));
    for (size_t i = 0; i < doors.door.size(); ++i) {
        const Vector3 p = doors.door[i]->transform.localPosition();
        if (doors.doorLR[i] == 2)
            EXPECT_GT(std::abs(p.z - doors.origZ[i]), 0.5f) << i;
        else
            EXPECT_EQ(p.z, doors.origZ[i]) << i;
    }
    world->advanceSeconds(11);
    EXPECT_EQ(doors.doorState, 1);
    EXPECT_EQ(r->state, AITrainState::stopped);
    // Fifteen seconds open, then they close; two seconds after that it leaves.
    ASSERT_TRUE(world->stepUntil([&] { return doors.doorState == 0; }, 200));
    world->advanceSeconds(1);
    EXPECT_EQ(r->state, AITrainState::stopped);
    world->advanceSeconds(1.5);
    EXPECT_EQ(r->state, AITrainState::running);
    EXPECT_GT(r->stoppingDistance, stop);
    world->advanceSeconds(2);
    EXPECT_GT(DummyTrainWalker::Speed[r->speedSlot], 0);
}

TEST_F(AITrainDrive, DoorsTravelAsTheModelsDoors) {
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    struct Row {
        int model;
        float slide;
    };
    const Row rows[] = {{2, 0.22f}, {1, 0.89f}, {12, 0.89f}};
    for (const Row& row : rows) {
        AITrainManager& m = manager();
        m.trainIndex = row.model;
        m.trainSetup();
        m.doorInit();
        AITrainRunning* r = m.dtrain->GetComponent<AITrainRunning>();
        ASSERT_NE(r, nullptr);
        world->step();
        r->doors->openDoors();
        ASSERT_TRUE(world->stepUntil([&] { return r->doors->doorState == 1; }, 200)) << row.model;
        world->step(60);
        for (size_t i = 0; i < r->doors->door.size(); ++i) {
            if (r->doors->doorLR[i] != 2) continue;
            EXPECT_NEAR(std::abs(r->doors->door[i]->transform.localPosition().z - r->doors->origZ[i]),
                        row.slide, 1e-4f)
                << "model " << row.model;
        }
    }
}

TEST_F(AITrainDrive, HornAtTheMeetingInAboutHalfOfThemAndAtMostOnce) {
    startQuick(1, 1, 3, 1, 6, true);
    Game::throttleManager->appliedSpeed = 0;
    placeFront(5000);
    world->step(3);
    int horns = 0, meetings = 0;
    const int met0 = AITrainManager::trainsMet();
    for (int i = 0; i < 16; ++i) {
        AITrainRunning* r = onlyTrain();
        ASSERT_NE(r, nullptr) << i;
        AudioSource* horn = r->sound->horn_s[DummySoundManager::hornSlot].get();
        ASSERT_NE(horn, nullptr);
        putTrain(*r, besidePlayer() - 80);
        ASSERT_TRUE(world->stepUntil([&] { return !r->hornFlag; }, 200)) << i;
        ++meetings;
        const bool sounded = horn->isPlaying();
        horns += sounded ? 1 : 0;
        horn->Stop();
        // Still beside the player: no second horn; then it passes.
        world->step(60);
        EXPECT_FALSE(horn->isPlaying()) << i;
        EXPECT_EQ(AITrainManager::trainsMet(), met0 + i + 1) << i;
        // Well behind: it goes and the next one comes.
        putTrain(*r, besidePlayer() + 400);
        world->step(3);
    }
    EXPECT_EQ(meetings, 16);
    EXPECT_GE(horns, 3);
    EXPECT_LE(horns, 13);
}

} // namespace
