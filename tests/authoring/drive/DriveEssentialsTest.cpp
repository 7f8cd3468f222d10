/*
 * Checks how the drive objects of a route are put into a scene from templates. The fixture
 * registers a builder for "Route2" and loads it, so each test starts with a built scene and looks
 * its objects up by name. The tests then follow the parent links and the pointers held by
 * components, load the scene a second time to see which template survives, and inspect what was
 * added to the main camera.
 */
#include "authoring/drive/DriveObjects.h"
#include "authoring/drive/HudLevers.h"
#include "authoring/drive/MessagePlate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ResourcesManager.h"
#include "game/control/AutoHide.h"
#include "game/frontend/MenuScript.h"
#include "game/world/ObjectFallThrough.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

// The walk starts at the parent, so an object does not count as under itself. A null `g` gives
// false, which lets callers pass the result of a failed Find straight in and get a failed
// expectation instead of a crash.
bool isUnder(const GameObject* g, const GameObject* above) {
    for (const GameObject* p = g ? g->parent() : nullptr; p; p = p->parent())
        if (p == above) return true;
    return false;
}

// The drive objects of route 2 in a scene of their own, as the route scene builds them.
class DriveEssentialsTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
    GameObject* environment = nullptr;
    void SetUp() override {
        // Runs on every load of "Route2" and overwrites `environment`, so after a second load the
        // member points at the new scene's scenery.
        SceneManager::registerBuilder("Route2", [this](Scene&) {
            GameObject::Create("Main Camera")->AddComponent<Camera>();
            environment = GameObject::Create("Environment");
            environment->SetActive(false);
            authoring::buildDriveObjects(2, environment);
        });
        // Set before the load, so that the route number is already 2 while the scene is being
        // built.
        MenuScript::loadedScene = 2;
        world.loadScene("Route2");
    }
};

TEST_F(DriveEssentialsTest, TheCopiesStandInTheSceneAndPointAtTheirOwnPieces) {
    GameObject* common = GameObject::Find("Common Essentials");
    GameObject* own = GameObject::Find("Essentials 2");
    ASSERT_TRUE(common && own);
    EXPECT_EQ(common->parent(), nullptr);
    EXPECT_EQ(own->parent(), nullptr);
    GameObject* managers = GameObject::Find("ScriptObject");
    // Also guards the next line: a missing "ScriptObject" makes isUnder false, and the ASSERT ends
    // the test before `managers` is dereferenced.
    ASSERT_TRUE(isUnder(managers, own));
    EXPECT_EQ(managers->GetComponent<ResourcesManager>()->Environment.get(), environment);
    GameObject* hud = GameObject::Find("Canvas HUD");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->parent(), nullptr);
    EXPECT_TRUE(isUnder(GameObject::Find("ButtonRegion"), hud));
    EXPECT_TRUE(GameObject::Find("ButtonRegion")->GetComponent<AutoHide>());
    for (const char* name : {"Camera HUD", "NotificationSound", "DummySoundObject"})
        EXPECT_TRUE(isUnder(GameObject::Find(name), common)) << name;
    EXPECT_TRUE(GameObject::Find("SoundObject"));

    // A copy keeps its original's fields: the pieces that point at each other must point into
    // the scene, not into the template.
    GameObject* hudCamera = GameObject::Find("Camera HUD");
    auto* levers = hudCamera->GetComponent<authoring::HudLevers>();
    ASSERT_NE(levers, nullptr);
    EXPECT_EQ(levers->camera.get(), hudCamera->GetComponent<Camera>());
    EXPECT_EQ(levers->throttle.get(), GameObject::Find("Throttle"));
    EXPECT_EQ(levers->brake.get(), GameObject::Find("Brake"));
    ASSERT_TRUE(levers->canvas);
    EXPECT_TRUE(isUnder(levers->canvas->gameObject(), hudCamera));
    auto* plate = GameObject::Find("messageArea")->GetComponent<authoring::MessagePlate>();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->message.get(), GameObject::Find("messageText")->GetComponent<Text>());
    ASSERT_TRUE(plate->plate);
    EXPECT_TRUE(isUnder(plate->plate->gameObject(), hud));
}

TEST_F(DriveEssentialsTest, TheSharedTemplateIsKeptAndTheRoutesIsMadeForEachScene) {
    GameObject* common = Resources::Load("Common Essentials");
    GameObject* first = Resources::Load("Essentials2");
    ASSERT_TRUE(common && first);
    world.loadScene("Route2");
    world.step(); // the old template goes at the end of a frame
    EXPECT_EQ(Resources::Load("Common Essentials"), common);
    GameObject* second = Resources::Load("Essentials2");
    // `first` may be gone by now, so it serves only as an address to compare with and is not
    // dereferenced.
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The template was remade with the second scene's `environment`; one kept from the first load
    // would still refer to the earlier scenery.
    EXPECT_EQ(GameObject::Find("ScriptObject")->GetComponent<ResourcesManager>()->Environment.get(),
              environment)
        << "the new scene's scenery";
}

TEST_F(DriveEssentialsTest, TheMainCameraPassesThroughTunnelMouths) {
    GameObject* main = GameObject::Find("Main Camera");
    auto* box = main->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    auto* f = main->GetComponent<ObjectFallThrough>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->m_autoAddTerrainObjects);
    // Exactly one entry, the camera's own trigger box, so a second collider or a different one
    // fails here.
    ASSERT_EQ(f->fallThroughColliders().size(), 1u);
    EXPECT_EQ(f->fallThroughColliders()[0], box);
}

} // namespace
