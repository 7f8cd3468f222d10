/*
 * Checks how a station's crowd is set up, boards and is culled, on a platform and train built by
 * hand instead of a loaded scene. The fixture's platform() and train() make the objects; a test
 * then sets Game's route, spline and stCamCount, steps the world and reads the script's state and
 * figures. Boarding is driven through the static CompletionManager::loadPeople, and doors are
 * found through the static HumanMovement::possibleTargets, so both carry over between platforms
 * within one test. A platform needs two steps before its figures have their HumanMovement, so
 * tests that look at figures step first.
 */
#include "game/route/StationScript.h"

#include "authoring/people/FigureBuilder.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/drive/DriveResult.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/route/HumanMovement.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/services/PluginManager.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace velmora;
using namespace velmora::game;

namespace {

// A platform of the scene's layout, built by hand: twenty standing points 2 m apart along x at
// z = 10, seats behind them, two paths along z = 20 and z = 25, nine figures.
class CrowdTest : public ::testing::Test {
  protected:
    HeadlessWorld world{1.0 / 30.0};
    TrainManager* trains = nullptr;
    SignalManager* signals = nullptr;
    GameObject* car = nullptr;

    // The statics are reset before as well as after the test, so a test does not depend on what
    // ran before it. stCamCount starts at 1, which does not match the default platform 2; tests
    // that board on route 1 set it to 2 themselves.
    void SetUp() override {
        gametest::resetGameStatics();
        GameObject* s = GameObject::Create("ScriptObject");
        trains = s->AddComponent<TrainManager>();
        signals = s->AddComponent<SignalManager>();
        Game::trainManager = trains;
        Game::signalManager = signals;
        Game::route = 1;
        Game::spline = 0;
        Game::stCamCount = 1;
    }
    void TearDown() override { gametest::resetGameStatics(); }

    // Builds the hierarchy first and fills the script's fields right after AddComponent, before
    // the world is stepped, because the station's set-up runs in the first step and reads them.
    // Figures, points and paths are found through the four parents handed over here.
    StationScript* platform(int station = 2, int spline = 0, int paths = 2) {
        GameObject* p = GameObject::Create("Platform");
        auto child = [&](const std::string& name, GameObject* parent, Vector3 at) {
            GameObject* g = GameObject::Create(name, parent);
            g->transform.setPosition(at);
            return g;
        };
        GameObject* idle = child("IdlePoints", p, {20, 0, 10});
        GameObject* sit = child("SitPoints", p, {20, 0, 14});
        for (int i = 0; i < 20; ++i) {
            child("cp" + std::to_string(i), idle, {2.0f * float(i), 0, 10});
            child("Sit" + std::to_string(i), sit, {2.0f * float(i), 0, 14});
        }
        // Slot 0 stays empty so that the index is the path number: walkingParent[1] is Walk1 at z
        // = 15 + 5 * 1 = 20, and walkingParent[2] is Walk2 at z = 25.
        std::vector<Ref<GameObject>> walks(1);
        for (int k = 1; k <= paths; ++k) {
            GameObject* w = child("Walk" + std::to_string(k), p, {0, 0, 0});
            // Waypoints are named by their number alone, "0" to "3", and lie at x = 0, 10, 20 and
            // 30.
            for (int c = 0; c < 4; ++c)
                child(std::to_string(c), w, {10.0f * float(c), 0, 15.0f + 5.0f * float(k)});
            walks.push_back(w);
        }
        GameObject* people = child("People", p, {20, 0, 12});
        for (int i = 0; i < 9; ++i)
            authoring::FigureBuilder::build("AI" + std::to_string(i), people, i);
        auto* script = p->AddComponent<StationScript>();
        script->peopleParent = people;
        script->idleParent = idle;
        script->sittingParent = sit;
        script->walkingParent = walks;
        script->station = station;
        script->spline = spline;
        return script;
    }

