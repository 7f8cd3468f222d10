/*
 * Builds each of the three routes once in a headless engine and checks the finished world against
 * the route's tables: spline lengths, stopping marks, platforms, signals, buffer stops, ground,
 * tunnel zones and scenery. The suite setup makes the engine first and the route second, and every
 * case then reads that one shared world. Positions mostly travel one way: a distance along a
 * spline becomes a world point, which the alignment projects back to metres along the line and
 * metres sideways. Since the world is shared, a case must leave it, and the game's static state,
 * as it found them.
 */
#include "authoring/routes/RouteWorld.h"
#include "authoring/routes/RouteScenes.h"
#include "authoring/routes/RouteTerrain.h"
#include "authoring/routes/SignalBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/testing/HeadlessWorld.h"
#include "game/drive/Game.h"
#include "game/route/DoorsOpen.h"
#include "game/route/SignalManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// Indexed by route, direction and station, with stations counted from 1 in the direction's own
// order of travel. Station k of direction 0 is therefore station 7 - k of direction 1.
const auto& kStationPos = game::Game::stationPos;
// The lengths as the other trains' tables give them.
constexpr float kSplineLength[4][2] = {{0, 0}, {12836.7f, 12859.8f}, {12000, 11992}, {12868, 12868}};
// Row 0 only keeps the route number usable as an index. Routes 1 and 2 fill two entries and leave
// the other six at zero, so a reader must stop at the route's own count of AI splines.
constexpr float kAiSplineLength[4][8] = {
    {},
    {12836.7f, 12859.8f},
    {12000, 11992},
    {5101, 1557, 1214, 3969, 5101, 1557, 1214, 3969},
};
// The other trains' stops along each AI spline of route 3.
const std::vector<float> kAiStops[8] = {{2257, 4866},      {}, {881}, {800, 3904},
                                        {715, 3381, 5435}, {}, {770}, {3332}};

// Typed test suites are parameterised by types, not values, so the route number is wrapped in a
// type of its own.
template <int R> struct RouteNumber { static constexpr int value = R; };

// One route built once for all the cases of its suite.
template <class T> class RouteWorldTest : public ::testing::Test {
  protected:
    static constexpr int route = T::value;
    // Static, because gtest makes a new fixture object for each case while the built route has to
    // outlast them all. Each route's instantiation of the template has its own copy of these.
    static inline std::unique_ptr<HeadlessWorld> world;
    static inline std::unique_ptr<RouteWorld> built;
    static inline GameObject* environment = nullptr;

    // The engine must exist before the route is built in it, and teardown runs the other way
    // round, so the route is released while its engine is still there.
    static void SetUpTestSuite() {
        world = std::make_unique<HeadlessWorld>();
        built = std::make_unique<RouteWorld>(route);
        environment = built->build();
    }
    static void TearDownTestSuite() {
        built.reset();
        world.reset();
    }
    // Gives null when the group object or its SplineGroup is missing, so a case can fail with an
    // assertion instead of a crash.
    static Spline* spline(const char* group, int i) {
        GameObject* g = GameObject::Find(group);
        if (!g) return nullptr;
        auto* sg = g->GetComponent<SplineGroup>();
        return sg ? sg->get(i) : nullptr;
    }
};

// Makes gtest name the suites by route number, such as Route3, where it would otherwise use the
// zero-based index of the type.
struct RouteName {
    template <class T> static std::string GetName(int) { return "Route" + std::to_string(T::value); }
};
using Routes = ::testing::Types<RouteNumber<1>, RouteNumber<2>, RouteNumber<3>>;
TYPED_TEST_SUITE(RouteWorldTest, Routes, RouteName);

} // namespace

TYPED_TEST(RouteWorldTest, MainSplinesHaveTheTablesLengths) {
    constexpr int route = TestFixture::route;
    for (int dir = 0; dir < 2; ++dir) {
        Spline* s = this->spline("Main Spline Group", dir);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->initialized());
        EXPECT_NEAR(s->Length(), kSplineLength[route][dir], 0.01f) << "direction " << dir;
    }
}

