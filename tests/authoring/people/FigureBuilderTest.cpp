/*
 * Checks built figures by posing them at chosen clip times and measuring where their limbs end up.
 * The pose helper samples an animation directly, without stepping the world, and extentOf then
 * reads the lowest and highest points from the renderers' world bounds. On these rest the checks
 * of height, ground contact and sitting, while the walking speed and the phone's place come from
 * limb transforms. A further test compares pointers to prove that figures share clips and meshes.
 */
#include "authoring/people/FigureBuilder.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// Starts inside out so that the first bounds measured replace both values; with nothing measured,
// bottom stays above top.
struct Extent {
    float bottom = 1e9f, top = -1e9f;
};

// The figure's lowest and highest point as its limbs now stand.
Extent extentOf(GameObject* figure) {
    Extent e;
    for (MeshRenderer* r : figure->GetComponentsInChildren<MeshRenderer>()) {
        // A held phone is not part of the body and must not affect its measured height.
        if (r->gameObject()->name == "Phone") continue;
        Bounds b = r->worldBounds();
        e.bottom = std::min(e.bottom, b.min.y);
        e.top = std::max(e.top, b.max.y);
    }
    return e;
}

// Picks the clip, sets the time and then samples, so the limbs stand in that pose on return. A
// failed assertion leaves only this helper, and the calling test carries on.
void pose(GameObject* figure, const std::string& clip, float t) {
    auto* a = figure->GetComponent<Animation>();
    ASSERT_TRUE(a->Play(clip)) << clip;
    a->setTime(t);
    a->Sample();
}

class FigureBuilderTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
};

} // namespace

TEST_F(FigureBuilderTest, EveryLookStandsOnItsSolesAtAHumanHeight) {
    int women = 0;
    for (int look = 0; look < FigureBuilder::kLooks; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        GameObject* f = FigureBuilder::build("AI0", nullptr, look);
        // Away from the origin, the soles are expected at y = 3 and heights are measured from
        // there, so the figure must follow its transform.
        f->transform.setPosition({10, 3, -4});
        pose(f, "idle_woman", 0);
        Extent e = extentOf(f);
        EXPECT_NEAR(e.bottom, 3.0f, 0.015f);
        EXPECT_GE(e.top - 3.0f, 1.58f);
        EXPECT_LE(e.top - 3.0f, 1.92f);
        EXPECT_NEAR(e.top - 3.0f, FigureBuilder::look(look).height, 0.03f);
        // The flag adds 0 or 1, and the bounds after the loop demand at least three women and
        // three others among the looks.
        women += FigureBuilder::look(look).woman;
        Destroy(f);
    }
    EXPECT_GE(women, 3);
    EXPECT_LE(women, FigureBuilder::kLooks - 3);
}

// A walking figure's soles stay on the ground through the whole cycle: neither floating nor
// sinking into the platform.
TEST_F(FigureBuilderTest, TheWalkKeepsTheSolesOnTheGround) {
    for (int look : {0, 9}) {
        GameObject* f = FigureBuilder::build("AI0", nullptr, look);
        const float length = f->GetComponent<Animation>()->GetClip("walk")->duration();
        // Sixteen even samples from the start of the clip; the last is at 15/16, just short of its
        // end. The figure is not moved, so the ground is at y = 0.
        for (int k = 0; k < 16; ++k) {
            pose(f, "walk", length * float(k) / 16);
            Extent e = extentOf(f);
            EXPECT_GT(e.bottom, -0.03f) << "look " << look << " at " << k << "/16";
            EXPECT_LT(e.bottom, 0.04f) << "look " << look << " at " << k << "/16";
        }
        Destroy(f);
    }
}

