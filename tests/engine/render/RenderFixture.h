#pragma once
// Small scenes drawn offscreen through the real engine start-up (Bootstrap with an offscreen
// GL context) and read back pixel by pixel. Skips when no GL context can be made at all.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::rendertest {

// Colours compared per channel in 0-255 steps.
inline ::testing::AssertionResult near(Color actual, Color expected, float tolerance = 3) {
    float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                        std::abs(actual.b - expected.b)}) *
              255.0f;
    if (d <= tolerance) return ::testing::AssertionSuccess();
    auto s = [](Color c) {
        return "(" + std::to_string(int(c.r * 255 + 0.5f)) + ", " + std::to_string(int(c.g * 255 + 0.5f)) +
               ", " + std::to_string(int(c.b * 255 + 0.5f)) + ")";
    };
    return ::testing::AssertionFailure() << "pixel " << s(actual) << " expected " << s(expected);
}

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kWidth = 96, kHeight = 64;

    virtual bool headless() const { return false; }

    void SetUp() override {
        RenderSettings::resetStatics();
        Log::startCapture();
        world = std::make_unique<HeadlessWorld>();
        EngineOptions o;
        o.headless = headless();
        o.offscreen = !headless();
        o.width = kWidth;
        o.height = kHeight;
        if (!startEngine(o)) GTEST_SKIP() << "no offscreen GL context on this machine";
        renderer = RenderSystem::current();
        ASSERT_NE(renderer, nullptr);
        if (!headless()) {
            ASSERT_TRUE(renderer->backend().drawsPixels());
        }
    }
    void TearDown() override {
        EXPECT_FALSE(Log::contains("GL error")) << "the GL backend reported errors";
        EXPECT_FALSE(Log::contains("shader")) << "a shader did not build";
        Log::stopCapture();
        stopEngine();
        world.reset();
        RenderSettings::resetStatics();
        Screen::resetStatics();
    }

    // A camera at `position` looking at `target`, tagged as the main camera.
    Camera* camera(Vector3 position, Vector3 target, CameraClear clear = CameraClear::SolidColor,
                   Color background = Color::black()) {
        auto* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform.setPosition(position);
        go->transform.LookAt(target);
        auto* c = go->AddComponent<Camera>();
        c->clearFlags = clear;
        c->backgroundColor = background;
        return c;
    }
    MeshRenderer* object(const std::string& name, MeshPtr mesh, MaterialPtr material,
                         Vector3 position = {0, 0, 0}) {
        auto* go = GameObject::Create(name);
        go->transform.setPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        if (material) r->materials.push_back(std::move(material));
        return r;
    }
    Light* sun(Vector3 eulerDegrees, float intensity = 1, Color color = Color::white()) {
        auto* go = GameObject::Create("Directional light");
        go->transform.setEulerAngles(eulerDegrees);
        auto* l = go->AddComponent<Light>();
        l->intensity = intensity;
        l->color = color;
        return l;
    }

    // Steps one frame and reads it back.
    const Texture& frame() {
        world->step();
        EXPECT_TRUE(captureFrame(image));
        return image;
    }
    // The pixel at a fraction of the width and height (origin bottom left).
    Color at(float fx, float fy) const {
        return image.getPixel(static_cast<int>(fx * (kWidth - 1)), static_cast<int>(fy * (kHeight - 1)));
    }

    std::unique_ptr<HeadlessWorld> world;
    RenderSystem* renderer = nullptr;
    Texture image;
};

// The same scenes through the null backend: what is drawn, counted without a GL context.
class HeadlessRenderFixture : public RenderFixture {
  protected:
    bool headless() const override { return true; }
};

} // namespace velmora::rendertest
