#include "authoring/routes/StationBuilder.h"
#include "authoring/routes/StructureBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "tests/authoring/routes/RouteGroundTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace velmora;
using namespace velmora::authoring;
using namespace velmora::authoring::routetest;

namespace {

// One route's tunnels, platforms and zone volumes, built as the route scene builds them.
class RouteBoundsTest : public RouteGroundTest {
  protected:
    GameObject* bounds = nullptr;
    std::vector<BoxCollider*> boxes;

    void SetUp() override {
        StructureBuilder structures(terrain);
        structures.buildTunnels(nullptr);
        StationBuilder(terrain).build(nullptr);
        bounds = structures.buildBounds(nullptr);
        for (int i = 1; i <= bounds->transform.childCount(); ++i)
            if (Transform* t = bounds->transform.Find("Bound " + std::to_string(i)))
                boxes.push_back(t->gameObject()->GetComponent<BoxCollider>());
    }

    // Inside a volume of that tag, `tolerance` metres beyond its faces allowed.
    bool covered(Vector3 p, const std::string& tag, float tolerance = 0) const {
        for (BoxCollider* b : boxes) {
            if (!b || (!tag.empty() && b->tag() != tag)) continue;
            const OrientedBox o = b->worldBox();
            bool in = true;
            for (int k = 0; k < 3 && in; ++k)
                in = std::abs(glm::dot(p - o.center, o.axis[k])) <= o.half[k] + tolerance;
            if (in) return true;
        }
        return false;
    }
    // The first volume holding the point, as the drive picks it ("" for none).
    std::string zoneAt(Vector3 p) const {
        for (BoxCollider* b : boxes)
            if (b->ContainsPoint(p)) return b->tag();
        return "";
    }
    Vector3 at(float u, float d, float y) const { return line.offsetPoint(u, d) + Vector3(0, y, 0); }
};

TEST_P(RouteBoundsTest, VolumesAreNumberedTriggersOfTheKnownKinds) {
    ASSERT_EQ(int(boxes.size()), bounds->transform.childCount()) << "Bound 1 ... n, none missing";
    int tunnels = 0, stations = 0, shelters = 0;
    for (BoxCollider* b : boxes) {
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isTrigger) << b->name();
        tunnels += b->tag() == "Tunnel";
        stations += b->tag() == "Station";
        shelters += b->tag() == "Shelter";
    }
    EXPECT_EQ(tunnels + stations + shelters, int(boxes.size()));
    EXPECT_GE(tunnels, int(data.tunnels.size()));
    // The long canopies are the high-speed line's; every platform has its shelters.
    EXPECT_EQ(stations > 0, GetParam() == 1);
    EXPECT_GE(shelters, 3 * int(layout.platforms().size()));
}

// Every point of a tunnel's tube, from portal face to portal face and floor to vault, is in
// a "Tunnel" volume; so is every vertex of the tube's mesh (within 5 cm).
TEST_P(RouteBoundsTest, TunnelVolumesHoldTheTubes) {
    StructureBuilder structures(terrain);
    int index = 0;
    for (const Range& t : data.tunnels) {
        ++index;
        const float mid = (t.from + t.to) * 0.5f;
        const float cx = (layout.corridorLeft(mid) + layout.corridorRight(mid)) * 0.5f;
        const float hw = structures.tubeHalfWidth(mid);
        const float u0 = t.from - StructureBuilder::kPortalSetBack,
                    u1 = t.to + StructureBuilder::kPortalSetBack;
        int misses = 0;
        for (float u = u0; u <= u1; u += 2.5f)
            for (float d = -hw + 0.05f; d <= hw - 0.05f; d += 0.8f) {
                const float vault = StructureBuilder::kSpringLine + std::sqrt(hw * hw - d * d) - 0.05f;
                for (float y = StructureBuilder::kTubeFloor + 0.05f; y <= vault; y += 0.9f)
                    misses += !covered(at(u, cx + d, y), "Tunnel");
            }
        EXPECT_EQ(misses, 0) << "tunnel " << index;
        // Just outside each portal face the line is in the open again.
        EXPECT_EQ(zoneAt(at(u0 - 0.3f, cx, 2.5f)), "") << "tunnel " << index;
        EXPECT_EQ(zoneAt(at(u1 + 0.3f, cx, 2.5f)), "") << "tunnel " << index;
        // On a gradient a piece stands a little above the vault at its ends, never a metre.
        EXPECT_EQ(zoneAt(at(mid, cx, StructureBuilder::kSpringLine + hw + 1)), "") << "above the vault";

        GameObject* g = GameObject::Find("Tunnels/Tunnel " + std::to_string(index));
        ASSERT_NE(g, nullptr);
        const Mesh& mesh = *g->GetComponent<MeshRenderer>()->mesh;
        int tube = 0, outside = 0;
        for (const Vector3& local : mesh.positions) {
            const Vector3 p = g->transform.TransformPoint(local);
            const Vector2 ud = line.project(p, mid, (t.to - t.from) * 0.5f + 50);
            const float y = p.y - line.point(ud.x).y;
            // The tube: between the portal faces, within its walls, from its floor up to the crown
            // (the portal walls reach a metre into the ground below it).
            if (ud.x < u0 + 0.01f || ud.x > u1 - 0.01f || std::abs(ud.y - cx) > hw + 0.01f ||
                y < StructureBuilder::kTubeFloor - 0.01f || y > StructureBuilder::kSpringLine + hw + 0.01f)
                continue;
            ++tube;
            outside += !covered(p, "Tunnel", 0.05f);
        }
        EXPECT_GT(tube, 0);
        EXPECT_EQ(outside, 0) << "tunnel " << index << ": of " << tube << " tube vertices";
    }
}

