/*
 * Assembles trains from template models and checks which cars they get, where each car stands on
 * the spline, how long the train is and which doors it owns. The fixture loads a scene with two
 * test splines, a ResourcesManager and a TrainManager; build() then puts a template and the menu's
 * choices in place and calls Initialize. Expected distances are worked out from the front car
 * backwards, since each car is placed behind the one before it.
 */
#include "game/drive/TrainManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/spline/Spline.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/content/ResourcesManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/frontend/MenuScript.h"
#include "game/route/DoorsOpen.h"
#include "tests/game/DriveTestScene.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velmora;
using namespace velmora::game;

namespace {

// Game and MenuScript keep their choices in statics, which outlast a test, so they are reset
// before the scene is built and again while the world still exists.
class TrainAssemblyTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
    Ref<TrainManager> trains;
    Ref<ResourcesManager> resources;
    GameObject* splines = nullptr;

    void SetUp() override {
        gametest::resetGameStatics();
        // The lambda runs inside loadScene, so splines, resources and trains are null until that
        // call returns. That is why Game::resourceManager is set only after it.
        SceneManager::registerBuilder("Assembly", [this](Scene&) {
            splines = gametest::buildTestSplines(1);
            GameObject* s = GameObject::Create("ScriptObject");
            resources = s->AddComponent<ResourcesManager>();
            trains = s->AddComponent<TrainManager>();
        });
        world.loadScene("Assembly");
        Game::resourceManager = resources;
    }
    void TearDown() override { gametest::resetGameStatics(); }

    // Builds model `m` with `cars` middle cars at `station` of route 1, direction `dir`.
    TrainManager& build(int m, int cars, int station, int dir = 0) {
        // Another copy of the model elsewhere in the scene: its leaves are not this train's.
        resources->trains[m] = gametest::buildTestTrain(m);
        // These values must all be in place before Initialize, which reads them while it builds.
        MenuScript::gameType = 2;
        MenuScript::carCount = cars;
        Game::route = 1;
        Game::startingStation = station;
        auto* sg = splines->GetComponent<SplineGroup>();
        trains->route[0] = sg->get(0);
        trains->route[1] = sg->get(1);
        trains->train = m;
        trains->spline = dir;
        trains->Initialize();
        return *trains;
    }

