/*
 * Pins down how a node's local and world position, rotation and scale relate, first with values
 * worked out by hand for small scenes, then with a random run that compares kept world values with
 * a fresh walk up the parents. Nodes come from GameObject::Create and their transforms are driven
 * directly, without stepping the world. The random run reads all nodes after each change, so the
 * next change starts from values that are up to date. Random's ranges and seeding are checked here
 * too.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
    // Roll takes right from +X to +Y, and the yaw about Y leaves it there. With yaw first, right
    // would go to -Z and the roll about Z would leave it at -Z, so this tells the two orders
    // apart.
    expectNear(go->transform.right(), {0, 1, 0});
    expectNear(go->transform.forward(), {1, 0, 0});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {340, 0, 0}, {0, 270, 0}, {45, 135, 300}, {80, 10, 5}};
    for (Vector3 e : cases) {
        Quaternion q = math::euler(e);
        Quaternion back = math::euler(math::eulerAngles(q));
        // q and -q are the same rotation, so the dot product may be 1 or -1. Angles are not
        // compared, because several triples can describe one rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
    // What was set reads back unchanged, as a lever's angles must.
    auto* go = GameObject::Create("Lever");
    // 340 and -20 are the same turn, so angles worked back from the rotation could come out as -20
    // and fail the comparison below.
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
    // (0, 1, 1) doubles to (0, 2, 2), the yaw of 90 turns its z into x giving (2, 2, 0), and the
    // parent's position makes it (12, 2, 0).
    expectNear(child->transform.position(), {12, 2, 0});
    expectNear(parent->transform.InverseTransformPoint({12, 2, 0}), {0, 1, 1});

    // Reparenting keeps the world pose unless told otherwise.
    child->transform.SetParent(nullptr, true);
    expectNear(child->transform.position(), {12, 2, 0});
    // With false the local values are kept instead: as a root the child's local position was its
    // world one, (12, 2, 0), and that now counts from the parent.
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
        // Ten possible values over 5000 draws: missing either end by chance is out of the question
        // in practice, so lo and hi must land on 20 and 29.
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

namespace {
// World values worked out afresh from the local ones, the way they were before they were kept.
Matrix4 freshMatrix(const Transform& t) {
    // Walks up to the root and multiplies on the way back, parent on the left, so the local matrix
    // acts first.
    return t.parent() ? freshMatrix(*t.parent()) * t.localMatrix() : t.localMatrix();
}
// Composed from the rotations alone, since a matrix that also carries uneven scale does not give
// its rotation back directly.
Quaternion freshRotation(const Transform& t) {
    return t.parent() ? freshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}
} // namespace

TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeHereAndAbove) {
    // A small tree, changed at random; after each change every node's world values must be exactly
    // what working them out afresh gives.
    std::vector<GameObject*> nodes{GameObject::Create("root")};
    for (int i = 1; i < 9; ++i)
        nodes.push_back(GameObject::Create("n" + std::to_string(i), nodes[size_t(i - 1) / 2]));
    std::mt19937 rng(7);
    auto any = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto anyVec = [&](float lo, float hi) { return Vector3(any(lo, hi), any(lo, hi), any(lo, hi)); };
    auto pick = [&] { return nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)]; };
    for (int step = 0; step < 400; ++step) {
        GameObject* g = pick();
        Transform& t = g->transform;
        const uint64_t before = t.worldChanges();
        switch (step % 11) {
        case 0:
            t.setLocalPosition(anyVec(-5, 5));
            break;
        case 1:
            t.setLocalRotation(math::euler(anyVec(-180, 180)));
            break;
        case 2:
            // Kept away from zero so the matrix can be inverted for the check below.
            t.setLocalScale(anyVec(0.5f, 2));
            break;
        case 3:
            t.setLocalEulerAngles(anyVec(-90, 90));
            break;
        case 4:
            t.setPosition(anyVec(-5, 5));
            break;
        case 5:
            t.setRotation(math::euler(anyVec(-180, 180)));
            break;
        case 6:
            t.Translate(anyVec(-1, 1));
            break;
        case 7:
            t.Rotate(anyVec(-30, 30), Space::World);
            break;
        case 8:
            t.LookAt(anyVec(-9, 9));
            break;
        case 9: {
            // A new parent that is not below it (nor itself), or the scene's root.
            GameObject* p = pick();
            // Going below its own descendant would close a loop of parents, and freshMatrix would
            // then never reach a root.
            if (p->transform.IsChildOf(&t)) p = nullptr;
            // This case comes at steps 9, 20, 31 and so on, odd and even in turn, so both ways of
            // reparenting are used.
            t.SetParent(p ? &p->transform : nullptr, step % 2 == 0);
            break;
        }
        case 10: // a copy of a leaf, so the tree stays small
            if (g->children().empty()) nodes.push_back(Instantiate(*g, pick()));
            break;
        }
        // Cases 9 and 10 are left out: the new parent may be the one it already has, and a copy
        // does not move g itself.
        if (step > 0 && step % 11 < 9) { // every node was read after the last step
            EXPECT_GT(t.worldChanges(), before) << step;
        }
        for (GameObject* n : nodes) {
            // Compared exactly, not within a tolerance, so the kept matrix has to match the
            // products of freshMatrix to the last bit.
            ASSERT_EQ(n->transform.localToWorldMatrix(), freshMatrix(n->transform)) << step << " " << n->name;
            ASSERT_EQ(n->transform.worldToLocalMatrix(), glm::inverse(freshMatrix(n->transform))) << step;
            ASSERT_EQ(n->transform.rotation(), freshRotation(n->transform)) << step << " " << n->name;
        }
    }
}
