/*
 * Walks a figure through a headless world at 30 steps a second and checks how it chooses
 * checkpoints, paces between them, halts while its animation is disabled and leaves the path for a
 * train door. The fixture's stroller() builds the scene and ends with one world step, so the tests
 * can read the chosen checkpoint as soon as it returns. Game statics are reset before and after
 * each test, because the doors and the train manager are handed over through static members.
 */
#include "game/route/HumanMovement.h"

#include "authoring/people/FigureBuilder.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/services/PluginManager.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

// A stroller on a path of four checkpoints 10 m apart along x.
class StrollTest : public ::testing::Test {
  protected:
    HeadlessWorld world{1.0 / 30.0};
    GameObject* path = nullptr;
    GameObject* figure = nullptr;
    HumanMovement* h = nullptr;

    void SetUp() override {
        gametest::resetGameStatics();
        // A fixed seed makes the random draws of a run repeat.
        Random::InitState(7);
    }
    void TearDown() override { gametest::resetGameStatics(); }

    // Overwrites path, figure and h, so a test that builds a second scene destroys the first and
    // steps the world before calling again.
    void stroller(float startX, int checkpoints = 4) {
        path = GameObject::Create("Walk1");
        for (int c = 0; c < checkpoints; ++c) {
            GameObject* g = GameObject::Create(std::to_string(c), path);
            g->transform.setPosition({10.0f * float(c), 0, 0});
        }
        figure = authoring::FigureBuilder::build("AI0", nullptr, 2);
        // The 2 m offset in z is the same towards every checkpoint, so x alone decides which is
        // nearest.
        figure->transform.setPosition({startX, 0, 2});
        h = figure->AddComponent<HumanMovement>();
        h->type = 1;
        h->path = path;
        world.step();
    }
    Animation* anim() const { return figure->GetComponent<Animation>(); }
};

} // namespace

TEST_F(StrollTest, TheFirstCheckpointIsTheNearestTheLowestOnATie) {
    struct Row {
        float x;
        int first;
    };
    // From 17 checkpoint 2 is 3 m off along x and checkpoint 1 is 7 m; 15 lies 5 m from both, so
    // the lower wins; -5 and 31 lie beyond the ends.
    for (Row r : {Row{17, 2}, Row{15, 1}, Row{-5, 0}, Row{31, 3}}) {
        stroller(r.x);
        EXPECT_EQ(h->nextcp, r.first) << "from x " << r.x;
        EXPECT_EQ(h->totalcp, 4);
        Destroy(figure);
        Destroy(path);
        world.step();
    }
}

TEST_F(StrollTest, TheStrollerPingPongsAlongThePathAtWalkingPace) {
    stroller(17);
    std::vector<int> visited{h->nextcp};
    Vector3 last = figure->transform.position();
    float fastest = 0;
    // The nine entries need about 73 m, some 37 s at 2 m/s; the cap of 120 s only ends a run that
    // got stuck.
    for (int frame = 0; frame < 30 * 120 && visited.size() < 9; ++frame) {
        world.step();
        fastest = std::max(fastest, glm::distance(last, figure->transform.position()) * 30);
        last = figure->transform.position();
        if (h->nextcp != visited.back()) visited.push_back(h->nextcp);
    }
    EXPECT_EQ(visited, (std::vector<int>{2, 3, 2, 1, 0, 1, 2, 3, 2}));
    EXPECT_NEAR(fastest, 2.0f, 0.05f);
    EXPECT_TRUE(anim()->IsPlaying("walk"));
}

TEST_F(StrollTest, ACulledStrollerStandsStillAndResumes) {
    stroller(-5);
    world.advanceSeconds(2);
    anim()->setEnabled(false);
    // One step lets the figure notice the disabled animation before its position is recorded.
    world.step();
    const Vector3 held = figure->transform.position();
    world.advanceSeconds(10);
    EXPECT_EQ(figure->transform.position(), held);
    anim()->setEnabled(true);
    world.advanceSeconds(1.5); // at most 0.5 s of it waiting to take the first step
    // One second of walking at 2 m/s gives about 2 m, clear of the 1.5 m bound.
    EXPECT_GT(glm::distance(figure->transform.position(), held), 1.5f);
}

// A path without checkpoints, or with one, leaves the figure standing; the frame goes on.
TEST_F(StrollTest, APathTooShortToStrollLeavesTheFigureStanding) {
    for (int n : {0, 1}) {
        SCOPED_TRACE(std::to_string(n) + " checkpoints");
        stroller(4, n);
        // The single checkpoint is about 4.5 m away, so 8 s leaves ample time to arrive.
        world.advanceSeconds(8);
        Vector3 at = figure->transform.position();
        if (n == 1) {
            EXPECT_LT(glm::distance(at, Vector3(0, 0, 0)), 1.0f); // it walked to the one
        }
        world.advanceSeconds(2);
        EXPECT_EQ(figure->transform.position(), at);
        EXPECT_EQ(PluginManager::exceptionCount, 0) << PluginManager::firstException;
        Destroy(figure);
        Destroy(path);
        world.step();
    }
}

// Boarding while strolling: the stroll ends and the figure heads for the nearest door.
TEST_F(StrollTest, AStrollerThatIsCalledHeadsForTheNearestDoor) {
    GameObject* s = GameObject::Create("ScriptObject");
    auto* trains = s->AddComponent<TrainManager>();
    Game::trainManager = trains;
    GameObject* far = GameObject::Create("Door 0");
    far->transform.setPosition({-40, 0, 6});
    GameObject* near = GameObject::Create("Door 1");
    near->transform.setPosition({30, 0, 6});
    // The far door comes first, so taking the first entry would fail the test.
    HumanMovement::possibleTargets = {far, near};
    trains->totalDoors = 2;
    stroller(12);
    world.advanceSeconds(1);
    h->isloaded = true;
    ASSERT_TRUE(world.stepUntil([&] { return !figure->activeSelf(); }, 30 * 30));
    EXPECT_EQ(h->target.get(), near);
}