    // A missing car or one without a follower gives -1, which no expected distance comes near, so
    // the check fails instead of following a null pointer.
    static float distanceOf(GameObject* car) {
        auto* w = car ? car->GetComponent<SplineWalker>() : nullptr;
        return w ? w->InitialDistance : -1;
    }
    // Searches under the assembled train only, so the loose template with its own cars is not
    // taken for part of it.
    GameObject* named(const char* n) const {
        Transform* t = trains->trainObject->transform.Find(n);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(TrainAssemblyTest, FourCarModelWithTwoMiddleCars) {
    TrainManager& t = build(4, 2, 1);
    EXPECT_EQ(t.trainObject->name, "User Train");
    EXPECT_NEAR(t.trainlength, 2 * 6.43f + 2 * 19.74f + 2 * 0.1f, 1e-4); // 52.54
    ASSERT_NE(named("FirstCarMain"), nullptr);
    ASSERT_NE(named("MidCar1"), nullptr); // the copy
    ASSERT_NE(named("MidCar2"), nullptr); // the template itself
    EXPECT_EQ(named("MidCar"), nullptr);
    EXPECT_EQ(named("LastCarMain"), nullptr);
    EXPECT_NE(named("MidCar2")->transform.Find("CamPos3Main"), nullptr);
    // At station 1 the first car stands 3 beyond the train's length, at 55.54. The next centre
    // lies 6.43 for the first car, half of 19.74 and a gap of 0.1 further back, at 39.14.
    EXPECT_NEAR(distanceOf(named("FirstCarMain")), 3 + 52.54f, 1e-3);
    EXPECT_NEAR(distanceOf(named("MidCar1")), 55.54f - 6.43f - 9.87f - 0.1f, 1e-3);
    EXPECT_NEAR(distanceOf(named("MidCar2")), 39.14f - 19.74f - 0.2f, 1e-3);
}

TEST_F(TrainAssemblyTest, ModelOneWithThreeMiddleCarsAtTheBufferStop) {
    TrainManager& t = build(1, 3, 1);
    EXPECT_NEAR(t.trainlength, 125.375f, 1e-3);
    EXPECT_NEAR(t.engineSplineWalker->mDistance, 128.375f, 1e-3);
    // The first arrangement value of model 1 is 8.8, and 128.375 + 8.8 = 137.175.
    EXPECT_NEAR(TrainManager::trainArrangement[1][0] + t.engineSplineWalker->mDistance, 137.175f, 1e-3);
    struct Car {
        const char* name;
        float distance;
    };
    // Middle cars are 17.935 apart plus a gap that grows by 0.1: 93.0075 - 74.8725 = 18.135, then
    // 74.8725 - 56.6375 = 18.235.
    const Car cars[] = {
        {"SecondCarMain", 110.875f}, {"MidCar1", 93.0075f},           {"MidCar2", 74.8725f},
        {"MidCar3", 56.6375f},       {"SecondLastCarMain", 38.9375f}, {"LastCarMain", 21.07f},
    };
    for (const Car& c : cars)
        EXPECT_NEAR(distanceOf(named(c.name)), c.distance, 1e-3) << c.name;
    EXPECT_NE(named("LastCarMain")->transform.Find("CamPos3Main"), nullptr);
}

TEST_F(TrainAssemblyTest, AtALaterStationTheFirstCarStandsOnItsMark) {
    TrainManager& t = build(1, 3, 3);
    EXPECT_FLOAT_EQ(t.engineSplineWalker->mDistance, 4951);
    // Builds on the same TrainManager, so the reference t now sees this second train as well.
    build(1, 3, 3, 1);
    EXPECT_FLOAT_EQ(trains->engineSplineWalker->mDistance, 5901); // station 3 of direction 1
}

// The count comes from the menu or the command line: kept to the six slots, and said so.
TEST_F(TrainAssemblyTest, AMiddleCarCountOutsideTheSlotsIsKeptToThemAndLogged) {
    struct Case {
        int asked, built;
        bool logged;
    };
    // Asking for 0 gives 1 car and asking for 7 gives 6, both with a log line; the limits 1 and 6
    // themselves pass silently. The capture encloses a single build, so a line can be tied to its
    // case.
    for (const Case& c : {Case{0, 1, true}, Case{1, 1, false}, Case{6, 6, false}, Case{7, 6, true}}) {
        SCOPED_TRACE(testing::Message() << c.asked << " middle cars");
        Log::startCapture();
        EXPECT_EQ(build(2, c.asked, 2).compartments, c.built);
        EXPECT_EQ(Log::contains("middle cars asked for"), c.logged);
        Log::stopCapture();
    }
}

TEST_F(TrainAssemblyTest, ModelSevenHasALastCarButNoSecondCars) {
    build(7, 2, 2);
    EXPECT_EQ(named("SecondCarMain"), nullptr);
    EXPECT_EQ(named("SecondLastCarMain"), nullptr);
    // Here the 0.2 is added back: the last car stands 9.8 + 6.85 - 0.2 = 16.45 behind the second
    // middle car, where 6.85 is half of 13.7.
    EXPECT_NEAR(distanceOf(named("LastCarMain")), distanceOf(named("MidCar2")) - 9.8f - 6.85f + 0.2f, 1e-3);
    EXPECT_NEAR(trains->trainlength, 4 * 9.8f + 2 * 13.7f + 2 * 0.2f, 1e-3);
}

TEST_F(TrainAssemblyTest, EachFurtherMiddleCarLeavesAWiderGap) {
    build(5, 4, 2);
    // For k = 2, 3 and 4 the spacing is 19.94, 20.04 and 20.14.
    for (int k = 2; k <= 4; ++k) {
        std::string prev = "MidCar" + std::to_string(k - 1), cur = "MidCar" + std::to_string(k);
        EXPECT_NEAR(distanceOf(named(prev.c_str())) - distanceOf(named(cur.c_str())), 19.74f + 0.1f * k, 1e-3)
            << cur;
    }
}

// Every model: the family's cars, the length rule and the doors that are this train's own.
TEST_F(TrainAssemblyTest, EveryModelAssemblesItsFamily) {
    struct Family {
        int model;
        bool second, last;
        float length; // with 3 middle cars
    };
    const float n = 3;
    std::vector<Family> families;
    for (int m = 1; m <= 12; ++m) {
        const float* a = TrainManager::trainArrangement[m];
        // Models 4 to 6 have neither second cars nor a last car, model 7 has only the last car,
        // and the others have both. The first arrangement value counts four times in the length
        // when there is a last car and twice when there is none.
        const bool second = m != 4 && m != 5 && m != 6 && m != 7;
        const bool last = second || m == 7;
        const float length =
            second ? 4 * a[0] + (n + 2) * (a[1] + a[2]) : (m == 7 ? 4 * a[0] : 2 * a[0]) + n * (a[1] + a[2]);
        families.push_back({m, second, last, length});
    }
    for (const Family& f : families) {
        SCOPED_TRACE(testing::Message() << "model " << f.model);
        // The previous train is removed and a frame run before the next build, because the
        // scene-wide search for CamPos3Main below could otherwise find the old one.
        if (trains->trainObject) Destroy(trains->trainObject.get());
        world.step();
        TrainManager& t = build(f.model, 3, 2);
        EXPECT_EQ(TrainManager::ifTrainHasSecondCar(f.model), f.second);
        EXPECT_EQ(TrainManager::isTrainSymmetric(f.model), f.last);
        EXPECT_EQ(named("SecondCarMain") != nullptr, f.second);
        EXPECT_EQ(named("LastCarMain") != nullptr, f.last);
        EXPECT_NEAR(t.trainlength, f.length, 1e-3);
        // Gives 7 cars and 28 doors for the full family, 5 and 20 for model 7, 4 and 16 for models
        // 4 to 6.
        const int cars = 1 + 3 + (f.second ? 2 : 0) + (f.last ? 1 : 0);
        EXPECT_EQ(t.totalDoors, 4 * cars); // the loose template's leaves fail the parent test
        ASSERT_TRUE(t.doorsOpen);
        EXPECT_EQ(t.doorsOpen->door.size(), static_cast<size_t>(4 * cars));
        for (const auto& d : t.doorsOpen->door)
            EXPECT_EQ(d->tag, "MainTrainDoor");
        EXPECT_TRUE(t.trainDoor.empty());
        EXPECT_TRUE(t.doorOpenInited);
        EXPECT_NE(GameObject::Find("CamPos3Main"), nullptr);
    }
}

TEST_F(TrainAssemblyTest, AMissingTemplateEndsTheBuild) {
    MenuScript::gameType = 2;
    MenuScript::carCount = 3;
    trains->train = 5;
    // Initialize is called directly because build() would supply the template whose absence is
    // tested.
    EXPECT_THROW(trains->Initialize(), std::runtime_error);
    GameObject* broken = gametest::buildTestTrain(1);
    // Model 1 belongs to the family with second cars, so it cannot be assembled without this
    // child. The frame after Destroy lets the removal take effect before the template is used.
    Destroy(broken->transform.Find("SecondCar")->gameObject());
    world.step();
    resources->trains[1] = broken;
    trains->train = 1;
    EXPECT_THROW(trains->Initialize(), std::runtime_error);
}

TEST_F(TrainAssemblyTest, CarsStandOnTheSplineOnceTheirFollowersStart) {
    build(2, 1, 1);
    // InitialDistance is only a starting value; the cars are moved onto the spline when their
    // followers run, so positions can be compared only after these frames.
    world.step(2);
    const float d = trains->engineSplineWalker->mDistance;
    EXPECT_NEAR(trains->FirstCar->transform.position().z, d, 1e-2); // direction 0 runs up +z
    EXPECT_EQ(SplineWalker::mDir[2], 1);
    EXPECT_EQ(SplineWalker::Speed[2], 0);
}

} // namespace
