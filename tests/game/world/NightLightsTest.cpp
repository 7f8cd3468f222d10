/*
 * Checks that the time of day reaches materials and lights. The first fixture builds a small scene
 * by hand and calls NightLights::apply directly, comparing glowing materials, a platform lamp and
 * the head-light with a wall and a sun that must not change. The second loads a real night drive
 * and looks for the same results on the lamps, windows and train found there, then switches the
 * head-light from the cab.
 */
#include "game/world/NightLights.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/control/CabinManager.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/frontend/MenuScript.h"
#include "tests/game/DriveRun.h"
#include "tests/game/DriveTestScene.h"
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velmora;
using namespace velmora::game;

namespace {

// Lamp heads and windows that glow at night, a material that never does, a platform lamp, the
// head-light and a light of neither kind.
class NightLightsTest : public gametest::PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;
    MaterialPtr lampHead = Material::make(Color::white());
    MaterialPtr window = Material::make(Color::white());
    MaterialPtr wall = Material::make(Color::white());
    Light* lamp = nullptr;
    Light* headlight = nullptr;
    Light* sun = nullptr;

    void SetUp() override {
        PrefsTest::SetUp();
        world = std::make_unique<HeadlessWorld>(1.0 / 30.0);
        NightLights::markGlow(*lampHead, Color(1, 0.9f, 0.7f));
        NightLights::markGlow(*window, Color(0.8f, 0.6f, 0.3f));
        wall->emission = Color(0.1f, 0.2f, 0.3f); // its own glow, day and night
        // Two renderers share the lamp heads; one shows the window beside a wall.
        GameObject::Create("Heads A")->AddComponent<MeshRenderer>()->materials = {lampHead};
        // Both renderers hold the same material pointer, so a change to lampHead shows on each of
        // them.
        GameObject::Create("Heads B")->AddComponent<MeshRenderer>()->materials = {lampHead};
        GameObject::Create("House")->AddComponent<MeshRenderer>()->materials = {wall, window};
        lamp = GameObject::Create(NightLights::kLampName)->AddComponent<Light>();
        lamp->type = LightType::Point;
        // Starts off, so the first night case passes only if apply() really switches the lamp on.
        lamp->setEnabled(false);
        GameObject* head = GameObject::Create("Light");
        // The head-light is marked by its tag and the lamp by its name. The sun carries neither,
        // so its strength of 0.45 must survive each change.
        head->tag = NightLights::kHeadlightTag;
        headlight = head->AddComponent<Light>();
        headlight->type = LightType::Spot;
        sun = GameObject::Create("Directional light")->AddComponent<Light>();
        sun->intensity = 0.45f;
    }
    void TearDown() override {
        world.reset();
        PrefsTest::TearDown();
    }
};

TEST_F(NightLightsTest, GlowAndLampsAtNightOnlyTheHeadlightStrongerAtNight) {
    struct Case {
        bool night;
        Color lampHeadGlow, windowGlow;
        bool lampOn;
        float headlight;
    };
    // Night comes twice with day between: the day case turns the glow black, and the last case
    // shows that the marked colours are kept elsewhere and come back in full.
    const Case cases[] = {
        {true, Color(1, 0.9f, 0.7f), Color(0.8f, 0.6f, 0.3f), true, NightLights::kHeadlightNight},
        {false, Color::black(), Color::black(), false, NightLights::kHeadlightDay},
        {true, Color(1, 0.9f, 0.7f), Color(0.8f, 0.6f, 0.3f), true, NightLights::kHeadlightNight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.night ? "night" : "day");
        NightLights::apply(c.night);
        EXPECT_EQ(lampHead->emission, c.lampHeadGlow);
        EXPECT_EQ(window->emission, c.windowGlow);
        EXPECT_EQ(wall->emission, Color(0.1f, 0.2f, 0.3f));
        EXPECT_EQ(lamp->enabled(), c.lampOn);
        EXPECT_FLOAT_EQ(headlight->intensity, c.headlight);
        EXPECT_TRUE(sun->enabled());
        EXPECT_FLOAT_EQ(sun->intensity, 0.45f);
    }
}

// A real drive: the time of day reaches the platform lamps, the windows and the head-light of the
// train the route and the train builders made.
class NightDriveTest : public gametest::DriveRun {};

TEST_F(NightDriveTest, TheStartOfANightDriveLightsTheLampsAndWindows) {
    newWorld(1.0 / 30.0, true);
    gametest::chooseQuickDrive(1, 1, 3, 1, 3);
    // Set after the drive is chosen and before load(), so the scene comes up with this time of
    // day; the checks below expect night from it.
    MenuScript::timeCount = 5;
    load();
    openingSequence();
    int lamps = 0, litLamps = 0;
    Light::forEachInstance([&](Light& l) {
        if (l.gameObject()->name != NightLights::kLampName) return;
        ++lamps;
        litLamps += l.enabled() ? 1 : 0;
    });
    // Without this lower bound, a route with no lamps would pass the next check as 0 equal to 0.
    EXPECT_GT(lamps, 10) << "lamps along the platforms";
    EXPECT_EQ(litLamps, lamps);
    int glowing = 0, marked = 0;
    MeshRenderer::forEachInstance([&](MeshRenderer& r) {
        // Counts material slots, not distinct materials: one shared by three renderers adds three
        // to both totals, so comparing them still holds. Empty slots are skipped.
        for (const MaterialPtr& m : r.materials)
            if (m && m->GetFloat(NightLights::kGlow) > 0) {
                ++marked;
                glowing += m->emission != Color::black() ? 1 : 0;
            }
    });
    EXPECT_GT(marked, 0);
    EXPECT_EQ(glowing, marked);
    ASSERT_TRUE(Game::cabinManager && Game::cabinManager->headlight);
    Light* head = Game::cabinManager->headlight->GetComponent<Light>();
    ASSERT_TRUE(head);
    EXPECT_EQ(head->type, LightType::Spot);
    // The night strength is already in place although the head-light is still switched off, as
    // checked further down.
    EXPECT_FLOAT_EQ(head->intensity, NightLights::kHeadlightNight);

    // The lamps on the nose look lit only while the head-light shines.
    ASSERT_TRUE(Game::trainManager && Game::trainManager->FirstCar);
    Transform* lampsAt = Game::trainManager->FirstCar->transform.Find("Body")->Find("Lamps");
    ASSERT_TRUE(lampsAt);
    auto* nose = lampsAt->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(nose && nose->material());
    EXPECT_FALSE(head->isActiveAndEnabled());
    EXPECT_TRUE(nose->material()->lit) << "shaded like the body while the head-light is off";
    // Each click toggles the head-light, which starts off: the first turns it on, the second off
    // again. The nose material's lit flag runs the opposite way, because an unshaded material
    // shows at full brightness and so looks like a burning lamp.
    for (bool on : {true, false}) {
        ASSERT_TRUE(world->click("LightB"));
        world->step();
        EXPECT_EQ(head->isActiveAndEnabled(), on);
        EXPECT_EQ(nose->material()->lit, !on);
    }
}

} // namespace
