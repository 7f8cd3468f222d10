// The cab's light buttons and the emergency brake, pressed on the HUD as a player does.
#include "game/control/CabinManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/world/CameraManager.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace velmora;
using namespace velmora::game;

namespace {

class CabinManagerTest : public gametest::DriveRun {
  protected:
    static Color tintOf(const char* button) { return GameObject::Find(button)->GetComponent<Image>()->color; }
};

TEST_F(CabinManagerTest, TheLightButtonsSwitchTheirLightsAndShowIt) {
    startQuick(1, 1, 3, 1, 3);
    CabinManager& cab = *Game::cabinManager;
    ASSERT_TRUE(cab.cabinLight);
    ASSERT_TRUE(cab.headlight);
    // The unlit tint is read off CabinB before any press and serves for both buttons. The two
    // checks that follow matter: if it equalled lampOnTint or differed from LightB, the later
    // comparisons could not tell on from off.
    const Color off = tintOf("CabinB");
    EXPECT_NE(off, cab.lampOnTint);
    EXPECT_EQ(tintOf("LightB"), off);
    EXPECT_FALSE(cab.cabinLight->enabled());
    EXPECT_FALSE(cab.headlight->activeSelf());

    struct Press {
        const char* button;
        bool cabLight, headlight;
    };
    // The states carry over from row to row: one light on, both on, the first off while the second
    // stays lit, both off. A button that touched the other's light, or could only switch on, would
    // fail a row.
    const Press presses[] = {
        {"CabinB", true, false}, {"LightB", true, true}, {"CabinB", false, true}, {"LightB", false, false}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        ASSERT_TRUE(world->click(p.button));
        world->step();
        EXPECT_EQ(cab.cabinLight->enabled(), p.cabLight);
        EXPECT_EQ(cab.headlight->activeSelf(), p.headlight);
        EXPECT_EQ(tintOf("CabinB"), p.cabLight ? cab.lampOnTint : off);
        EXPECT_EQ(tintOf("LightB"), p.headlight ? cab.lampOnTint : off);
    }
}

// What the main camera draws in the cab view of the real train: the cab light reaches the cab
// interior and nothing else, though the whole car lies within its range.
TEST_F(CabinManagerTest, TheCabLightLightsTheCabInteriorAlone) {
    newWorld(1.0 / 30.0, true);
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    load();
    openingSequence();
    CabinManager& cab = *Game::cabinManager;
    ASSERT_TRUE(cab.cabinLight && cab.cabinView);
    EXPECT_EQ(cab.cabinLight->cullingMask, cab.onlyCabin);
    ASSERT_EQ(Game::cameraManager->camCount, 0);
    ASSERT_TRUE(cab.cabinView->activeInHierarchy());
    ASSERT_TRUE(world->click("CabinB"));
    ASSERT_TRUE(cab.cabinLight->enabled());

    const Camera& main = *Game::cameraManager->mainCamera;
    // Batches are sorted into cab and other by mesh pointer, so a mesh used both inside and
    // outside the cab would count as cab.
    std::set<const Mesh*> cabMeshes;
    for (MeshRenderer* r : cab.cabinView->GetComponentsInChildren<MeshRenderer>())
        cabMeshes.insert(r->mesh.get());
    // Switches the light, then gathers and builds a queue for the main camera by hand, without
    // stepping the world. The result pairs whether the light reached every opaque cab draw with
    // the number of other opaque draws it reached.
    auto lightsOf = [&](bool on) {
        cab.cabinLight->setEnabled(on);
        RenderQueue queue;
        queue.gather();
        CameraFrame frame;
        queue.build(main, 1280, 720, frame);
        // The cab light's bit among the frame's point lights (none while it is off).
        uint32_t bit = 0;
        // The light is recognised among the frame's point lights by its place, within 0.001, and
        // an equal range. Point light j has mask bit kMaxDirectional + j, after the bits kept for
        // directional lights.
        const Vector3 at = cab.cabinLight->transform().position();
        for (int j = 0; j < frame.lights.pointCount; ++j)
            if (glm::length(frame.lights.pointPosition[j] - at) < 1e-3f &&
                frame.lights.pointRange[j] == cab.cabinLight->range)
                bit = 1u << (FrameLights::kMaxDirectional + j);
        int cabDraws = 0, otherDraws = 0, cabLit = 0, otherLit = 0;
        for (const DrawBatch& b : frame.opaque) {
            const bool inCab = cabMeshes.count(b.mesh.get()) > 0;
            (inCab ? cabDraws : otherDraws)++;
            if (bit && (b.lightMask & bit)) (inCab ? cabLit : otherLit)++;
        }
        // Both groups must have draws: with none, "all cab draws lit" would hold as 0 == 0 and "no
        // other draw lit" would prove nothing.
        EXPECT_GT(cabDraws, 0);
        EXPECT_GT(otherDraws, 0);
        return std::pair{bit != 0 && cabLit == cabDraws, otherLit};
    };
    EXPECT_EQ(lightsOf(true), (std::pair{true, 0}));
    EXPECT_EQ(lightsOf(false), (std::pair{false, 0}));
}

// The emergency brake acts only above an applied speed of 10, and looks it.
TEST_F(CabinManagerTest, TheEmergencyBrakeIsDimmedWhereItCannotAct) {
    startQuick(1, 1, 3, 1, 3);
    Button* brake = GameObject::Find("BrakeB")->GetComponent<Button>();
    const float authoredAlpha = 240 / 255.0f;
    struct Case {
        float speed;
        bool usable;
    };
    // Exactly 10 is not enough, while 10.5 is. The rows alternate, so the alpha has to come back
    // from 100 to 240 after dimming; the red of 168 stays throughout.
    const Case cases[] = {{0, false}, {10.5f, true}, {10, false}, {25, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Game::throttleManager->appliedSpeed = c.speed;
        // Update is called by hand so that the speed just written is judged as it is, without a
        // whole frame in which the throttle could change it.
        Game::scriptObject->GetComponent<Game>()->Update();
        EXPECT_EQ(brake->interactable, c.usable);
        EXPECT_FLOAT_EQ(tintOf("BrakeB").a, c.usable ? authoredAlpha : 100 / 255.0f);
        EXPECT_FLOAT_EQ(tintOf("BrakeB").r, 168 / 255.0f);
    }
    // A dimmed button takes no press.
    Game::throttleManager->appliedSpeed = 5;
    world->step();
    EXPECT_FALSE(world->click("BrakeB"));
}

} // namespace
