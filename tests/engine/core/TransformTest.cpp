#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {
void expectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
class TransformTest : public ::testing::Test {
  protected:
    HeadlessWorld world;
};
} // namespace

TEST_F(TransformTest, EulerOrderIsRollThenPitchThenYaw) {
    auto* go = GameObject::Create("T");
    go->transform.setEulerAngles({90, 90, 0});
    // Pitch 90 turns forward down (-Y); yaw 90 then leaves it down.
    expectNear(go->transform.forward(), {0, -1, 0});
    go->transform.setEulerAngles({0, 90, 0});
    expectNear(go->transform.forward(), {1, 0, 0});
    go->transform.setEulerAngles({0, 0, 90});
    expectNear(go->transform.right(), {0, 1, 0});
    // Combined: roll is applied first, yaw last.
    go->transform.setEulerAngles({0, 90, 90});
    expectNear(go->transform.right(), {0, 1, 0});
    expectNear(go->transform.forward(), {1, 0, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {340, 0, 0}, {0, 270, 0}, {45, 135, 300}, {80, 10, 5}};
    for (Vector3 e : cases) {
        Quaternion q = math::euler(e);
        Quaternion back = math::euler(math::eulerAngles(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // What was set reads back unchanged, as a lever's angles must.
    auto* go = GameObject::Create("Lever");
    go->transform.setLocalEulerAngles({340, 0, 0});
    expectNear(go->transform.localEulerAngles(), {340, 0, 0});
}

TEST_F(TransformTest, HierarchyAndWorldSpace) {
    auto* parent = GameObject::Create("Car");
    parent->transform.setPosition({10, 0, 0});
    parent->transform.setEulerAngles({0, 90, 0});
    parent->transform.setLocalScale({2, 2, 2});
    auto* child = GameObject::Create("CamPos0", parent);
    child->transform.setLocalPosition({0, 1, 1});
    expectNear(child->transform.position(), {12, 2, 0});
    expectNear(parent->transform.InverseTransformPoint({12, 2, 0}), {0, 1, 1});

    // Reparenting keeps the world pose unless told otherwise.
    child->transform.SetParent(nullptr, true);
    expectNear(child->transform.position(), {12, 2, 0});
    child->transform.SetParent(&parent->transform, false);
    expectNear(child->transform.localPosition(), {12, 2, 0});

    EXPECT_EQ(parent->transform.Find("CamPos0"), &child->transform);
    auto* deep = GameObject::Create("DoorL", GameObject::Create("Double", parent));
    EXPECT_EQ(parent->transform.Find("Double/DoorL"), &deep->transform);
    EXPECT_EQ(parent->transform.Find("Double/Nope"), nullptr);
    EXPECT_EQ(parent->transform.GetChild(1)->gameObject()->name, "Double");
    EXPECT_EQ(parent->transform.childCount(), 2);
}

TEST_F(TransformTest, LookAtAndRotate) {
    auto* cam = GameObject::Create("Cam");
    cam->transform.setPosition({0, 0, 0});
    cam->transform.LookAt({0, 0, -5});
    expectNear(cam->transform.forward(), {0, 0, -1});
    cam->transform.LookAt({3, 0, 0});
    expectNear(cam->transform.forward(), {1, 0, 0});
    auto* turntable = GameObject::Create("Turntable");
    turntable->transform.Rotate({0, 1, 0}, 90);
    expectNear(turntable->transform.forward(), {1, 0, 0});
}

TEST_F(TransformTest, FindSeesOnlyActiveObjectsAndTags) {
    auto* a = GameObject::Create("Signal1");
    a->tag = "Signal";
    auto* b = GameObject::Create("Signal2");
    b->tag = "Signal";
    auto* hidden = GameObject::Create("Hidden");
    hidden->tag = "Signal";
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Signal2"), b);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Signal").size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Signal"), a);
}

TEST(RandomTest, WholeRangesExcludeTheUpperBoundFractionalIncludeBoth) {
    Random::InitState(7);
    int lo = 100, hi = -100;
    for (int i = 0; i < 5000; ++i) {
        int v = Random::Range(20, 30);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 20);
    EXPECT_EQ(hi, 29);
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
    }
    Random::InitState(42);
    int first = Random::Range(0, 1000000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}