    // The player's train: its first car at `at`, door leaves at `doors`.
    void train(Vector3 at, const std::vector<Vector3>& doors) {
        // Call this before boarding starts. The old targets are cleared because the list is static
        // and would still hold the doors of a train built earlier in the same test; afterwards
        // possibleTargets[i] is the door at doors[i], which the nearest-door test relies on. An
        // empty list gives a train without doors.
        car = GameObject::Create("FirstCarMain");
        car->transform.setPosition(at);
        trains->FirstCar = car;
        HumanMovement::possibleTargets.clear();
        for (size_t i = 0; i < doors.size(); ++i) {
            GameObject* d = GameObject::Create("Door " + std::to_string(i), car);
            d->transform.setPosition(doors[i]);
            HumanMovement::possibleTargets.emplace_back(d);
        }
        trains->totalDoors = static_cast<int>(doors.size());
    }

    // Null stands for an empty slot as well as for a figure that has no HumanMovement, which is
    // how the tests recognise figures the station has not put to use.
    static HumanMovement* movement(StationScript* s, int i) {
        return s->people[size_t(i)] ? s->people[size_t(i)]->GetComponent<HumanMovement>() : nullptr;
    }
    // Asks for activity in the hierarchy, so switching off peopleParent brings the count to 0
    // whatever the figures' own flags say.
    static int activeFigures(StationScript* s) {
        int n = 0;
        for (const auto& p : s->people)
            n += p && p->activeInHierarchy();
        return n;
    }
};

} // namespace

// Draws come from 1 to length - 1, so a length of 20 offers 19 numbers: the row asking for 19 must
// use them all, and the row asking for 5 out of a length of 5 gets 1 to 4 and one -10. The result
// has ranLen entries even then.
TEST(AssignRandomPos, DrawsDifferentNumbersAndNeverTheFirst) {
    struct Row {
        int ranLen, length, set;
    };
    // The last row asks for more numbers than there are: the rest stay -10.
    for (Row r : {Row{4, 20, 4}, Row{19, 20, 19}, Row{0, 20, 0}, Row{5, 5, 4}}) {
        SCOPED_TRACE(std::to_string(r.ranLen) + " of " + std::to_string(r.length));
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            Random::InitState(seed);
            std::vector<int> got = StationScript::assignRandomPos(r.ranLen, r.length);
            ASSERT_EQ(got.size(), size_t(r.ranLen));
            // A number drawn twice would collapse in the set and leave it smaller than the
            // expected count.
            std::set<int> drawn;
            for (int v : got)
                if (v != -10) {
                    EXPECT_GE(v, 1);
                    EXPECT_LT(v, r.length);
                    drawn.insert(v);
                }
            EXPECT_EQ(drawn.size(), size_t(r.set));
        }
    }
}

// Type 1 strolls along a path and type 3 stands at its point; type 2 must not come up here. The
// outcome is random, so 25 seeds are tried and the numbers of strollers seen are collected across
// them, to show that both one and two occur.
TEST_F(CrowdTest, FourFiguresOnFourStandingPointsOneOrTwoStrollNoneSits) {
    std::set<int> walkers;
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before the platform is built, so that the draws made in its set-up repeat from
        // run to run.
        Random::InitState(seed);
        StationScript* s = platform();
        world.step(2); // the station's set-up, then the figures'
        EXPECT_EQ(activeFigures(s), 4);
        std::set<int> points(s->randomPosition.begin(), s->randomPosition.end());
        EXPECT_EQ(points.size(), 4u);
        EXPECT_EQ(points.count(0), 0u);
        int walking = 0;
        std::set<GameObject*> paths;
        for (int i = 0; i < 4; ++i) {
            HumanMovement* h = movement(s, i);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->type, s->type[size_t(i)]);
            EXPECT_NE(h->type, 2);
            // randomPosition holds an index into idlePos for each figure, and strollers are given
            // a standing point too.
            EXPECT_EQ(h->point.get(), s->idlePos[size_t(s->randomPosition[size_t(i)])].get());
            if (h->type == 1) {
                ++walking;
                paths.insert(h->path.get());
            } else {
                EXPECT_EQ(h->type, 3);
                EXPECT_LT(
                    glm::distance(s->people[size_t(i)]->transform.position(), h->point->transform.position()),
                    1e-4f);
            }
        }
        EXPECT_GE(walking, 1);
        EXPECT_LE(walking, 2);
        // The first stroller chosen takes path 1, the second path 2; path 0 is never walked.
        std::set<GameObject*> expected{s->walkingParent[1].get()};
        if (walking == 2) expected.insert(s->walkingParent[2].get());
        EXPECT_EQ(paths, expected);
        walkers.insert(walking);
        // Nine figures exist but four are used; the other five must not have been given a
        // movement.
        for (int i = 4; i < 9; ++i)
            EXPECT_EQ(movement(s, i), nullptr);
        // The old platform goes, and a step passes, before the next seed builds its own.
        Destroy(s->gameObject());
        world.step();
    }
    EXPECT_EQ(walkers, (std::set<int>{1, 2})); // both counts come up
}