TYPED_TEST(RouteWorldTest, SecondTrackRunsAtItsSpacingBesideTheFirstOnTheLaidRails) {
    RouteWorld& b = *this->built;
    const RouteData& data = b.data();
    const Alignment& line = b.alignment();
    const TrackLayout& layout = b.layout();
    // Direction 1's track on double-track routes; the other trains' track of a single-track line
    // where it keeps its distance (AI spline 0 ends before the island platform swings it out).
    Spline* s = data.tracks == 2 ? this->spline("Main Spline Group", 1) : this->spline("AI Spline Group", 0);
    const int track = data.tracks == 2 ? 1 : 2;
    // Start and sense of travel of the spline in the line's metres, used to guess where each
    // sample projects. Direction 1 runs against the line, so its sample at 100 m is sought near
    // spline1Start - 100.
    const float from = data.tracks == 2 ? data.spline1Start : data.aiSegments[0].from;
    const float direction = data.tracks == 2 ? -1.0f : float(data.aiSegments[0].direction);
    // Signed: the sign tells on which side of the line the track lies, so a track mirrored to the
    // wrong side fails even at the right distance.
    const float spacing = data.tracks == 2 ? float(data.neighbourSide) * data.trackSpacing : data.aiOffset;
    ASSERT_NE(s, nullptr);
    int checked = 0;
    for (float m = 0; m < s->Length(); m += 10) {
        Vector3 p = s->GetPositionAtDistance(m);
        float guess = from + direction * m;
        Vector2 ud = line.project(p, guess, 120);
        // The spline lies the spacing off the line, over the rails the track builder laid, at rail
        // height; between control points 20 m apart the curve strays a few centimetres where a
        // curve of the line begins.
        EXPECT_NEAR(ud.y, spacing, 0.06f) << "at " << m << " m";
        // The same sideways distance is held against the layout at the projected position, so the
        // spline and the laid track cannot drift apart while each still looks plausible alone.
        EXPECT_NEAR(ud.y, layout.offset(track, ud.x), 0.06f) << "at " << m << " m";
        EXPECT_NEAR(p.y, line.point(ud.x).y, 0.03f) << "at " << m << " m";
        ++checked;
    }
    // Keeps the loop from passing on a stub of a spline: at 10 m steps, more than 400 samples need
    // over 4000 m. Route 3's AI spline 0, at about 5101 m, gives 511.
    EXPECT_GT(checked, 400);
}

TYPED_TEST(RouteWorldTest, AiSplinesHaveTheTablesLengths) {
    constexpr int route = TestFixture::route;
    int count = route == 3 ? 8 : 2;
    // The exact count catches a surplus spline, which the loop over the expected ones would never
    // look at.
    ASSERT_EQ(GameObject::Find("AI Spline Group")->GetComponent<SplineGroup>()->splines.size(),
              size_t(count));
    for (int i = 0; i < count; ++i) {
        Spline* s = this->spline("AI Spline Group", i);
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->Length(), kAiSplineLength[route][i], 0.01f) << "AI spline " << i;
    }
}

TYPED_TEST(RouteWorldTest, BothDirectionsMarksOfAStationLieOnItsPlatform) {
    constexpr int route = TestFixture::route;
    RouteWorld& b = *this->built;
    const RouteData& data = b.data();
    const Alignment& line = b.alignment();
    for (int k = 1; k <= 6; ++k) {
        // Both marks belong to the same physical station. For k = 2 that is direction 0's second
        // stop and direction 1's fifth.
        Vector3 p0 = this->spline("Main Spline Group", 0)->GetPositionAtDistance(kStationPos[route][0][k]);
        Vector3 p1 =
            this->spline("Main Spline Group", 1)->GetPositionAtDistance(kStationPos[route][1][7 - k]);
        Range platform = data.stations[size_t(k - 1)].platform;
        for (Vector3 p : {p0, p1}) {
            // Direction 0's mark serves as the guess for both points, because the line is measured
            // in direction 0's sense; direction 1's own distance would point to the wrong end.
            float u = line.project(p, kStationPos[route][0][k], 400).x;
            EXPECT_TRUE(platform.contains(u)) << "station " << k << " mark at u " << u;
        }
    }
}

