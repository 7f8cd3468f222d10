/*
 * Checks box raycasts and contact callbacks against positions worked out by hand. Raycasts are
 * compared by distance, point, normal and the object hit. For contacts, boxes are moved,
 * world.step() compares them where they now stand, and Listener components write what they are
 * told into the shared contacts list, which has to be emptied before a test uses it. The expected
 * counts depend on who listens: a contact between two listening objects gives two entries, one
 * with a single listener gives one.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace velmora;

namespace {

constexpr float kSqrt2 = 1.41421356f;

// The size is in local units and centred on pos, so the default box spans half a unit either side
// of it.
GameObject* box(const char* name, Vector3 pos, Vector3 size = Vector3(1), Vector3 euler = Vector3(0)) {
    GameObject* go = GameObject::Create(name);
    go->transform.setPosition(pos);
    go->transform.setEulerAngles(euler);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

class Raycast : public ::testing::Test {
  protected:
    void TearDown() override { Physics::resetStatics(); }
    HeadlessWorld world;
};

TEST_F(Raycast, HitsARotatedBoxOnItsSlantedFace) {
    box("Diamond", {0, 0, 0}, Vector3(2), {0, 45, 0}); // a diamond |x| + |z| <= sqrt 2 seen from above
    RaycastHit hit;
    // At z 0.5 the slanted face is at x = -(1.4142 - 0.5) = -0.9142, so a ray from x -10 travels
    // 9.0858.
    ASSERT_TRUE(Physics::Raycast({{-10, 0, 0.5f}, {1, 0, 0}}, hit));
    EXPECT_NEAR(hit.distance, 10 - (kSqrt2 - 0.5f), 1e-4);
    EXPECT_NEAR(hit.point.x, -(kSqrt2 - 0.5f), 1e-4);
    EXPECT_NEAR(hit.normal.x, -1 / kSqrt2, 1e-4);
    EXPECT_NEAR(std::abs(hit.normal.z), 1 / kSqrt2, 1e-4);
    EXPECT_EQ(hit.gameObject->name, "Diamond");
    EXPECT_EQ(hit.transform, &hit.gameObject->transform);
    // Near the diamond's tip the ray enters far behind its axis-aligned bounds.
    ASSERT_TRUE(Physics::Raycast({{-10, 0, 1.3f}, {1, 0, 0}}, hit));
    EXPECT_NEAR(hit.point.x, -(kSqrt2 - 1.3f), 1e-4);
    // Inside the bounds, outside the box itself.
    EXPECT_FALSE(Physics::Raycast({{1.2f, 10, 1.2f}, {0, -1, 0}}, hit));
}

TEST_F(Raycast, ContainsPointAndBoundsOfARotatedBox) {
    GameObject* go = box("Plank", {0, 0, 0}, {4, 1, 0.5f}, {0, 45, 0});
    auto* c = go->GetComponent<BoxCollider>();
    // Half sizes 2 and 0.25 turned by 45 degrees reach (2 + 0.25) / 1.4142 = 1.591 along x, so 1.2
    // lies within the bounds. Yet (1.2, 1.2) is 1.697 from the centre across the plank, whose half
    // thickness is 0.25.
    Bounds b = c->worldBounds();
    EXPECT_NEAR(b.max.x, (2 + 0.25f) / kSqrt2, 1e-4);
    EXPECT_NEAR(b.max.y, 0.5f, 1e-4);
    EXPECT_TRUE(b.contains({1.2f, 0, 1.2f}));
    EXPECT_FALSE(c->ContainsPoint({1.2f, 0, 1.2f}));
    // Mirrored in z, the same 1.697 runs along the plank, under its half length of 2.
    EXPECT_TRUE(c->ContainsPoint({1.2f, 0, -1.2f})); // along the plank's length
}

TEST_F(Raycast, ChildOfAScaledParentCoversTheScaledBox) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform.setLocalScale({2, 1, 1});
    parent->transform.setPosition({5, 0, 0});
    GameObject* child = box("Child", {0, 0, 0});
    // With false the child keeps its local position of zero, which puts it at the parent's x 5.
    // The collider's centre of 0.5 is then doubled by the parent's scale: 5 + 1 = 6.
    child->transform.SetParent(&parent->transform, false);
    child->GetComponent<BoxCollider>()->center = {0.5f, 0, 0};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {2, 0, 0}}, hit)); // direction need not be unit
    EXPECT_NEAR(hit.distance, 5, 1e-4);                         // centre at x 6, half width 1
    EXPECT_NEAR(child->GetComponent<BoxCollider>()->worldBounds().max.x, 7, 1e-4);
}

struct Case {
    const char* name;
    void (*setup)(GameObject& nearBox);
    // Bit n stands for layer n, so ~(1u << 8) leaves out the near box, which is on layer 8.
    uint32_t mask;
    float maxDistance;
    const char* expected; // name of the box hit, or "" for none
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RaycastNearest : public Raycast, public ::testing::WithParamInterface<Case> {};

TEST_P(RaycastNearest, PicksTheNearestEligibleBox) {
    // Unit boxes, so the ray from the origin meets Near at z 4.5 and Far at 19.5. That is why a
    // limit of 4.0 hits nothing and 4.6 hits Near.
    box("Far", {0, 0, 20});
    GameObject* near = box("Near", {0, 0, 5});
    near->layer = 8;
    GetParam().setup(*near);
    // Setup runs before this frame, so the Destroyed case is cast a frame after its Destroy call.
    world.step();
    RaycastHit hit;
    bool got = Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit, GetParam().maxDistance, GetParam().mask);
    std::string expected = GetParam().expected;
    EXPECT_EQ(got, !expected.empty());
    if (got) {
        EXPECT_EQ(hit.gameObject->name, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastNearest,
    ::testing::Values(Case{"Nearest", [](GameObject&) {}, ~0u, 1e9f, "Near"},
                      Case{"MaskedOutLayer", [](GameObject&) {}, ~(1u << 8), 1e9f, "Far"},
                      Case{"OnlyThatLayer", [](GameObject&) {}, 1u << 8, 1e9f, "Near"},
                      Case{"InactiveObject", [](GameObject& g) { g.SetActive(false); }, ~0u, 1e9f, "Far"},
                      Case{"DisabledCollider",
                           [](GameObject& g) { g.GetComponent<BoxCollider>()->setEnabled(false); }, ~0u, 1e9f,
                           "Far"},
                      Case{"Destroyed", [](GameObject& g) { Destroy(&g); }, ~0u, 1e9f, "Far"},
                      Case{"TriggerIsHit",
                           [](GameObject& g) { g.GetComponent<BoxCollider>()->isTrigger = true; }, ~0u, 1e9f,
                           "Near"},
                      Case{"BeyondMaxDistance", [](GameObject&) {}, ~0u, 4.0f, ""},
                      Case{"WithinMaxDistance", [](GameObject&) {}, ~0u, 4.6f, "Near"},
                      Case{"StartsInside",
                           [](GameObject& g) {
                               // The ray now starts at the box's centre; a box around the start is
                               // passed over and Far is hit.
                               g.transform.setPosition({0, 0, 0});
                           },
                           ~0u, 1e9f, "Far"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Raycast, ReactivatedBoxIsHitAgain) {
    GameObject* go = box("Box", {0, 0, 5});
    // No frame is stepped in this test, so both changes have to reach the raycast at once.
    go->SetActive(false);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    go->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
}

// ---------------------------------------------------------------- contacts

struct Contact {
    // Names are copied, so an entry stays readable after its object is destroyed.
    std::string kind, self, other;
};
std::vector<Contact> contacts;

struct Listener : Component {
    bool throwOnContact = false;
    void OnCollisionEnter(const Collision& c) override { hear("collision", c); }
    void OnTriggerEnter(const Collision& c) override { hear("trigger", c); }
    void hear(const char* kind, const Collision& c) {
        // Recorded before any throw, so a callback that throws still counts as heard.
        contacts.push_back({kind, gameObject()->name, c.gameObject->name});
        EXPECT_EQ(c.collider->gameObject(), c.gameObject);
        if (throwOnContact) throw std::runtime_error("contact");
    }
};

class Contacts : public ::testing::Test {
  protected:
    void SetUp() override {
        contacts.clear();
        installPhysicsSystem();
        installPhysicsSystem(); // idempotent
        // Unit boxes touch when their centres are 1 apart. The mover is made first, and the order
        // of entries checked below has it told first.
        mover = box("Mover", {-5, 0, 0});
        wall = box("Wall", {0, 0, 0});
        mover->AddComponent<Listener>();
        wall->AddComponent<Listener>();
    }
    void TearDown() override { Physics::resetStatics(); }
    size_t count(const std::string& kind) const {
        return static_cast<size_t>(std::count_if(contacts.begin(), contacts.end(),
                                                 [&](const Contact& c) { return c.kind == kind; }));
    }
    // Moves the mover by `dx` per frame for `frames` frames.
    void slide(float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            mover->transform.Translate({dx, 0, 0}, Space::World);
            world.step();
        }
    }

    HeadlessWorld world;
    GameObject* mover = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(Contacts, EnterFiresOnceOnBothSidesWhenTheOverlapBegins) {
    world.step();
    slide(1, 3); // mover at -2: apart
    EXPECT_TRUE(contacts.empty());
    // Touching faces count as overlap: the mover's right face and the wall's left face are both at
    // -0.5.
    slide(1, 1); // at -1: the faces touch
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].kind, "collision");
    EXPECT_EQ(contacts[0].self, "Mover");
    EXPECT_EQ(contacts[0].other, "Wall");
    EXPECT_EQ(contacts[1].self, "Wall");
    EXPECT_EQ(contacts[1].other, "Mover");
    slide(0.25f, 6); // deeper in and through: still one contact
    EXPECT_EQ(contacts.size(), 2u);
    // Going from 0.5 to 2.5 ends the contact, and coming back to 0.5 starts another with two more
    // entries.
    slide(1, 2);  // out the far side
    slide(-1, 2); // and back in: a new contact
    EXPECT_EQ(contacts.size(), 4u);
}

TEST(ContactsStep, TheFirstColliderBringsTheContactStep) {
    HeadlessWorld world;
    contacts.clear();
    // Nothing has called installPhysicsSystem in this test; adding a collider is what brings the
    // system in.
    EXPECT_FALSE(Engine::instance().system<PhysicsSystem>());
    box("A", {0, 0, 0})->AddComponent<Listener>();
    box("B", {0.5f, 0, 0});
    world.step();
    ASSERT_TRUE(Engine::instance().system<PhysicsSystem>());
    EXPECT_EQ(contacts.size(), 1u);
}

TEST_F(Contacts, TriggerReportsTriggerEnter) {
    // One trigger in the pair is enough to turn both calls into OnTriggerEnter.
    wall->GetComponent<BoxCollider>()->isTrigger = true;
    slide(1, 5);
    EXPECT_EQ(count("trigger"), 2u);
    EXPECT_EQ(count("collision"), 0u);
}

TEST_F(Contacts, IgnoredPairsAndLayersStaySilent) {
    auto* a = mover->GetComponent<BoxCollider>();
    auto* b = wall->GetComponent<BoxCollider>();
    Physics::IgnoreCollision(a, b);
    EXPECT_TRUE(Physics::GetIgnoreCollision(b, a));
    slide(1, 5);
    EXPECT_TRUE(contacts.empty());
    Physics::IgnoreCollision(a, b, false);
    world.step();
    EXPECT_EQ(contacts.size(), 2u); // still overlapping: it begins now

    contacts.clear();
    slide(1, 3); // out
    mover->layer = 3;
    wall->layer = 9;
    // Set as (9, 3) and asked as (3, 9): the order of the layers does not matter. The mover then
    // goes from 3 back to 0, right onto the wall.
    Physics::IgnoreLayerCollision(9, 3);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 9));
    slide(-1, 3);
    EXPECT_TRUE(contacts.empty());
}

TEST_F(Contacts, OneObjectNeverCollidesWithItselfButAParentAndChildDo) {
    mover->transform.setPosition({20, 0, 0});
    wall->AddComponent<BoxCollider>()->center = {0.3f, 0, 0};
    world.step(2);
    EXPECT_TRUE(contacts.empty());
    GameObject* child = box("Child", {0.5f, 0, 0});
    child->AddComponent<Listener>();
    child->transform.SetParent(&wall->transform);
    world.step();
    // The child's box overlaps both of the wall's: two contacts, each told to both objects.
    EXPECT_EQ(contacts.size(), 4u);
}

TEST_F(Contacts, OrientedBoxesWhoseBoundsOverlapButNotThemselves) {
    mover->transform.setPosition({20, 0, 0});
    wall->transform.setEulerAngles({0, 45, 0});
    wall->GetComponent<BoxCollider>()->size = {4, 1, 0.5f};
    // The corner box starts at 1.2 on x and z while the wall's bounds reach 1.591, so the bounds
    // overlap; the turned plank itself runs the other way, from -x +z to +x -z.
    GameObject* corner = box("Corner", {1.4f, 0, 1.4f}, Vector3(0.4f));
    world.step();
    EXPECT_TRUE(contacts.empty());
    corner->transform.setPosition({1.2f, 0, -1.2f});
    world.step();
    EXPECT_EQ(contacts.size(), 1u); // only the wall listens
}

TEST_F(Contacts, ACallbackThatThrowsOrDestroysDoesNotStopTheOthers) {
    wall->GetComponent<Listener>()->throwOnContact = true;
    std::vector<std::string> reports;
    Engine::exceptionReporter = [&](const std::string& what, const std::string& where) {
        reports.push_back(where + ":" + what);
    };
    slide(1, 5);
    // The lambda holds a reference to the local reports, so it must be gone before this test
    // returns.
    Engine::exceptionReporter = nullptr;
    EXPECT_EQ(contacts.size(), 2u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Listener.OnCollisionEnter:contact");
}

struct Destroyer : Component {
    void OnCollisionEnter(const Collision& c) override { Destroy(c.gameObject); }
};

TEST_F(Contacts, DestroyingTheOtherInACallbackIsSafe) {
    mover->AddComponent<Destroyer>();
    // The mover is told first and destroys the wall before the wall's own call, which still comes.
    slide(1, 5);
    world.step();
    EXPECT_FALSE(GameObject::Find("Wall"));
    EXPECT_EQ(contacts.size(), 2u);
}

TEST_F(Contacts, BoxesFollowAMovingParentAndAChangedSizeAndOnlyThoseAreWorkedOutAgain) {
    GameObject* carrier = GameObject::Create("Carrier");
    mover->transform.SetParent(&carrier->transform);
    world.step();
    PhysicsSystem* ps = Engine::instance().system<PhysicsSystem>();
    world.step();
    // boxesUpdated covers the last step alone, which is why a quiet frame gives 0 after the frame
    // that first set the boxes up.
    EXPECT_EQ(ps->boxesUpdated(), 0u); // nothing moved
    carrier->transform.Translate({4, 0, 0}, Space::World);
    world.step(); // the mover at -1, carried: the faces touch
    EXPECT_EQ(ps->boxesUpdated(), 1u);
    EXPECT_EQ(count("collision"), 2u);
    carrier->transform.Translate({-2, 0, 0}, Space::World);
    world.step(); // at -3: apart
    // Half of 5 is 2.5, so the wall's left face comes out to meet the right face of the mover at
    // -3.
    wall->GetComponent<BoxCollider>()->size = {5, 1, 1};
    world.step(); // the wall now reaches -2.5: touching again
    EXPECT_EQ(ps->boxesUpdated(), 1u);
    EXPECT_EQ(count("collision"), 4u);
}

TEST_F(Contacts, AColliderDisabledAndEnabledAgainOrAddedLaterTakesPart) {
    world.step();
    auto* c = mover->GetComponent<BoxCollider>();
    c->setEnabled(false);
    slide(1, 4); // at -1 while disabled: nothing
    EXPECT_TRUE(contacts.empty());
    c->setEnabled(true);
    world.step();
    EXPECT_EQ(count("collision"), 2u);
    GameObject* late = box("Late", {5, 0, 0});
    late->AddComponent<Listener>();
    world.step();
    // The wall now spans 4 to 5 and the late box 4.5 to 5.5.
    wall->transform.setPosition({4.5f, 0, 0});
    world.step();
    EXPECT_EQ(count("collision"), 4u); // the wall and the late box; the mover is left behind
}

TEST_F(Contacts, TheSweepTestsOnlyNearbyPairs) {
    // A route's worth of line-side boxes 10 m apart along z, and a train passing them.
    for (int i = 0; i < 1000; ++i)
        box("Post", {3, 0, i * 10.0f});
    // Reaches from z -26 to -14, short of the first post at -0.5. Testing all pairs of boxes would
    // take about half a million tests.
    mover->transform.setPosition({3, 0, -20});
    mover->GetComponent<BoxCollider>()->size = {1, 1, 12};
    world.step();
    PhysicsSystem* ps = Engine::instance().system<PhysicsSystem>();
    EXPECT_LT(ps->narrowTests(), 10u);
    // 30 frames of 3 m go from -20 to 70. A step is shorter than the 12 m box, so no post is
    // jumped over.
    for (int f = 0; f < 30; ++f) {
        mover->transform.Translate({0, 0, 3}, Space::World);
        world.step();
    }
    // Passing posts at z 0 ... 70 (the box reaches 6 m either side of its centre at z 70); only
    // the mover listens.
    EXPECT_EQ(count("collision"), 8u);
}

} // namespace
