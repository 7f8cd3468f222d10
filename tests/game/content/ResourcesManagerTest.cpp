#include "game/content/ResourcesManager.h"

#include "authoring/trains/TrainFactory.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/HeadlessWorld.h"
#include "tests/game/DriveTestScene.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;
using namespace velmora::game;

namespace {

bool hasDoorLeaf(const GameObject& g) {
    if (g.tag == "trainDoor") return true;
    for (auto& c : g.children())
        if (hasDoorLeaf(*c)) return true;
    return false;
}

class TrainTableTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
    Ref<ResourcesManager> resources;

    void SetUp() override {
        gametest::resetGameStatics();
        Resources::resetStatics();
        SceneManager::registerBuilder("Table", [this](Scene&) {
            GameObject::Create("FetchedTrains");
            GameObject::Create("FetchedEnvironment");
            resources = GameObject::Create("ScriptObject")->AddComponent<ResourcesManager>();
        });
        world.loadScene("Table");
    }
    void TearDown() override {
        Resources::resetStatics();
        gametest::resetGameStatics();
    }

    void fill() {
        resources->Initialize();
        ASSERT_TRUE(world.stepUntil([&] { return resources->trainsFetched; }, 30));
    }
};

} // namespace

// No bundle is stored on the device: every slot 1-12 still holds a drivable copy of its train,
// parked out of sight under "FetchedTrains".
TEST_F(TrainTableTest, WithoutStoredBundlesEveryTrainComesBuiltIn) {
    authoring::registerBuiltInTrains();
    Log::startCapture();
    fill();
    Log::stopCapture();
    EXPECT_FALSE(resources->trains[0]);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("train " + std::to_string(n));
        GameObject* t = resources->trains[n].get();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name, "Train" + std::to_string(n) + "(Clone)");
        EXPECT_EQ(t->parent(), resources->fetchedTrains.get());
        // The game copy, not the showroom one: its door leaves are tagged for the door set-up.
        EXPECT_TRUE(hasDoorLeaf(*t));
    }
    EXPECT_EQ(resources->fetchedTrains->transform.position(), Vector3(1000, 1000, 1000));
    EXPECT_TRUE(Log::contains("asset entry 2 not stored"));
    EXPECT_TRUE(Log::contains("asset entry 3 not stored"));
    EXPECT_FALSE(Log::contains("no built-in trains"));
}

// Trains 1, 2 and 12 fill their slots from their own containers whatever else is there; the
// other slots stay empty when neither a bundle nor its stand-in is there.
TEST_F(TrainTableTest, WithoutTheStandInsOnlyTheTierOneAndAdditionalTrainsAreThere) {
    gametest::registerTestTrains();
    fill();
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(bool(resources->trains[n]), n == 1 || n == 2 || n == 12) << "train " << n;
}