TYPED_TEST(RouteWorldTest, OtherTrainsStopsLieAtPlatforms) {
    constexpr int route = TestFixture::route;
    RouteWorld& b = *this->built;
    const Alignment& line = b.alignment();
    for (int i = 0; i < (route == 3 ? 8 : 2); ++i) {
        // Double-track routes: 40 m past each of the direction's marks; route 3: its own list.
        std::vector<float> stops = kAiStops[i];
        // The list copied above holds route 3's stops, so the other routes throw it away and
        // derive theirs from the marks.
        if (route != 3) {
            stops.clear();
            for (int k = 1; k <= 6; ++k)
                stops.push_back(kStationPos[route][i][k] + 40);
        }
        for (float stop : stops) {
            Spline* s = this->spline("AI Spline Group", i);
            // On route 3's AI spline 4, about 5101 m long, the bound is 5041 m, so its stop at
            // 5435 is skipped. Spline 3 ends near 3969 m, and its stop at 3904 is still checked, 5
            // m inside the bound.
            if (stop > s->Length() - 60) continue; // the AI train is removed before it gets there
            Vector3 p = s->GetPositionAtDistance(stop);
            // One wide search around the middle of the line serves every spline, so neither its
            // starting point nor its direction has to be known here.
            float u = line.project(p, 6000, 7000).x;
            bool onPlatform = false;
            for (const StationData& st : b.data().stations)
                onPlatform |= st.platform.contains(u);
            EXPECT_TRUE(onPlatform) << "AI spline " << i << " stop " << stop << " at u " << u;
        }
    }
}

TYPED_TEST(RouteWorldTest, PlatformsStandBesideTheTrackOnTheSideTheDoorsOpen) {
    constexpr int route = TestFixture::route;
    for (int dir = 0; dir < 2; ++dir) {
        Spline* s = this->spline("Main Spline Group", dir);
        for (int st = 1; st <= 6; ++st) {
            // Route 3 has one platform per station for both directions, numbered in direction 0's
            // order, so direction 1's second stop looks for Platform 5. The other routes have a
            // platform for each direction, such as Platform 1-2.
            std::string name = route == 3 ? "Platform " + std::to_string(dir == 0 ? st : 7 - st)
                                          : "Platform " + std::to_string(dir) + "-" + std::to_string(st);
            GameObject* platform = GameObject::Find("Stations/" + name);
            ASSERT_NE(platform, nullptr) << name;
            auto* body = platform->transform.Find("Body")->gameObject()->GetComponent<MeshRenderer>();
            // The nearest part of the platform to the stopped train, in the train's own frame.
            float t = s->DistanceToParameter(kStationPos[route][dir][st]);
            Vector3 at = s->GetPosition(t);
            Quaternion q = s->GetOrientation(t);
            Vector3 right = q * Vector3(1, 0, 0), ahead = q * Vector3(0, 0, 1);
            // Finds the mesh vertex closest to the mark and splits its offset into metres to the
            // right and metres ahead. Only vertices count, not the faces between them, so the
            // bound on the distance along the track also requires the mesh to have vertices near
            // the mark.
            float best = 1e9f, side = 0, along = 0;
            for (Vector3 v : body->mesh->positions) {
                Vector3 w = body->transform().TransformPoint(v) - at;
                float d = glm::length(w);
                if (d < best) best = d, side = glm::dot(w, right), along = glm::dot(w, ahead);
            }
            EXPECT_NEAR(std::abs(side), 1.72f, 0.15f) << name << ": platform edge beside the track";
            EXPECT_LT(std::abs(along), 5.0f) << name << ": the platform runs past the mark";
            // getDoorSide takes no arguments and works from these statics, so they are set as for
            // a train stopped here. A platform on the left, with a negative side, must give 1 and
            // one on the right 2.
            game::Game::route = route;
            game::Game::spline = dir;
            game::Game::stCamCount = st;
            EXPECT_EQ(side < 0 ? 1 : 2, game::DoorsOpen::getDoorSide()) << name;
            // Static state outlives the case, so it is put back before the next stop or test reads
            // it.
            game::Game::resetStatics();
        }
    }
}

