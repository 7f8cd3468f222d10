#include "authoring/drive/WeatherEffects.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// A drop stays in the box around the centre whatever the time and wherever the box stands, and
// between two moments without a wrap it has moved by the fall.
TEST(RainStreaks, DropsFallThroughTheBoxAndWrapInsideIt) {
    const Vector3 half{8, 5, 8};
    const Vector3 vel{3, -10, 1};
    const Vector3 base{2, 7, 13};
    struct Row {
        Vector3 centre;
        double time;
    };
    const Row rows[] = {{{0, 0, 0}, 0}, {{0, 0, 0}, 0.37}, {{1200, 40, -9000}, 3.9}, {{-5, 2, 5}, 14400.25}};
    for (const Row& r : rows) {
        const Vector3 p = RainStreaks::wrapped(base, vel, r.time, r.centre, half);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(p[i], r.centre[i] - half[i]) << r.time;
            EXPECT_LT(p[i], r.centre[i] + half[i] + 1e-3f) << r.time;
        }
        const double dt = 0.01;
        const Vector3 q = RainStreaks::wrapped(base, vel, r.time + dt, r.centre, half);
        const Vector3 moved = q - p;
        if (glm::length(moved) < 1) {
            EXPECT_NEAR(moved.x, vel.x * dt, 2e-3) << r.time;
            EXPECT_NEAR(moved.y, vel.y * dt, 2e-3) << r.time;
            EXPECT_NEAR(moved.z, vel.z * dt, 2e-3) << r.time;
        }
    }
    // A whole period later (the box's height over the fall speed, vertically) it is back.
    const Vector3 still{0, -10, 0};
    const Vector3 a = RainStreaks::wrapped(base, still, 1.0, Vector3(0), half);
    const Vector3 b = RainStreaks::wrapped(base, still, 2.0, Vector3(0), half);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

class WeatherEffectsTest : public ::testing::Test {
  protected:
    HeadlessWorld world{1.0 / 30.0};
    Camera* cam = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        go->transform.setPosition({100, 10, 200});
    }
};

TEST_F(WeatherEffectsTest, RainAndStormAreHiddenWithTheirLoopsAndBothFields) {
    const WeatherEffects fx = buildWeatherEffects();
    struct Row {
        GameObject* effect;
        const char* name;
    };
    for (const Row& r : {Row{fx.rain, "Rain"}, Row{fx.storm, "Storm"}, Row{fx.outside, "RainOutside"}}) {
        ASSERT_TRUE(r.effect) << r.name;
        EXPECT_EQ(r.effect->name, r.name);
        // The weather shows one of the first two; the zones find the third by name and hide it.
        EXPECT_EQ(r.effect->activeSelf(), r.effect == fx.outside) << r.name;
        auto* loop = r.effect->GetComponent<AudioSource>();
        ASSERT_TRUE(loop) << r.name;
        EXPECT_TRUE(loop->loop);
        EXPECT_TRUE(loop->playOnAwake) << r.name << ": heard again when shown again";
    }
    for (GameObject* e : {fx.rain, fx.storm}) {
        EXPECT_TRUE(e->transform.Find("FX_Rain1")) << e->name;
        EXPECT_TRUE(e->transform.Find("FX_Rain2")) << e->name;
    }
    EXPECT_GT(kStormFar.count, kRainFar.count) << "the storm is heavier";
    EXPECT_GT(glm::length(kStormFar.wind), 0) << "and slants with the wind";
}

// Shown, a field follows the camera, draws one mesh of streaks that change every frame, and
// leaves out what falls inside a covered place.
TEST_F(WeatherEffectsTest, AFieldFollowsTheCameraMovesEachFrameAndKeepsOutOfCover) {
    GameObject* bounds = GameObject::Create("Bounds");
    GameObject* roof = GameObject::Create("Bound 1", bounds);
    roof->transform.setPosition({100, 10, 200});
    roof->AddComponent<BoxCollider>()->size = {6, 6, 6};
    GameObject* go = GameObject::Create("field");
    go->SetActive(false);
    auto* rain = go->AddComponent<RainStreaks>();
    rain->look = kRainNear;
    rain->alwaysBuild = true;
    go->SetActive(true);
    world.step(2);
    EXPECT_EQ(go->transform.position(), cam->transform().position());
    auto* r = go->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->material());
    EXPECT_TRUE(r->material()->transparent);
    EXPECT_EQ(r->mesh->triangleCount(), size_t(kRainNear.count) * 2) << "two triangles a streak, one mesh";
    EXPECT_GT(rain->shown(), kRainNear.count / 4);
    const std::vector<Vector3> before = r->mesh->positions;
    const uint64_t version = r->mesh->version;
    world.step();
    EXPECT_GT(r->mesh->version, version);
    EXPECT_NE(r->mesh->positions, before) << "the rain falls";
    // Every streak drawn stands outside the roof's box.
    const Vector3 eye = cam->transform().position();
    const auto& m = *r->mesh;
    int inside = 0;
    for (size_t i = 0; i < m.positions.size(); i += 4) {
        if (m.colors[i].a <= 0) continue;
        const Vector3 head = (m.positions[i] + m.positions[i + 1]) * 0.5f + eye;
        inside += roof->GetComponent<BoxCollider>()->ContainsPoint(head);
    }
    EXPECT_EQ(inside, 0);
    // Each streak drawn starts where its drop has fallen to.
    const Vector3 centre = eye + cam->transform().forward() * rain->look.lookAhead;
    int checked = 0;
    for (size_t d = 0; d < rain->drops().size(); ++d) {
        if (m.colors[d * 4].a <= 0) continue;
        const Vector3 head = (m.positions[d * 4] + m.positions[d * 4 + 1]) * 0.5f + eye;
        const Vector3 want =
            RainStreaks::wrapped(rain->drops()[d], rain->velocity(), Time::time, centre, rain->look.half);
        EXPECT_LT(glm::length(head - want), 1e-3f) << d;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    // The camera moves on: the field with it.
    cam->transform().setPosition({400, 12, -50});
    world.step();
    EXPECT_EQ(go->transform.position(), cam->transform().position());
}

} // namespace
