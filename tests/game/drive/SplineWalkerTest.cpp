/*
 * Checks that a SplineWalker keeps its object on the spline at mDistance although its own
 * transform, its parent or the distance changes. The fixture hangs one walker under a movable
 * carrier; each test disturbs something, steps the world and compares position and heading with
 * the spline.
 */
#include "game/drive/SplineWalker.h"

#include "engine/core/GameObject.h"
#include "engine/spline/Spline.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;
using game::SplineWalker;

namespace {

// A walker that stands still is not placed again while nothing moved; whatever moves it or its
// parent, it is back on its spot of the spline in the next frame.
class StandingWalker : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* track = GameObject::Create("Track");
        spline = track->AddComponent<Spline>();
        // The line runs straight along z and then bends towards x, so distance 60 lies where the
        // heading differs from that at the start.
        spline->controlPoints = {{0, 0, 0}, {0, 0, 50}, {20, 0, 100}};
        spline->Build();
        carrier = GameObject::Create("Carrier");
        post = GameObject::Create("Post", carrier);
        post->tag = "StaticObjects";
        walker = post->AddComponent<SplineWalker>();
        walker->Spline = spline;
        walker->InitialDistance = 60;
        world.step(2);
    }
    // Both sides are in world space, so a moved parent has to be made up for. The expected spot
    // comes from the current mDistance, and a leftover turn of 30 degrees would give a dot product
    // of about 0.87 and fail.
    void expectOnTheSpline() {
        const float t = spline->DistanceToParameter(walker->mDistance);
        const Vector3 at = post->transform.position(), want = spline->GetPosition(t);
        EXPECT_NEAR(at.x, want.x, 1e-3f);
        EXPECT_NEAR(at.y, want.y, 1e-3f);
        EXPECT_NEAR(at.z, want.z, 1e-3f);
        const Vector3 f = post->transform.forward(), tangent = spline->GetTangent(t);
        EXPECT_NEAR(glm::dot(f, tangent), 1.0f, 1e-3f);
    }

    HeadlessWorld world;
    Spline* spline = nullptr;
    GameObject* carrier = nullptr;
    GameObject* post = nullptr;
    SplineWalker* walker = nullptr;
};

TEST_F(StandingWalker, StaysOnItsSpotWhenNothingMoves) {
    expectOnTheSpline();
    world.step(3);
    expectOnTheSpline();
}

TEST_F(StandingWalker, ComesBackWhenItsParentMoves) {
    carrier->transform.setPosition({5, 2, -3});
    carrier->transform.setEulerAngles({0, 40, 0});
    world.step();
    expectOnTheSpline();
}

TEST_F(StandingWalker, ComesBackWhenItIsMovedOrTurned) {
    post->transform.setLocalPosition({1, 1, 1});
    world.step();
    expectOnTheSpline();
    post->transform.Rotate({0, 30, 0});
    world.step();
    expectOnTheSpline();
}

TEST_F(StandingWalker, FollowsADistanceWrittenFromOutside) {
    const Vector3 before = post->transform.position();
    walker->mDistance = 20;
    world.step();
    expectOnTheSpline();
    // The straight distance is a little shorter than the 40 m along the bend, hence the limit of
    // 35.
    EXPECT_GT(glm::length(post->transform.position() - before), 35.0f); // 40 m back along the line
}

} // namespace