// Under every roof of the platforms (the large downward faces of their furniture, 2 m and more
// above the platform: canopy slabs and shelter roofs) the space is in a "Station" volume (the
// canopies) or a "Shelter" one; the canopies come first, so under them the drive finds "Station".
TEST_P(RouteBoundsTest, RoofVolumesHoldTheSpaceUnderTheRoofs) {
    GameObject* stations = GameObject::Find("Stations");
    ASSERT_NE(stations, nullptr);
    int roofs = 0, misses = 0, notStation = 0;
    for (int i = 0; i < stations->transform.childCount(); ++i) {
        Transform* furniture = stations->transform.GetChild(i)->Find("Furniture");
        ASSERT_NE(furniture, nullptr);
        const Mesh& mesh = *furniture->gameObject()->GetComponent<MeshRenderer>()->mesh;
        for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
            Vector3 v[3];
            for (int j = 0; j < 3; ++j)
                v[j] = furniture->TransformPoint(mesh.positions[mesh.indices[k + size_t(j)]]);
            const Vector3 n = glm::cross(v[1] - v[0], v[2] - v[0]);
            const float area = glm::length(n) * 0.5f;
            if (area < 1 || n.y > -0.9f * glm::length(n)) continue;
            const Vector3 c = (v[0] + v[1] + v[2]) / 3.0f;
            const Vector2 ud = line.project(c, c.z, 20000);
            if (c.y - line.point(ud.x).y < 2.5f) continue;
            ++roofs;
            for (const Vector3& p : {c, v[0], v[1], v[2]}) {
                const Vector3 below = p - Vector3(0, 0.1f, 0);
                misses += !covered(below, "", 0.1f);
            }
            if (GetParam() == 1 && c.y - line.point(ud.x).y > 5)
                notStation += zoneAt(c - Vector3(0, 0.3f, 0)) != "Station";
        }
    }
    EXPECT_GE(roofs, 3 * int(layout.platforms().size()));
    EXPECT_EQ(misses, 0) << "of " << roofs << " roof faces";
    EXPECT_EQ(notStation, 0);
}

// Away from tunnels and platforms the line is open at every height a camera takes.
TEST_P(RouteBoundsTest, TheOpenLineIsFree) {
    int open = 0;
    for (float u = 0; u < line.endU(); u += 50) {
        bool near = false;
        for (const Range& t : data.tunnels)
            near |= u > t.from - 10 && u < t.to + 10;
        for (const TrackLayout::Platform& p : layout.platforms())
            near |= u > p.range.from - 10 && u < p.range.to + 10;
        if (near) continue;
        ++open;
        for (float d : {-8.0f, 0.0f, 8.0f})
            for (float y : {0.5f, 3.0f, 8.0f})
                EXPECT_EQ(zoneAt(at(u, d, y)), "") << "u " << u << " d " << d << " y " << y;
    }
    EXPECT_GT(open, 50);
}

INSTANTIATE_TEST_SUITE_P(Routes, RouteBoundsTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Route" + std::to_string(info.param); });

} // namespace
