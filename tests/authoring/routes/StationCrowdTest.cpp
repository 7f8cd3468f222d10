// The waiting passengers each route scene carries: one crowd per platform and direction served,
// its points on the platform's paving clear of the edge, its figures standing on the surface.
#include "authoring/routes/RouteWorld.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/route/StationScript.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// Height of the highest upward face of `mesh` (world coordinates) under the point, if any.
std::optional<float> surfaceUnder(const MeshRenderer& r, Vector3 p) {
    const Mesh& m = *r.mesh;
    std::optional<float> best;
    // Three indices make one triangle. The i + 2 bound ignores an incomplete last group and copes
    // with an empty mesh, where size() - 2 would wrap round.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = r.transform().TransformPoint(m.positions[m.indices[i]]);
        Vector3 b = r.transform().TransformPoint(m.positions[m.indices[i + 1]]);
        Vector3 c = r.transform().TransformPoint(m.positions[m.indices[i + 2]]);
        Vector3 n = glm::cross(b - a, c - a);
        // Slivers go first because normalising a zero vector gives no usable direction. The 0.9
        // then drops faces tilted more than about 26 degrees and those facing down. What remains
        // has a real area in plan, so the division by d below is never by zero.
        if (glm::length(n) < 1e-9f || glm::normalize(n).y < 0.9f) continue;
        // Barycentric coordinates in the ground plane.
        float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        // With a, b and c at (0,0), (0,2) and (2,0) in x and z, the point (0.5, 0.5) gives d = -4
        // and weights 0.5, 0.25 and 0.25.
        float w0 = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
        float w1 = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
        float w2 = 1 - w0 - w1;
        // A negative weight means the point is outside that edge. The small allowance keeps a
        // point on the seam between two triangles from being missed by both.
        if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
        // The weights blend the corner heights: 1, 1 and 1.3 with weights 0.5, 0.25 and 0.25 give
        // 1.075.
        float y = w0 * a.y + w1 * b.y + w2 * c.y;
        if (!best || y > *best) best = y;
    }
    return best;
}

template <int R> struct RouteNumber { static constexpr int value = R; };

// One route built once for all the cases of its suite.
template <class T> class StationCrowdTest : public ::testing::Test {
  protected:
    static constexpr int kRoute = T::value;
    static inline std::unique_ptr<HeadlessWorld> world;
    static inline std::unique_ptr<RouteWorld> route;
    // Borrowed pointers into the built scene, valid only while the route lives, so tear-down
    // clears them before it resets the route.
    static inline std::vector<game::StationScript*> scripts;

    static void SetUpTestSuite() {
        world = std::make_unique<HeadlessWorld>();
        route = std::make_unique<RouteWorld>(kRoute);
        route->build();
        scripts.clear();
        // Only direct children of "Stations" are looked at, and those without a StationScript are
        // passed over.
        Transform& stations = GameObject::Find("Stations")->transform;
        for (int i = 0; i < stations.childCount(); ++i)
            if (auto* s = stations.GetChild(i)->gameObject()->template GetComponent<game::StationScript>())
                scripts.push_back(s);
    }
    static void TearDownTestSuite() {
        scripts.clear();
        route.reset();
        world.reset();
    }
};

struct RouteName {
    template <class T> static std::string GetName(int) { return "Route" + std::to_string(T::value); }
};
using Routes = ::testing::Types<RouteNumber<1>, RouteNumber<2>, RouteNumber<3>>;
TYPED_TEST_SUITE(StationCrowdTest, Routes, RouteName);

} // namespace

// Double track: a platform per direction and station; route 3's single track: one platform per
// station, numbered in the forward direction, serving both.
TYPED_TEST(StationCrowdTest, EveryStopOfEitherDirectionHasItsCrowd) {
    std::set<std::pair<int, int>> served;
    // A set hides duplicates, so a second crowd for the same stop has to be caught on insertion;
    // the comparison below could not see it.
    for (auto* s : this->scripts)
        EXPECT_TRUE(served.insert({s->spline, s->station}).second) << s->gameObject()->name;
    std::set<std::pair<int, int>> expected;
    // This makes six stops for route 3 and twelve for the others.
    for (int st = 1; st <= 6; ++st) {
        expected.insert({0, st});
        if (TestFixture::kRoute != 3) expected.insert({1, st});
    }
    EXPECT_EQ(served, expected);
}

