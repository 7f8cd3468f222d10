#include "game/world/SkyboxClearFix.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQueue.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::game;

namespace {

// The frame the backend is given asks for the sky first only for a camera with the fix that
// clears to the skybox; taking the fix off gives the camera its usual clear back.
TEST(SkyboxClearFix, TheCamerasFrameClearsWithTheSkyWhileItIsOn) {
    HeadlessWorld world;
    GameObject* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    struct Row {
        CameraClear clear;
        bool fix;
        bool skyFirst;
    };
    const Row rows[] = {{CameraClear::Skybox, true, true},
                        {CameraClear::SolidColor, true, false},
                        {CameraClear::DepthOnly, true, false},
                        {CameraClear::Skybox, false, false}};
    SkyboxClearFix* fix = go->AddComponent<SkyboxClearFix>();
    for (const Row& r : rows) {
        cam->clearFlags = r.clear;
        fix->setEnabled(r.fix);
        world.step();
        EXPECT_EQ(cam->clearWithSkybox, r.fix);
        RenderQueue queue;
        CameraFrame frame;
        queue.gather();
        queue.build(*cam, 1280, 720, frame);
        EXPECT_EQ(frame.skyFirst, r.skyFirst) << int(r.clear) << " fix " << r.fix;
    }
}

} // namespace
