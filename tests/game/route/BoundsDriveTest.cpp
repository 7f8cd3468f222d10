#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/drive/Game.h"
#include "game/frontend/MenuScript.h"
#include "game/route/BoundsManager.h"
#include "game/world/CameraManager.h"
#include "game/world/WeatherManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

using namespace velmora;
using namespace velmora::game;
using namespace velmora::gametest;

namespace {

class BoundsDrive : public DriveRun {};

// Route 3's first tunnel (1150-1420 m along the line) from the cab, in rain: the authored zone
// volumes are found and the zones follow the train in and out.
TEST_F(BoundsDrive, TheCabThroughATunnelOfTheAuthoredRoute) {
    newWorld(1.0 / 30.0, true);
    chooseQuickDrive(3, 1, 3, 1, 3);
    MenuScript::weatherCount = 4;
    load();
    openingSequence();
    BoundsManager& zones = *Game::boundsManager;
    ASSERT_TRUE(zones.initialized);
    EXPECT_GT(zones.bounds.size(), 20u);
    EXPECT_TRUE(zones.itIsRaining);
    const Color day = zones.origColor;
    struct Row {
        float front;
        bool inside;
    };
    const Row rows[] = {{1000, false}, {1300, true}, {1600, false}, {1200, true}};
    for (const Row& r : rows) {
        placeFront(r.front);
        world->advanceSeconds(0.3);
        EXPECT_EQ(Game::cameraManager->insideTunnel, r.inside) << r.front;
        EXPECT_EQ(zones.boundState == BoundsManager::tunnel, r.inside) << r.front;
        EXPECT_EQ(Game::weatherManager->cameraRain, !r.inside) << r.front;
        // The scene's own rain objects: the rain's fields off in the tunnel, the rain beyond it on.
        ASSERT_TRUE(Game::weatherManager->Rain);
        EXPECT_EQ(Game::weatherManager->Rain->activeSelf(), !r.inside) << r.front;
        EXPECT_EQ(GameObject::Find("RainOutside") != nullptr, r.inside) << r.front;
        EXPECT_EQ(RenderSettings::ambientLight, r.inside ? BoundsManager::kTunnelAmbient : day) << r.front;
    }
    EXPECT_TRUE(zones.insideUG);
    EXPECT_EQ(Game::cameraManager->mouseOrbit.yMaxLimit, BoundsManager::kUndergroundOrbitPitchMax);
}

} // namespace
