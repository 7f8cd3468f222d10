/*
 * Checks how animation tracks interpolate between keys and how the Animation component plays
 * clips. The first test evaluates a track directly. The others share a small hierarchy of Figure,
 * Body and Arm with three clips: they start a clip, advance the world by frames of 1/30 s or set
 * the time by hand, and read the pose back from the transforms. So 15 steps mean half a second
 * throughout.
 */
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(AnimationTrack, LinearAndSmoothValuesAtAndBetweenKeys) {
    AnimationTrack lin{"",
                       TrackProperty::LocalPosition,
                       Interpolation::Linear,
                       {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 4, 0}}}};
    AnimationTrack smooth = lin;
    // The smooth values fit a cubic Hermite curve whose inner key takes its slope from its two
    // neighbours and whose end keys have slope 0. At t = 0.5, x is 5 - 0.125 * 10/3 = 4.58333. At
    // t = 2 the slope is scaled by the span of 2 s: 10 + 0.125 * 2 * 10/3 = 10.83333.
    smooth.interpolation = Interpolation::Smooth;
    struct {
        float t;
        Vector3 linear, smooth;
    } cases[] = {
        {-1, {0, 0, 0}, {0, 0, 0}},                  // before the first key: held
        {0, {0, 0, 0}, {0, 0, 0}},                   // on keys both pass through
        {1, {10, 0, 0}, {10, 0, 0}},                 //
        {3, {10, 4, 0}, {10, 4, 0}},                 //
        {9, {10, 4, 0}, {10, 4, 0}},                 // after the last: held
        {0.5f, {5, 0, 0}, {4.58333f, -0.16667f, 0}}, // key 1's slope is (10/3, 4/3): an overshoot below 0
        {2, {10, 2, 0}, {10.83333f, 2.33333f, 0}},
    };
    for (auto& c : cases) {
        Vector3 l = lin.evaluate(c.t), s = smooth.evaluate(c.t);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(l[k], c.linear[k], 1e-4) << "linear t=" << c.t << " axis " << k;
            EXPECT_NEAR(s[k], c.smooth[k], 1e-4) << "smooth t=" << c.t << " axis " << k;
        }
    }
}

// A figure whose arm swings and whose body bobs; 30 frames a second.
class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        figure = GameObject::Create("Figure");
        GameObject* body = GameObject::Create("Body", figure);
        arm = GameObject::Create("Arm", body);
        anim = figure->AddComponent<Animation>();
        // Keeps the default clip from starting by itself, so a test decides what plays and from
        // which frame.
        anim->playAutomatically = false;

        auto wave = std::make_shared<AnimationClip>("wave", WrapMode::Once);
        wave->addTrack("Body/Arm", TrackProperty::LocalEulerAngles, {{0, {0, 0, 0}}, {1, {0, 0, 90}}});
        wave->addTrack("", TrackProperty::LocalScale, {{0, Vector3(1)}, {1, Vector3(2)}});
        anim->AddClip(wave);

        // Body rises to y = 1 at half a second and is back at 0 after one second, so the loop
        // joins without a jump.
        auto walk = std::make_shared<AnimationClip>("walk", WrapMode::Loop, 1.0f);
        walk->addTrack("Body", TrackProperty::LocalPosition,
                       {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 0, 0}}});
        anim->AddClip(walk);

        auto sway = std::make_shared<AnimationClip>("sway", WrapMode::PingPong);
        sway->addTrack("Body", TrackProperty::LocalPosition, {{0, {0, 0, 0}}, {1, {3, 0, 0}}});
        anim->AddClip(sway, "swaying"); // played under its own name
        anim->clip = "walk";
        // Lets the component's first frame, with its Start, pass before the test begins, while
        // automatic play is off.
        world.step();
    }
    Vector3 bodyPos() const { return figure->transform.Find("Body")->localPosition(); }

    HeadlessWorld world{1.0 / 30.0};
    GameObject* figure = nullptr;
    GameObject* arm = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, OnceClipPosesChildrenByPathAndStopsAtItsEnd) {
    ASSERT_TRUE(anim->Play("wave"));
    EXPECT_TRUE(anim->IsPlaying("wave"));
    EXPECT_FALSE(anim->IsPlaying("walk"));
    world.step(15);
    EXPECT_NEAR(arm->transform.localEulerAngles().z, 45, 1e-3);
    EXPECT_NEAR(figure->transform.localScale().x, 1.5f, 1e-4);
    // Frame 29 is at 0.967 s, still inside the clip; the 30th reaches 1 s and ends it.
    world.step(14);
    EXPECT_TRUE(anim->isPlaying());
    world.step(1);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(arm->transform.localEulerAngles().z, 90, 1e-3); // ends on its last pose
    world.step(10);
    EXPECT_NEAR(figure->transform.localScale().y, 2, 1e-4);
    ASSERT_TRUE(anim->Play("wave")); // a finished clip starts again from its beginning
    // No frame has passed since Play, so Play itself must apply the pose at time 0.
    EXPECT_NEAR(figure->transform.localScale().y, 1, 1e-4);
}