TYPED_TEST(StationCrowdTest, ACrowdHasItsFiguresPointsAndPaths) {
    for (auto* s : this->scripts) {
        SCOPED_TRACE(s->gameObject()->name);
        ASSERT_TRUE(s->peopleParent && s->idleParent && s->sittingParent);
        for (int i = 0; i < 9; ++i) {
            Transform* f = s->peopleParent->transform.Find("AI" + std::to_string(i));
            ASSERT_NE(f, nullptr);
            auto* a = f->gameObject()->GetComponent<Animation>();
            ASSERT_NE(a, nullptr);
            for (const char* n : {"walk", "sitting", "standing", "idle_woman", "idle_phone"})
                EXPECT_NE(a->GetClip(n), nullptr) << n;
            EXPECT_NE(f->Find("Body/Hips/Torso/ArmR/ForearmR/Phone"), nullptr);
        }
        for (int i = 0; i < 20; ++i) {
            EXPECT_NE(s->idleParent->transform.Find("cp" + std::to_string(i)), nullptr) << i;
            EXPECT_NE(s->sittingParent->transform.Find("Sit" + std::to_string(i)), nullptr) << i;
        }
        // Walking paths sit in slots 1 and 2. Slot 0 exists but must stay empty, so code that goes
        // through the paths starts at 1.
        ASSERT_EQ(s->walkingParent.size(), 3u);
        EXPECT_FALSE(s->walkingParent[0]);
        for (int p = 1; p <= 2; ++p) {
            ASSERT_TRUE(s->walkingParent[size_t(p)]) << p;
            EXPECT_GE(s->walkingParent[size_t(p)]->transform.childCount(), 3) << p;
            EXPECT_NE(s->walkingParent[size_t(p)]->transform.Find("0"), nullptr);
        }
    }
}

// Standing points, seats, checkpoints and figures stand on the platform's surface, on the paving
// clear of the edge (1.2 m and more from it) and not beyond the platform's ends.
TYPED_TEST(StationCrowdTest, EveryoneStandsOnThePlatformAwayFromTheEdge) {
    const Alignment& line = this->route->alignment();
    for (auto* s : this->scripts) {
        SCOPED_TRACE(s->gameObject()->name);
        auto* body = s->transform().Find("Body")->gameObject()->template GetComponent<MeshRenderer>();
        // The layout numbers stations in the forward direction, while a script counts them in its
        // own. On double track, direction 1's station 2 is therefore the layout's station 5, and
        // the track must match too; on route 3 the number is used as it stands.
        const TrackLayout::Platform* platform = nullptr;
        for (const auto& p : this->route->layout().platforms())
            if (p.main &&
                p.station == (TestFixture::kRoute == 3 || s->spline == 0 ? s->station : 7 - s->station) &&
                (TestFixture::kRoute == 3 || p.track == s->spline))
                platform = &p;
        ASSERT_NE(platform, nullptr);
        std::vector<Transform*> points;
        for (const Ref<GameObject>& parent : {s->idleParent, s->sittingParent, s->peopleParent})
            for (int i = 0; i < parent->transform.childCount(); ++i)
                points.push_back(parent->transform.GetChild(i));
        for (size_t k = 1; k < s->walkingParent.size(); ++k)
            for (int i = 0; i < s->walkingParent[k]->transform.childCount(); ++i)
                points.push_back(s->walkingParent[k]->transform.GetChild(i));
        for (Transform* t : points) {
            Vector3 p = t->position();
            // The lookup ignores the point's own height, so a floating or sunken point still finds
            // the surface and is then caught by the 2 cm check.
            std::optional<float> ground = surfaceUnder(*body, p);
            ASSERT_TRUE(ground) << t->gameObject()->name << " is off the platform";
            EXPECT_NEAR(p.y, *ground, 0.02f) << t->gameObject()->name;
            Vector2 ud = line.project(p, (platform->range.from + platform->range.to) * 0.5f, 600);
            // The edge is asked for at the point's own place along the line. The absolute value
            // does not tell which side of the edge the point is on; that it is on the platform was
            // settled by the surface check.
            EXPECT_GE(std::abs(ud.y - platform->edge(ud.x, this->route->layout())), 1.2f)
                << t->gameObject()->name;
            EXPECT_TRUE(platform->range.contains(ud.x)) << t->gameObject()->name;
        }
        // The figures' soles on the surface as they idle.
        for (int i = 0; i < 9; ++i) {
            GameObject* f = s->peopleParent->transform.Find("AI" + std::to_string(i))->gameObject();
            float bottom = 1e9f;
            // The lowest point of the whole figure is taken from its renderers' world bounds,
            // leaving out the phone, which is no part of the soles.
            for (MeshRenderer* r : f->template GetComponentsInChildren<MeshRenderer>(true))
                if (r->gameObject()->name != "Phone") bottom = std::min(bottom, r->worldBounds().min.y);
            // The result can be dereferenced because the figures were among the points above, and
            // the case would have ended there had one been off the platform.
            EXPECT_NEAR(bottom, *surfaceUnder(*body, f->transform.position()), 0.03f) << f->name;
        }
    }
}