TYPED_TEST(RouteWorldTest, BufferStopsStandAtBothEndsOfEverySpline) {
    constexpr int route = TestFixture::route;
    GameObject* stops = GameObject::Find("Buffer Stops");
    ASSERT_NE(stops, nullptr);
    for (int dir = 0; dir < 2; ++dir) {
        Spline* s = this->spline("Main Spline Group", dir);
        const auto& limits = game::SignalManager::bufferLimits[route][dir];
        // Rear and front limits are the ends of the train's range on this spline, and each must
        // have a stop close by. Only the nearest one is measured, so the order of the children
        // does not matter.
        for (float limit : {limits.rear, limits.front}) {
            Vector3 p = s->GetPositionAtDistance(limit);
            float nearest = 1e9f;
            for (auto& c : stops->children())
                nearest = std::min(nearest, glm::distance(c->transform.position(), p));
            // On one track the two directions' limits share a stop a few metres apart.
            EXPECT_LT(nearest, route == 3 ? 10.0f : 1.0f) << "direction " << dir << " limit " << limit;
        }
    }
}

TYPED_TEST(RouteWorldTest, EighteenSignalsPerDirectionWithStationSignalsWhereTheDriveStartsCounting) {
    constexpr int route = TestFixture::route;
    const RouteData& data = this->built->data();
    for (int dir = 0; dir < 2; ++dir) {
        Spline* s = this->spline("Main Spline Group", dir);
        int roles[3] = {0, 0, 0};
        for (int i = 1; i <= 18; ++i) {
            // Signals are numbered from 1 in object names and in the counter table, but their rows
            // are stored from 0.
            const SignalRow& row = data.signals[dir][i - 1];
            ++roles[row.role];
            // Strictly increasing, so two signals at the same distance fail as well.
            if (i > 1) {
                EXPECT_GT(row.position, data.signals[dir][i - 2].position) << "signal " << i;
            }
            GameObject* g =
                GameObject::Find((dir == 0 ? "SignalForward" : "SignalReverse") + std::to_string(i));
            ASSERT_NE(g, nullptr) << i;
            auto* r = g->GetComponent<MeshRenderer>();
            ASSERT_NE(r, nullptr);
            ASSERT_GE(r->materials.size(), 2u);
            EXPECT_NE(r->materials[1]->mainTexture, nullptr);
            // Beside the track, away from the other direction's track (right of the train on one track).
            float t = s->DistanceToParameter(std::min(row.position, s->Length() - 1));
            // Undoing the track's rotation turns the world offset into the train's frame, where
            // positive x is to its right.
            Vector3 local =
                glm::inverse(s->GetOrientation(t)) * (g->transform.position() - s->GetPosition(t));
            EXPECT_NEAR(std::abs(local.x), SignalBuilder::kSideDistance, 4.0f) << i;
            if (data.tracks == 1) {
                EXPECT_GT(local.x, 0) << "direction " << dir << " signal " << i;
            } else {
                // The other track, in either train's own frame, lies on the neighbour side.
                float other = float(data.neighbourSide);
                EXPECT_LT(local.x * other, 0) << "direction " << dir << " signal " << i;
            }
        }
        EXPECT_EQ(roles[0], 6);
        EXPECT_EQ(roles[1], 6);
        EXPECT_EQ(roles[2], 6);
        // The station signal a drive starting at station k approaches first stands just past
        // the stopping mark (station 1: past the train standing at the buffer).
        for (int k = 1; k <= 6; ++k) {
            // initCounter holds the signal's number counted from 1, hence the step down to its
            // row.
            const SignalRow& row = data.signals[dir][game::SignalManager::initCounter[k] - 1];
            EXPECT_EQ(row.role, 0) << "station " << k;
            float mark = kStationPos[route][dir][k];
            // The lower bound keeps the signal ahead of a train stopped a little past the mark;
            // the upper one catches a counter that points to a later signal.
            EXPECT_GT(row.position, mark + 12) << "station " << k;
            EXPECT_LT(row.position, mark + 60) << "station " << k;
        }
    }
}

