#include "authoring/drive/DriveObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBindings.h"
#include "engine/ui/UILayout.h"
#include "game/content/ResourcesManager.h"
#include "game/control/CabinManager.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/SelectLanguage.h"
#include "game/route/BoundsManager.h"
#include "game/route/SignalManager.h"
#include "game/scoring/CompletionManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/scoring/TimingManager.h"
#include "game/world/AITrainManager.h"
#include "game/world/CameraManager.h"
#include "game/world/SoundManager.h"
#include "game/world/WeatherManager.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

class DriveObjectsTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
    void SetUp() override {
        UIBindings::resetStatics();
        SceneManager::registerBuilder("DriveObjects", [](Scene&) {
            GameObject* main = GameObject::Create("Main Camera");
            main->AddComponent<Camera>();
            authoring::buildDriveObjects(1, nullptr);
        });
        world.loadScene("DriveObjects");
    }
    void TearDown() override { UIBindings::resetStatics(); }
};

TEST_F(DriveObjectsTest, EveryLayoutIsSoundAndEveryButtonIsBound) {
    authoring::registerDriveBindings();
    for (const char* layout : {authoring::kDriveHudLayout, authoring::kDriveOverlayLayout}) {
        UILayoutReport r = UILayout::check(layout);
        EXPECT_TRUE(r.ok()) << layout << ": " << r.summary();
    }
}

TEST_F(DriveObjectsTest, ScriptObjectCarriesEveryManager) {
    GameObject* s = GameObject::Find("ScriptObject");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->GetComponent<Game>());
    EXPECT_TRUE(s->GetComponent<ResourcesManager>());
    EXPECT_TRUE(s->GetComponent<CameraManager>());
    EXPECT_TRUE(s->GetComponent<WeatherManager>());
    EXPECT_TRUE(s->GetComponent<InputController>());
    EXPECT_TRUE(s->GetComponent<TrainManager>());
    EXPECT_TRUE(s->GetComponent<ThrottleManager>());
    EXPECT_TRUE(s->GetComponent<SpeedManager>());
    EXPECT_TRUE(s->GetComponent<MessageSystem>());
    EXPECT_TRUE(s->GetComponent<BoundsManager>());
    EXPECT_TRUE(s->GetComponent<CompletionManager>());
    EXPECT_TRUE(s->GetComponent<PenaltyManager>());
    EXPECT_TRUE(s->GetComponent<SignalManager>());
    EXPECT_TRUE(s->GetComponent<AITrainManager>());
    EXPECT_TRUE(s->GetComponent<TimingManager>());
    EXPECT_TRUE(s->GetComponent<CabinManager>());
    EXPECT_TRUE(s->GetComponent<SelectLanguage>());
    GameObject* sound = GameObject::Find("SoundObject");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->GetComponent<SoundManager>());
    EXPECT_TRUE(GameObject::Find("FetchedTrains"));
    EXPECT_TRUE(GameObject::Find("FetchedEnvironment"));
}

// Every object the drive's managers look up by name is there, with the component they expect.
TEST_F(DriveObjectsTest, EveryNamedHudObjectIsThere) {
    for (const char* t :
         {"signalText", "distanceText", "timeText", "adTimeText", "trainSpeedText", "currentSpeedLimit",
          "limitDistanceText", "nextLimitText", "accText", "loadingText", "messageText", "unit1", "unit4"}) {
        GameObject* g = GameObject::Find(t);
        ASSERT_NE(g, nullptr) << t;
        EXPECT_TRUE(g->GetComponent<Text>()) << t;
    }
    for (const char* b : {"DoorB", "ReverseB", "PauseB", "freeRoamExit", "ExitB", "ResumeB", "CamB", "BrakeB",
                          "HornB", "LightB", "CabinB"})
        EXPECT_TRUE(GameObject::Find(b) && GameObject::Find(b)->GetComponent<Button>()) << b;
    for (const char* g : {"ButtonRegion", "textRegion", "nextStationLabel", "speedLimitLabel", "loadingMenu",
                          "textBottom", "PauseMenu", "SignalDisp", "SignalLight"})
        EXPECT_NE(GameObject::Find(g), nullptr) << g;
}

TEST_F(DriveObjectsTest, TheLeversLiveOnTheHudLayerOfTheHudCamera) {
    GameObject* hud = GameObject::Find("Camera HUD");
    ASSERT_NE(hud, nullptr);
    auto* cam = hud->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->clearFlags, CameraClear::DepthOnly);
    EXPECT_EQ(cam->cullingMask, 1u << 5);
    auto* main = GameObject::Find("Main Camera")->GetComponent<Camera>();
    EXPECT_GT(cam->depth, main->depth);
    EXPECT_EQ(main->cullingMask & (1u << 5), 0u);
    for (const char* n : {"Acceleration", "Shaft", "AccCollider", "Brake", "BrakeShaft", "brakeCollider"}) {
        GameObject* g = GameObject::Find(n);
        ASSERT_NE(g, nullptr) << n;
        EXPECT_EQ(g->layer, 5) << n;
        EXPECT_TRUE(g->transform.IsChildOf(&hud->transform)) << n;
    }
    EXPECT_TRUE(GameObject::Find("AccCollider")->GetComponent<BoxCollider>());
    EXPECT_TRUE(GameObject::Find("brakeCollider")->GetComponent<BoxCollider>());
    // A ray from the pointer over the throttle hits its touch area.
    GameObject* acc = GameObject::Find("AccCollider");
    auto* box = acc->GetComponent<BoxCollider>();
    Vector3 at = cam->WorldToScreenPoint(acc->transform.TransformPoint(box->center));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({at.x, at.y}), hit, 1e9f, cam->cullingMask));
    EXPECT_EQ(hit.gameObject, acc);
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1280);
}

} // namespace
