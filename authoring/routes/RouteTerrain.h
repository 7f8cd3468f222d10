#pragma once
// The ground of a route as a function of the line's coordinates: hills, mountains and the river
// from the route's terrain data, valleys under the bridges, mountains over the tunnels, and the
// flat corridor of the track with its embankments and cuttings.
#include "authoring/routes/Noise.h"
#include "authoring/routes/TrackLayout.h"

namespace velmora::authoring {

class RouteTerrain {
  public:
    explicit RouteTerrain(const TrackLayout& layout);

    // Ground height at (u, d), world metres.
    float height(float u, float d) const;
    // World position of (u, d) on the ground; far from the line the sideways direction follows
    // a smoothed line so that the grid never folds on the inside of curves.
    Vector3 point(float u, float d) const;
    Vector3 flatPoint(float u, float d) const;
    Color colour(float u, float d, float h, float slope) const;
    // 0 outside tunnels, 1 inside (a sharp change at the portals' faces).
    float tunnelFactor(float u) const;
    // 0 off bridges, 1 over their middle; the ends ease over their abutments.
    float bridgeFactor(float u) const;
    float riverLevel(float u) const;

    const TrackLayout& layout() const { return layout_; }

    // Ground over a portal's top line, above the portal's top.
    static constexpr float kPortalCover = 0.2f;

  private:
    float natural(float u, float d, Vector3 world) const;
    // A tunnel's hill at (u, d), or far below the ground out of its reach.
    float tunnelHill(const Range& tunnel, float u, float d, Vector3 world) const;
    // 1 at a portal's face and inside tunnels, easing to 0 some tens of metres out in front.
    float portalNearness(float u) const;
    const TrackLayout& layout_;
    const RouteData& data_;
    const Alignment& line_;
    Noise noise_;
};

} // namespace velmora::authoring
