/*
 * Checks how the game scene is filled from registered templates. The fixture registers one shared
 * template and one for each of routes 1 to 3, and a scene builder that adds a single Instantiator.
 * Each test picks a route through load(), then looks up the copies by name. Some results are
 * expected straight after loading, others once the world has stepped a frame.
 */
#include "game/world/Instantiator.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/frontend/MenuScript.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

// Templates as the authoring registers them: the shared part holds "Canvas HUD" below another
// object, each route's part a marker that tells the routes apart.
class InstantiatorTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
    void SetUp() override {
        GameObject* common = GameObject::Create("Common Essentials template");
        GameObject* holder = GameObject::Create("HUD holder", common);
        GameObject::Create("Canvas HUD", holder);
        Resources::RegisterPrefab("Common Essentials", common);
        for (int route : {1, 2, 3}) {
            GameObject* own = GameObject::Create("route template");
            GameObject::Create("Marker" + std::to_string(route), own);
            Resources::RegisterPrefab("Essentials" + std::to_string(route), own);
        }
        SceneManager::registerBuilder(
            "Game scene", [](Scene&) { GameObject::Create("Instantiator")->AddComponent<Instantiator>(); });
    }
    // The route goes into MenuScript::loadedScene before the scene loads, because the choice of
    // template depends on it: load(2) must bring in "Essentials2" and no other route's part.
    Instantiator* load(int route) {
        MenuScript::loadedScene = route;
        world.loadScene("Game scene");
        return GameObject::Find("Instantiator")->GetComponent<Instantiator>();
    }
};

// No step is taken here, so the copy has to be in the scene by the time loading returns. Marker2
// proves which template was copied, not just that the name is right.
TEST_F(InstantiatorTest, RouteTwoCopiesItsTemplateUnderTheNameWithASpace) {
    load(2);
    GameObject* copy = GameObject::Find("Essentials 2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->transform.Find("Marker2"));
    EXPECT_FALSE(GameObject::Find("Essentials2")) << "the template itself is never in the scene";
    EXPECT_FALSE(GameObject::Find("Marker1"));
    EXPECT_FALSE(GameObject::Find("Marker3"));
}

TEST_F(InstantiatorTest, AfterOneFrameEverythingIsInAndCanvasHudStandsAtTheTop) {
    Instantiator* inst = load(3);
    // Loading alone leaves done false; the single step below must turn it true.
    EXPECT_FALSE(inst->done);
    world.step();
    EXPECT_TRUE(inst->done);
    for (const char* name : {"FetchedTrains", "FetchedEnvironment", "Common Essentials", "Essentials 3"}) {
        GameObject* g = GameObject::Find(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->parent(), nullptr) << name;
    }
    EXPECT_TRUE(GameObject::Find("FetchedTrains")->children().empty());
    EXPECT_TRUE(GameObject::Find("FetchedEnvironment")->children().empty());
    GameObject* hud = GameObject::Find("Canvas HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->parent(), nullptr);
    EXPECT_TRUE(GameObject::Find("HUD holder")) << "the rest of the shared part stays where it was";
    EXPECT_EQ(GameObject::Find("HUD holder")->parent(), GameObject::Find("Common Essentials"));
}

TEST_F(InstantiatorTest, AMissingRouteTemplateLeavesTheSharedPartIn) {
    // The fixture registers routes 1 to 3 only, so route 0 has nothing to copy, and the shared
    // part must still arrive.
    load(0); // no "Essentials0"
    EXPECT_TRUE(GameObject::Find("Common Essentials"));
    EXPECT_TRUE(GameObject::Find("Canvas HUD"));
    EXPECT_FALSE(GameObject::Find("Essentials 0"));
}

} // namespace
