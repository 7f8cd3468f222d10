/*
 * Checks the terrain tiles built over tunnel portals, where the ground must be open at the mouth
 * and solid around it. One test samples a tile's opacity, height and box at fixed points near each
 * portal. The other moves a probe along the track in small steps, running the physics world after
 * each, and watches the tile being registered, fallen through and, outside the tunnel, made solid
 * again.
 */
#include "authoring/routes/TerrainBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Terrain.h"
#include "game/world/ObjectFallThrough.h"
#include "tests/authoring/routes/RouteGroundTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace velmora;
using namespace velmora::authoring;
using namespace velmora::authoring::routetest;

namespace {

class TunnelMouthTest : public RouteGroundTest {
  protected:
    float opacity(const Terrain& t, Vector3 at) const {
        const int res = t.alphamapResolution();
        // Hands the tile's whole alphamap to the game's own opacityAt, so the test judges by the
        // rule the game uses. The checks below take 0 as open and 1 as solid.
        return game::ObjectFallThrough::opacityAt(t, t.GetAlphamaps(0, 0, res, res), at, false, 0);
    }
};

TEST_P(TunnelMouthTest, TheGroundIsOpenAtEachPortalAndSolidAroundIt) {
    TerrainBuilder builder(terrain);
    int n = 0;
    // Both ends of each tunnel get a mouth, and the counter n keeps their names apart.
    for (const Range& tunnel : data.tunnels)
        for (float u : {tunnel.from, tunnel.to}) {
            SCOPED_TRACE("portal at " + std::to_string(u));
            GameObject* mouth = builder.buildMouth(u, "Tunnel Mouth " + std::to_string(++n), nullptr);
            auto* t = mouth->GetComponent<Terrain>();
            ASSERT_NE(t, nullptr);
            EXPECT_GE(t->layerIndex("Transparent"), 0);
            const float mid = (layout.corridorLeft(u) + layout.corridorRight(u)) * 0.5f;
            EXPECT_FLOAT_EQ(opacity(*t, line.offsetPoint(u, mid)), 0) << "the mouth itself";
            // Solid again 8 along the line either way, which limits how long the opening may be.
            EXPECT_FLOAT_EQ(opacity(*t, line.offsetPoint(u + 8, mid)), 1) << "the line beyond it";
            EXPECT_FLOAT_EQ(opacity(*t, line.offsetPoint(u - 8, mid)), 1) << "the line before it";
            EXPECT_FLOAT_EQ(opacity(*t, line.offsetPoint(u, layout.corridorRight(u) + 15)), 1) << "beside it";
            // The height field follows the route's ground, and the box holds a camera riding
            // through the mouth.
            const Vector3 out = line.offsetPoint(u - 12, mid);
            EXPECT_NEAR(t->worldHeight(out), terrain.height(u - 12, mid), 1.0f);
            auto* box = mouth->GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            // The same height above the track as the probe rides at in the next test.
            EXPECT_TRUE(box->ContainsPoint(layout.point(0, u) + Vector3(0, 3.5f, 0)));
        }
}

// A camera-like probe (a small trigger box, its own colliders only) riding 3.5 m above the rail
// through each portal: the tile registers on contact, the probe falls through at the mouth,
// stays fallen under the mountain and is solid again outside.
TEST_P(TunnelMouthTest, AProbeRidingThroughAMouthPassesTheGroundThere) {
    TerrainBuilder builder(terrain);
    // Needs a route with at least one tunnel, as front() of an empty list is undefined.
    const Range& tunnel = data.tunnels.front();
    for (bool entering : {true, false}) {
        SCOPED_TRACE(entering ? "into the tunnel" : "out of it");
        const float u0 = entering ? tunnel.from : tunnel.to;
        GameObject* mouth = builder.buildMouth(u0, "Tunnel Mouth", nullptr);
        auto* ground = mouth->GetComponent<BoxCollider>();
        GameObject* probe = GameObject::Create("Probe");
        auto* box = probe->AddComponent<BoxCollider>();
        box->size = {0.6f, 0.6f, 0.6f};
        box->isTrigger = true;
        auto* f = probe->AddComponent<game::ObjectFallThrough>();
        f->m_fallThroughColliders = game::ObjectFallThrough::InThisObject;
        // Along the line: from the open into the tunnel at its first portal, out of it at its last.
        auto ride = [&](float from, float to) {
            // The world steps after each move of 1, so contacts are worked out all along the way
            // and the probe can't jump over the mouth.
            for (float u = from; u <= to; u += 1) {
                probe->transform.setPosition(layout.point(0, u) + Vector3(0, 3.5f, 0));
                world->step();
            }
        };
        // Stops 3 short of the portal: the tile must be known by then, but not yet fallen through.
        ride(u0 - 20, u0 - 3);
        // The probe is new in each pass, so the tile takes the first slot. Asserted, because the
        // checks below read the list at index 0.
        ASSERT_EQ(f->indexOf(mouth), 0) << "registered on contact";
        EXPECT_FALSE(f->m_fallenThroughList[0]);
        ride(u0 - 2, u0);
        EXPECT_TRUE(f->m_fallenThroughList[0]) << "at the mouth";
        // The list and the physics engine must agree: a tile marked as fallen through also has its
        // collision with the probe's box switched off.
        EXPECT_TRUE(Physics::GetIgnoreCollision(ground, box));
        ride(u0 + 1, u0 + 20);
        // Read after the last step, so a push by the ground during that step would show as a
        // height above the track's 3.5.
        const float y = probe->transform.position().y;
        EXPECT_NEAR(y, layout.point(0, u0 + 20).y + 3.5f, 1e-3f) << "never lifted";
        if (entering) {
            EXPECT_TRUE(f->m_fallenThroughList[0]) << "under the mountain";
        } else {
            EXPECT_FALSE(f->m_fallenThroughList[0]) << "out in the open";
            EXPECT_FALSE(Physics::GetIgnoreCollision(ground, box));
        }
        // The other portal's pass builds its own pair; these go first, with a step in between, so
        // the passes share no objects.
        Destroy(probe);
        Destroy(mouth);
        world->step();
    }
}

// No name function is given, so gtest numbers the cases from 0 and route 3 appears as case 2.
INSTANTIATE_TEST_SUITE_P(Routes, TunnelMouthTest, ::testing::Values(1, 2, 3));

} // namespace
