// GameObject::Find by name goes through the engine's index of names; it must find what a walk of
// the scenes finds (test builds also check every Find against the walk).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmora;

namespace {

class FindByName : public ::testing::Test {
  protected:
    HeadlessWorld world;
};

TEST_F(FindByName, FollowsRenamesBothWays) {
    GameObject* g = GameObject::Create("Lever");
    g->name = "Handle";
    EXPECT_EQ(GameObject::Find("Lever"), nullptr);
    EXPECT_EQ(GameObject::Find("Handle"), g);
    g->name += "Bar";
    EXPECT_EQ(GameObject::Find("HandleBar"), g);
    std::string other = "Knob";
    g->name = other;
    EXPECT_EQ(GameObject::Find("Knob"), g);
    GameObject* h = GameObject::Create("Other");
    h->name = g->name; // same name, later in the scene: the first stays found
    EXPECT_EQ(GameObject::Find("Knob"), g);
    g->name = "Gone";
    EXPECT_EQ(GameObject::Find("Knob"), h);
}

TEST_F(FindByName, IgnoresInactiveDestroyedAndTheirChildren) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
    parent->SetActive(true);
    EXPECT_EQ(GameObject::Find("Child"), child);
    Destroy(parent);
    EXPECT_EQ(GameObject::Find("Child"), nullptr); // destruction waits for the frame's end
    world.step();
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
    EXPECT_EQ(GameObject::Find("Child"), nullptr);
}

TEST_F(FindByName, TheFirstInTheWalkWinsAmongNamesakes) {
    // Depth first: a root's deepest child comes before the next root; the active scene before
    // the objects kept across loads.
    GameObject* kept = GameObject::Create("Twin");
    DontDestroyOnLoad(kept);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* late = GameObject::Create("Twin", b);
    GameObject* deep = GameObject::Create("Twin", GameObject::Create("Mid", a));
    EXPECT_EQ(GameObject::Find("Twin"), deep);
    deep->transform.SetParent(nullptr); // now the last root
    EXPECT_EQ(GameObject::Find("Twin"), late);
    late->SetActive(false);
    EXPECT_EQ(GameObject::Find("Twin"), deep);
    deep->name = "Single";
    EXPECT_EQ(GameObject::Find("Twin"), kept);
}

TEST_F(FindByName, ManyNamesakesStillFindTheFirst) {
    GameObject* first = nullptr;
    for (int i = 0; i < 40; ++i) {
        GameObject* g = GameObject::Create("Post", i % 2 ? GameObject::Create("Group") : nullptr);
        if (i == 7) first = g;
        if (i < 7) g->SetActive(false);
    }
    EXPECT_EQ(GameObject::Find("Post"), first);
}

TEST_F(FindByName, CopiesAndPathsAreFound) {
    GameObject* car = GameObject::Create("Car");
    GameObject::Create("Door", car);
    GameObject* copy = Instantiate(*car);
    EXPECT_EQ(GameObject::Find("Car(Clone)"), copy);
    EXPECT_EQ(GameObject::Find("Car(Clone)/Door"), copy->transform.GetChild(0)->gameObject());
    EXPECT_EQ(GameObject::Find("Door"), car->transform.GetChild(0)->gameObject());
}

} // namespace

namespace {
// Changing a name in place would slip past the index: only = and += change one.
template <class N> constexpr bool changesInPlace = requires(N& n) {
    n.clear();
}
|| requires(N& n) {
    n.append("x");
}
|| requires(N& n) {
    n[0] = 'x';
}
|| requires(N& n) {
    n.push_back('x');
};
template <class N> constexpr bool assigns = requires(N& n) {
    n = "x";
    n += "y";
    n = std::string("z");
};
static_assert(!changesInPlace<ObjectName>);
static_assert(changesInPlace<std::string>);
static_assert(assigns<ObjectName>);
} // namespace