TEST_F(AnimationTest, LoopAndPingPongWrap) {
    anim->Play(); // the default clip
    EXPECT_TRUE(anim->IsPlaying("walk"));
    world.step(30 + 15); // 1.5 s: half way through the second loop
    // 1.5 s wraps to 0.5 s, where the clip has its peak.
    EXPECT_NEAR(bodyPos().y, 1, 1e-3);
    EXPECT_TRUE(anim->isPlaying());

    anim->Play("swaying");
    anim->setTime(1.25f); // a quarter of the way back
    // Applies the pose for the time just set without advancing a frame. 1.25 s is reflected to
    // 0.75 s, which gives x = 3 * 0.75 = 2.25.
    anim->Sample();
    EXPECT_NEAR(bodyPos().x, 2.25f, 1e-4);
    // There and back takes 2 s, so 2.5 s is 0.5 s into the next way out, at x = 1.5.
    anim->setTime(2.5f);
    anim->Sample();
    EXPECT_NEAR(bodyPos().x, 1.5f, 1e-4);
}

TEST_F(AnimationTest, PlayingTheSameClipGoesOnAndUnknownClipsAreRefused) {
    anim->Play("walk");
    world.step(9);
    float t = anim->time();
    EXPECT_GT(t, 0.29f);
    // Playing the clip that already runs must not rewind it.
    anim->Play("walk");
    EXPECT_FLOAT_EQ(anim->time(), t);
    EXPECT_FALSE(anim->Play("dance"));
    EXPECT_TRUE(anim->IsPlaying("walk"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    world.step(5);
    // Stopping keeps the time reached, and later frames leave it alone.
    EXPECT_FLOAT_EQ(anim->time(), t);
}

TEST_F(AnimationTest, DisabledOrPausedItStandsStill) {
    anim->Play("walk");
    world.step(3);
    Vector3 pose = bodyPos();
    anim->setEnabled(false);
    world.step(5);
    EXPECT_EQ(bodyPos(), pose);
    EXPECT_TRUE(anim->IsPlaying("walk")); // the component still holds its clip
    anim->setEnabled(true);
    Time::timeScale = 0;
    world.step(5);
    EXPECT_EQ(bodyPos(), pose);
    // The time scale is global, so it has to be put back for the tests that follow as well as for
    // the step below.
    Time::timeScale = 1;
    world.step(1);
    EXPECT_NE(bodyPos(), pose);
}

TEST_F(AnimationTest, PlaysAutomaticallyAndACopyMovesItsOwnChildren) {
    GameObject* copy = Instantiate(*figure);
    // Set before the copy's first frame, because Start is what reads it.
    copy->GetComponent<Animation>()->playAutomatically = true;
    world.step(15); // Start plays "walk" in the first frame, whose Update already advances it
    EXPECT_TRUE(copy->GetComponent<Animation>()->IsPlaying("walk"));
    EXPECT_NEAR(copy->transform.Find("Body")->localPosition().y, 1, 1e-3);
    EXPECT_EQ(bodyPos(), Vector3(0)); // the original never played
}

} // namespace
