/*
 * Loads the render test scene in a headless engine, steps a few frames, and checks the camera,
 * light, fog and overlay hook and that the drawing stays batched.
 */
#include "authoring/RenderTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(RenderTestScene, BuildsALitFoggedWorldThatDrawsInFewBatches) {
    HeadlessWorld world;
    EngineOptions o;
    o.headless = true;
    ASSERT_TRUE(startEngine(o));
    authoring::registerRenderTestScene();
    bool overlaid = false;
    // Set before the load so that the scene finds it.
    authoring::renderTestOverlay = [&](GameObject& root) { overlaid = root.name == "Overlay"; };
    world.loadScene("RenderTest");
    world.step(3);
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_NE(GameObject::Find("Directional light"), nullptr);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_TRUE(overlaid) << "the overlay spot is called";
    // Read while the engine is still running, since stopEngine comes later.
    const RenderStats& s = RenderSystem::current()->stats();
    EXPECT_GT(s.visibleRenderers, 200);
    // With over 200 visible renderers, this means more than five per draw call on average.
    EXPECT_LT(s.drawCalls, 40) << "trees, sleepers and crates are instanced";
    EXPECT_GT(s.lodSwitches, 0) << "far trees use their coarse crown";
    // The hook holds a reference to the local overlaid, so it must not outlive this test.
    authoring::renderTestOverlay = nullptr;
    stopEngine();
    RenderSettings::resetStatics();
    Screen::resetStatics();
}