TEST_F(FigureBuilderTest, TheWalkCycleCoversTheWalkingSpeedWithItsStrides) {
    GameObject* f = FigureBuilder::build("AI0", nullptr, 7);
    Transform* foot = f->transform.Find("Body/Hips/LegL/ShinL/FootL");
    // The clip's length is in its own time; the playback speed is applied further down.
    const float length = f->GetComponent<Animation>()->GetClip("walk")->duration();
    // The foot's reach forwards and back over one cycle is one step; two steps a cycle.
    float front = -1e9f, back = 1e9f;
    for (int k = 0; k < 32; ++k) {
        pose(f, "walk", length * float(k) / 32);
        float z = foot->position().z;
        front = std::max(front, z);
        back = std::min(back, z);
    }
    const float stride = 2 * (front - back) * FigureBuilder::look(7).height / FigureBuilder::kModelHeight;
    // Playback speed shortens the real duration of a cycle: a clip of length 1 played at 1.25
    // takes 0.8, so the same stride covers ground faster.
    const float speed = stride / (length / f->GetComponent<Animation>()->speed);
    EXPECT_NEAR(speed, FigureBuilder::kWalkSpeed, 0.35f);
}

TEST_F(FigureBuilderTest, FiguresShareTheirClipsAndMeshesAndHideAPhoneInTheRightHand) {
    GameObject* a = FigureBuilder::build("AI0", nullptr, 3);
    GameObject* b = FigureBuilder::build("AI1", nullptr, 3);
    auto* anim = a->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    std::set<std::string> names;
    for (const char* n :
         {"walk", "sitting", "standing", "idle_man", "idle_woman", "idle_phone", "idle_arms"}) {
        // The null check comes first because two missing clips would also compare equal.
        EXPECT_NE(anim->GetClip(n), nullptr) << n;
        EXPECT_EQ(anim->GetClip(n), b->GetComponent<Animation>()->GetClip(n)) << n;
    }
    // Collects raw mesh pointers in traversal order, so the lists match only if both figures use
    // the very same mesh objects, not equal copies.
    auto meshes = [](GameObject* g) {
        std::vector<const Mesh*> m;
        for (MeshRenderer* r : g->GetComponentsInChildren<MeshRenderer>(true))
            m.push_back(r->mesh.get());
        return m;
    };
    EXPECT_EQ(meshes(a), meshes(b));
    Transform* phone = a->transform.Find("Body/Hips/Torso/ArmR/ForearmR/Phone");
    ASSERT_NE(phone, nullptr);
    EXPECT_FALSE(phone->gameObject()->activeSelf());
    // Every track of every clip finds its limb.
    for (const auto& c : FigureBuilder::clips())
        for (const auto& t : c->tracks)
            EXPECT_NE(a->transform.Find(t.path), nullptr) << c->name << ": " << t.path;
}

// On the phone the hand is at the side of the head, not in front of the chest.
TEST_F(FigureBuilderTest, ThePhoneIsHeldToTheFace) {
    GameObject* f = FigureBuilder::build("AI0", nullptr, 8);
    pose(f, "idle_phone", 1);
    Vector3 phone = f->transform.Find("Body/Hips/Torso/ArmR/ForearmR/Phone")->position();
    // The target is a point 0.125 above the head joint in the head's own space, carried into world
    // space so that it follows the pose.
    Vector3 head = f->transform.Find("Body/Hips/Torso/Head")->TransformPoint({0, 0.125f, 0});
    EXPECT_LT(glm::distance(phone, head), 0.2f);
    pose(f, "sitting", 0);
    Extent e = extentOf(f);
    Vector3 hips = f->transform.Find("Body/Hips")->position();
    // Dividing by the look's scale turns the world height back into model units, in which the seat
    // height is given. At a scale of 0.9, for example, hips at 0.45 count as 0.5.
    EXPECT_NEAR(hips.y / (FigureBuilder::look(8).height / FigureBuilder::kModelHeight),
                FigureBuilder::kSeatHeight, 0.01f);
    EXPECT_GT(e.bottom, -0.03f); // feet on the floor in front of the bench
    EXPECT_LT(e.bottom, 0.06f);
}
