#include "authoring/routes/StructureBuilder.h"
#include "authoring/routes/TerrainBuilder.h"
#include "tests/authoring/routes/RouteGroundTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace velmora;
using namespace velmora::authoring;
using namespace velmora::authoring::routetest;

namespace {

// The drawn ground over every tunnel of a route: a hill over the whole tube, set against the
// portals' tops, with the cutting in front of each portal open down to the track.
class TunnelHillTest : public RouteGroundTest {
  protected:
    TerrainBuilder ground{terrain};

    struct Tube {
        float cx, hw, crown, top;
    };
    Tube tube(const Range& t) const {
        StructureBuilder structures(terrain);
        const float mid = (t.from + t.to) * 0.5f;
        const float hw = structures.tubeHalfWidth(mid);
        return {(layout.corridorLeft(mid) + layout.corridorRight(mid)) * 0.5f, hw,
                StructureBuilder::kSpringLine + hw, StructureBuilder::portalTop(hw)};
    }
};

constexpr float kCoverAtPortal = 3.0f; // earth over the crown anywhere along the tube
constexpr float kCoverInside = 6.0f;   // ... and 60 m and more inside the portals

TEST_P(TunnelHillTest, TheDrawnGroundCoversEveryTube) {
    for (const Range& t : data.tunnels) {
        SCOPED_TRACE("tunnel " + std::to_string(t.from) + "-" + std::to_string(t.to));
        const Tube g = tube(t);
        float least = 1e9f, leastInside = 1e9f;
        // From just behind one portal's face to just behind the other's.
        const float a = t.from - StructureBuilder::kPortalSetBack + 0.6f,
                    b = t.to + StructureBuilder::kPortalSetBack - 0.6f;
        for (float u = a; u <= b; u += 3)
            for (float d = -g.hw; d <= g.hw; d += g.hw / 2) {
                const float cover = ground.drawnHeight(u, g.cx + d) - (line.point(u).y + g.crown);
                least = std::min(least, cover);
                if (u > t.from + 60 && u < t.to - 60) leastInside = std::min(leastInside, cover);
            }
        EXPECT_GE(least, kCoverAtPortal);
        if (t.to - t.from > 150) {
            EXPECT_GE(leastInside, kCoverInside);
        }
    }
}

TEST_P(TunnelHillTest, EachPortalsTopIsSetIntoTheHillAndItsCuttingIsOpen) {
    const float face = StructureBuilder::kPortalSetBack;
    for (const Range& t : data.tunnels) {
        const Tube g = tube(t);
        for (int end = 0; end < 2; ++end) {
            const float u = end == 0 ? t.from - face : t.to + face, out = end == 0 ? -1.0f : 1.0f;
            SCOPED_TRACE("portal at " + std::to_string(u));
            const float rail = line.point(u).y;
            // Along the top of the face wall, wall end to wall end: the ground just behind it is
            // near the top, neither leaving the wall standing proud nor burying it.
            const float width = g.hw + StructureBuilder::kPortalWing;
            for (float d = -width; d <= width + 0.01f; d += width / 4) {
                const float behind = ground.drawnHeight(u - out * 0.6f, g.cx + d) - rail;
                EXPECT_NEAR(behind, g.top, 1.0f) << "d " << d;
            }
            // The wall's ends stand in the hill's flanks too.
            for (float d : {-width - 2, width + 2})
                EXPECT_GT(ground.drawnHeight(u + out * 1.0f, g.cx + d) - rail, g.top - 2.5f) << "d " << d;
            // In front of the portal the track runs in an open cutting.
            for (float s : {1.0f, 10.0f, 40.0f})
                for (float d = layout.corridorLeft(u + out * s) + 0.3f; d < layout.corridorRight(u + out * s);
                     d += 1)
                    EXPECT_LT(terrain.height(u + out * s, d), line.point(u + out * s).y - 0.5f)
                        << s << " m out, d " << d;
        }
    }
}

// The hill's flanks are land, not walls: beside the portals' walls and along the tube no slope
// is steeper than about 1 in 1.25.
TEST_P(TunnelHillTest, TheHillsFlanksAreNotCliffs) {
    for (const Range& t : data.tunnels) {
        SCOPED_TRACE("tunnel " + std::to_string(t.from) + "-" + std::to_string(t.to));
        const Tube g = tube(t);
        float steepest = 0;
        for (float u = t.from; u <= t.to; u += 4)
            for (float side : {-1.0f, 1.0f})
                for (float e = g.hw + StructureBuilder::kPortalWing + 4; e < 140; e += 4) {
                    const float d = g.cx + side * e;
                    const float h = terrain.height(u, d);
                    const float across = std::abs(terrain.height(u, d + side * 2) - h) / 2;
                    const float along = std::abs(terrain.height(u + 2, d) - h) / 2;
                    steepest = std::max({steepest, across, along});
                }
        EXPECT_LT(steepest, 0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, TunnelHillTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Route" + std::to_string(info.param); });

} // namespace