TYPED_TEST(RouteWorldTest, GroundStaysBelowTheTrackOutsideTunnelsAndCoversTheTunnels) {
    RouteWorld& b = *this->built;
    const RouteData& data = b.data();
    RouteTerrain terrain(b.layout());
    const Alignment& line = b.alignment();
    for (int track : b.layout().tracks()) {
        Range ext = b.layout().extent(track);
        // Sampling stays 5 m inside the track's ends, so the shape of the ground right at the ends
        // is not judged.
        for (float u = ext.from + 5; u < ext.to - 5; u += 25) {
            float rail = line.point(u).y;
            float h = terrain.height(u, b.layout().offset(track, u));
            // The negative margin shrinks the tunnel and the positive one in the next branch
            // widens it. For a tunnel from 1000 to 1200, rock is demanded between 1002 and 1198,
            // and the 2 m on either side of each mouth are left out, where the ground jumps from
            // one rule to the other.
            if (data.inTunnel(u, -2)) {
                EXPECT_GT(h, rail + 8) << "track " << track << " at " << u << ": rock over the tunnel";
            } else if (data.inTunnel(u, 2)) {
                continue; // the portal's face
            } else if (data.onBridge(u, -15)) {
                EXPECT_LT(h, rail - 2) << "track " << track << " at " << u << ": room under the bridge";
            } else {
                EXPECT_LT(h, rail - 0.5f) << "track " << track << " at " << u << ": ground over the track";
            }
        }
    }
}

TYPED_TEST(RouteWorldTest, TunnelsAreCoveredZonesAndTheOpenLineIsNot) {
    RouteWorld& b = *this->built;
    GameObject* bounds = GameObject::Find("Bounds");
    ASSERT_NE(bounds, nullptr);
    int n = 0;
    for (auto& c : bounds->children()) {
        // Numbering must run from 1 without gaps in child order, and each zone needs a collider,
        // because the lookup below uses it unchecked.
        EXPECT_EQ(c->name, "Bound " + std::to_string(++n));
        EXPECT_NE(c->GetComponent<BoxCollider>(), nullptr);
    }
    // Tag of the first zone that contains the point, or an empty string when none does.
    auto zoneAt = [&](Vector3 p) -> std::string {
        for (auto& c : bounds->children())
            if (c->GetComponent<BoxCollider>()->worldBounds().contains(p)) return c->tag;
        return "";
    };
    const Alignment& line = b.alignment();
    for (const Range& t : b.data().tunnels) {
        // Samples stay off the mouths: a tunnel from 1000 to 1200 is probed at 1020, 1100 and
        // 1180, each 2.5 m above the line.
        for (float f : {0.1f, 0.5f, 0.9f}) {
            float u = t.from + (t.to - t.from) * f;
            EXPECT_EQ(zoneAt(line.point(u) + Vector3(0, 2.5f, 0)), "Tunnel") << "tunnel at " << u;
        }
        EXPECT_EQ(zoneAt(line.point(t.from - 150) + Vector3(0, 2.5f, 0)), "")
            << "open line before " << t.from;
    }
}