TEST_F(CrowdTest, ATrainPassingWithoutOpeningItsDoorsLeavesTheCrowd) {
    StationScript* s = platform(2);
    train({20, 0, 3}, {{10, 0, 3}});
    world.step(2);
    Game::stCamCount = 1;
    // One hundred steps of 20, from 1000 to 2980, carry the train past the platform. loadPeople is
    // not set by the test, so the crowd has no reason to leave state 1.
    for (float pos = 1000; pos < 3000; pos += 20) {
        signals->trainPos = pos;
        // From here on the number matches platform 2, while the train is already more than 300
        // past its mark; this alone must not start boarding.
        if (pos > Game::stationPos[1][0][2] + 300) Game::stCamCount = 2; // the next target's stop
        world.step();
    }
    EXPECT_EQ(s->state, 1);
    EXPECT_EQ(activeFigures(s), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(movement(s, i)->isloaded);
}

// On route 3 the reverse drive mirrors the number as 7 minus stCamCount: 5 gives platform 2 and 1
// gives platform 6. On the other routes both number and spline must match, so on route 2 stop 2
// does not become platform 5, and stop 5 does not match when the drive is on the other spline. No
// step is needed, as isCurrentStation is asked directly after the fields change.
TEST_F(CrowdTest, WhichPlatformTheTrainStandsAt) {
    struct Row {
        int route, station, spline, driveSpline, stCamCount;
        bool current;
    };
    // Route 3: one platform, numbered forwards, for both directions.
    const Row rows[] = {
        {3, 2, 0, 0, 2, true},  {3, 2, 0, 1, 5, true},  {3, 2, 0, 1, 2, false}, {3, 2, 0, 0, 5, false},
        {3, 6, 0, 1, 1, true},  {1, 2, 0, 0, 2, true},  {1, 2, 0, 1, 2, false}, {1, 2, 1, 1, 2, true},
        {2, 5, 1, 1, 2, false}, {2, 5, 1, 0, 5, false},
    };
    StationScript* s = platform();
    for (const Row& r : rows) {
        Game::route = r.route;
        Game::spline = r.driveSpline;
        Game::stCamCount = r.stCamCount;
        s->station = r.station;
        s->spline = r.spline;
        EXPECT_EQ(s->isCurrentStation(), r.current)
            << "route " << r.route << " platform " << r.station << "/" << r.spline << ", drive "
            << r.driveSpline << " at " << r.stCamCount;
    }
}

// Route 3 reverse, stopped at station 5: the platform of forward station 2 boards.
TEST_F(CrowdTest, OnRouteThreeTheReverseStopBoardsThePlatformOfSevenMinusIt) {
    Game::route = 3;
    Game::spline = 1;
    Game::stCamCount = 5;
    // Both platforms stand in the same place, so the distance to the train cannot decide between
    // them. The second carries the number 5 that stCamCount holds, and would board if the number
    // were not mirrored.
    StationScript* s = platform(2, 0);
    StationScript* other = platform(5, 0);
    train({20, 0, 3}, {{10, 0, 3}});
    world.step(2);
    CompletionManager::loadPeople = true;
    world.step(2);
    EXPECT_EQ(s->state, 3);
    EXPECT_EQ(other->state, 1);
}

TEST_F(CrowdTest, AfterBoardingThePlatformStaysEmptyWhileTheTrainStands) {
    Game::stCamCount = 2;
    StationScript* s = platform(2);
    train({20, 0, 3}, {{0, 0, 4}, {20, 0, 4}, {40, 0, 4}});
    signals->trainPos = Game::stationPos[1][0][2] - 3;
    world.step(2);
    CompletionManager::loadPeople = true;
    world.advanceSeconds(4);
    // The end of loading is what empties the platform: the state goes to 2, the parent is switched
    // off and the figures lose their movement. The second opening below must not bring a new crowd
    // back.
    CompletionManager::loadPeople = false;
    world.advanceSeconds(0.5);
    EXPECT_EQ(s->state, 2);
    EXPECT_FALSE(s->peopleParent->activeSelf());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(movement(s, i), nullptr);
    // Still standing, 10 m past the mark; the doors open once more.
    signals->trainPos = Game::stationPos[1][0][2] + 10;
    world.advanceSeconds(1);
    CompletionManager::loadPeople = true;
    world.advanceSeconds(3);
    CompletionManager::loadPeople = false;
    world.advanceSeconds(1);
    EXPECT_FALSE(s->peopleParent->activeSelf());
    EXPECT_EQ(activeFigures(s), 0);
    EXPECT_EQ(PluginManager::exceptionCount, 0) << PluginManager::firstException;
}

// Three doors: the nearest of each waiting figure is the one it walks to, whatever its place in
// the train's list; each figure that reaches its door boards and counts at the last stop.
TEST_F(CrowdTest, BoardingGoesToTheNearestDoorAndCountsTheBoarded) {
    Game::stCamCount = 2;
    // Puts a stop in the list before anyone boards, so that stops.back() exists and takes the
    // count. It is not renewed between seeds, hence 4 + 4 = 8 at the end.
    DriveResult::recordStop({});
    for (uint32_t seed : {3u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::InitState(seed);
        StationScript* s = platform(2);
        // Standing points lie at x = 2 to 38. Up to x = 18 the door at 8 is nearest, from 20 on
        // the door at 30; at 18 the distances along x are 10 and 12. The door at 60, first in the
        // list, is never the right choice, so taking the first one fails.
        const std::vector<Vector3> doors = {{60, 0, 4}, {8, 0, 4}, {30, 0, 4}};
        train({20, 0, 3}, doors);
        world.step(3);
        // Worked out before loading starts, while the figures are still where the set-up put them.
        std::vector<int> expected(4, -1);
        for (int i = 0; i < 4; ++i) {
            Vector3 at = s->people[size_t(i)]->transform.position();
            float best = 1e9f;
            for (size_t d = 0; d < doors.size(); ++d)
                if (glm::distance(at, doors[d]) < best)
                    best = glm::distance(at, doors[d]), expected[size_t(i)] = int(d);
        }
        const int before = DriveResult::boarded;
        CompletionManager::loadPeople = true;
        // At 1/30 s a step this allows 40 s for the walk. A figure that boards is switched off, so
        // the wait ends when the last one is in.
        ASSERT_TRUE(world.stepUntil([&] { return activeFigures(s) == 0; }, 30 * 40));
        for (int i = 0; i < 4; ++i) {
            HumanMovement* h = movement(s, i);
            ASSERT_NE(h, nullptr);
            ASSERT_TRUE(h->target);
            // A boarded figure keeps the position it had when it was switched off. Height is left
            // out, since only x and z tell whether it reached the door.
            Vector3 last = s->people[size_t(i)]->transform.position();
            Vector3 door = h->target->transform.position();
            EXPECT_LE(glm::distance(Vector2(last.x, last.z), Vector2(door.x, door.z)), 1.0f);
            // A stroller chooses from where its last stroll left it.
            if (h->type == 3) {
                EXPECT_EQ(h->target.get(), HumanMovement::possibleTargets[size_t(expected[size_t(i)])].get())
                    << "figure " << i;
            }
        }
        EXPECT_EQ(DriveResult::boarded - before, 4);
        // Loading is ended before the next seed, whose crowd would otherwise start boarding before
        // its expected doors are worked out.
        CompletionManager::loadPeople = false;
        world.advanceSeconds(0.5);
        Destroy(s->gameObject());
        Destroy(car);
        world.step();
    }
    EXPECT_EQ(DriveResult::stops.back().boarded, 8);
}

TEST_F(CrowdTest, WithATrainWithoutDoorsTheFiguresWait) {
    Game::stCamCount = 2;
    StationScript* s = platform(2);
    train({20, 0, 3}, {});
    // One second, so that strollers are under way when boarding starts.
    world.step(30);
    // From the frame boarding starts on, nobody moves: strollers stop where they are.
    CompletionManager::loadPeople = true;
    world.step();
    std::vector<Vector3> before;
    for (int i = 0; i < 4; ++i)
        before.push_back(s->people[size_t(i)]->transform.position());
    world.advanceSeconds(5);
    EXPECT_EQ(s->state, 3);
    EXPECT_EQ(activeFigures(s), 4);
    for (int i = 0; i < 4; ++i) {
        // The figures are told to board, but with no target to walk to they keep their place and
        // are not counted.
        EXPECT_TRUE(movement(s, i)->isloaded);
        EXPECT_LT(glm::distance(s->people[size_t(i)]->transform.position(), before[size_t(i)]), 1e-4f) << i;
    }
    EXPECT_EQ(DriveResult::boarded, 0);
    EXPECT_EQ(PluginManager::exceptionCount, 0) << PluginManager::firstException;
}

// Every 5 s: figures animate below 300 m of the first car and stand still from 300 m on; not
// while boarding.
TEST_F(CrowdTest, FiguresAreCulledFrom300Metres) {
    struct Row {
        float distance;
        bool animated;
    };
    for (Row r : {Row{299.5f, true}, Row{300.0f, false}, Row{1200.0f, false}, Row{10.0f, true}}) {
        SCOPED_TRACE(r.distance);
        StationScript* s = platform(2);
        // The distance is laid out from peopleParent at z = 12. The rows 299.5 and 300 depend on
        // that origin: a figure at z = 10 would already be 301.5 away in the first of them.
        train(s->peopleParent->transform.position() + Vector3(0, 0, r.distance), {});
        world.step(2);
        // Set to the opposite of what is expected, so the check passes only if the station itself
        // writes the flag.
        for (const auto& p : s->people)
            p->GetComponent<Animation>()->setEnabled(!r.animated);
        // A little longer than the interval, so that a culling pass falls within the wait.
        world.advanceSeconds(StationScript::cullInterval + 0.1);
        for (const auto& p : s->people)
            EXPECT_EQ(p->GetComponent<Animation>()->enabled(), r.animated) << p->name;
        // While boarding the station leaves them as they are.
        s->waitfortrigger = true;
        for (const auto& p : s->people)
            p->GetComponent<Animation>()->setEnabled(!r.animated);
        world.advanceSeconds(StationScript::cullInterval + 0.1);
        for (const auto& p : s->people)
            EXPECT_EQ(p->GetComponent<Animation>()->enabled(), !r.animated) << p->name;
        Destroy(s->gameObject());
        Destroy(car);
        world.step();
    }
}