TYPED_TEST(RouteWorldTest, EnvironmentPiecesAndTheirSceneryKeepOffTheTrack) {
    RouteWorld& b = *this->built;
    std::vector<std::string> pieces;
    for (auto& c : this->environment->children())
        pieces.push_back(c->name);
    for (const char* want : {"Terrain", "Bridges", "Tunnels", "Catenary", "Trees", "Villages", "High Detail"})
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), want), pieces.end()) << want;
    // Every few trees and houses: none stands on or right beside a track.
    const Alignment& line = b.alignment();
    // Scenery has no known place along the line, so points every 40 m are compared first. The
    // closest becomes the starting guess for the exact projection.
    std::vector<float> guesses;
    for (float u = line.beginU(); u < line.endU(); u += 40)
        guesses.push_back(u);
    int checked = 0;
    for (const char* piece : {"Trees", "High Detail", "Villages"}) {
        // The template keyword is required because the type of environment depends on the suite's
        // type parameter; without it the angle bracket would be read as a comparison.
        std::vector<MeshRenderer*> all = this->environment->transform.Find(piece)
                                             ->gameObject()
                                             ->template GetComponentsInChildren<MeshRenderer>(true);
        for (size_t i = 0; i < all.size(); i += 23) {
            Vector3 p = all[i]->transform().position();
            float best = guesses.front(), bestD = 1e30f;
            for (float g : guesses) {
                Vector3 q = line.point(g);
                // Plan distance only, so a house high on a slope is matched to the right stretch
                // of line. The square root is not needed for finding the smallest.
                float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
                if (d < bestD) bestD = d, best = g;
            }
            Vector2 ud = line.project(p, best, 60);
            // Measured to each track's own offset, not to the line. An object 10 m to one side of
            // the line is only 6 m from a track lying 4 m out on that side, which still passes.
            for (int track : b.layout().tracks())
                EXPECT_GT(std::abs(ud.y - b.layout().offset(track, ud.x)), 4.5f) << piece << " at u " << ud.x;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
}

// Height of the drawn ground under (x, z): the terrain pieces' triangles, not the height function
// they sample.
std::optional<float> drawnGround(const std::vector<MeshRenderer*>& pieces, float x, float z) {
    for (MeshRenderer* r : pieces) {
        Bounds b = r->worldBounds();
        // Skips whole pieces by their outline in plan before the much slower walk over their
        // triangles.
        if (x < b.min.x || x > b.max.x || z < b.min.z || z > b.max.z) continue;
        const Mesh& m = *r->mesh;
        for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
            // Vertices are compared with world x and z as they are, so this holds only for pieces
            // whose objects have no offset, rotation or scale.
            Vector3 a = m.positions[m.indices[k]], c1 = m.positions[m.indices[k + 1]],
                    c2 = m.positions[m.indices[k + 2]];
            // Twice the triangle's signed area in plan. Near zero the triangle is vertical or
            // degenerate and has no single height at a point, and dividing by it would blow up.
            float det = (c1.x - a.x) * (c2.z - a.z) - (c2.x - a.x) * (c1.z - a.z);
            if (std::abs(det) < 1e-9f) continue;
            // u and v are the weights of the second and third corner. With corners at (0, 0), (10,
            // 0) and (0, 10), the point (2, 3) gives det 100, u 0.2 and v 0.3; corner heights 1, 2
            // and 3 then give 1 + 0.2 + 0.6 = 1.8.
            float u = ((x - a.x) * (c2.z - a.z) - (c2.x - a.x) * (z - a.z)) / det;
            float v = ((c1.x - a.x) * (z - a.z) - (x - a.x) * (c1.z - a.z)) / det;
            // Points exactly on an edge count as inside, so no gap opens between neighbouring
            // triangles.
            if (u < 0 || v < 0 || u + v > 1) continue;
            return a.y + u * (c1.y - a.y) + v * (c2.y - a.y);
        }
    }
    return std::nullopt;
}

TYPED_TEST(RouteWorldTest, TreesStandOnTheDrawnGround) {
    std::vector<MeshRenderer*> pieces = this->environment->transform.Find("Terrain")
                                            ->gameObject()
                                            ->template GetComponentsInChildren<MeshRenderer>(true);
    int checked = 0;
    for (const char* group : {"Trees", "High Detail"}) {
        std::vector<MeshRenderer*> trees = this->environment->transform.Find(group)
                                               ->gameObject()
                                               ->template GetComponentsInChildren<MeshRenderer>(true);
        for (size_t i = 0; i < trees.size(); i += 97) {
            Vector3 p = trees[i]->transform().position();
            std::optional<float> ground = drawnGround(pieces, p.x, p.z);
            // A tree with no drawn triangle beneath it cannot be judged and is passed over. The
            // count at the end keeps the case from passing when too few trees were compared.
            if (!ground) continue;
            // A little sunk, never floating: the trunk reaches further into the ground.
            EXPECT_LT(p.y, *ground + 0.01f) << group << " tree at " << p.x << ", " << p.z;
            EXPECT_GT(p.y, *ground - 0.5f) << group << " tree at " << p.x << ", " << p.z;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

TYPED_TEST(RouteWorldTest, SceneHasTheNamedObjectsTheDriveFinds) {
    GameObject* stopper = GameObject::Find("Stopper");
    ASSERT_NE(stopper, nullptr);
    EXPECT_EQ(stopper->tag, "StaticObjects");
    GameObject* cam = GameObject::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->tag, "MainCamera");
    ASSERT_NE(cam->GetComponent<Camera>(), nullptr);
    EXPECT_GE(cam->GetComponent<Camera>()->farClipPlane, 1000);
    EXPECT_NE(cam->GetComponent<AudioListener>(), nullptr);
    EXPECT_NE(cam->transform.Find("Fog"), nullptr);
    GameObject* sun = GameObject::Find("Directional light");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetComponent<Light>()->type, LightType::Directional);
    ASSERT_NE(this->environment, nullptr);
    EXPECT_EQ(this->environment->name, "Environment");
    // The environment is expected to be switched off once built; the cases reach it through the
    // pointer that build() returned, not by name.
    EXPECT_FALSE(this->environment->activeSelf());
}
