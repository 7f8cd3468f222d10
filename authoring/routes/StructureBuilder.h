#pragma once
// Bridges and tunnels from the route's ranges: viaduct decks with piers (concrete, steel truss or
// stone arches by the route's style), tunnel tubes with portals, and the zone volumes "Bounds"
// that tell the drive when the camera is under cover.
#include "authoring/routes/RouteTerrain.h"

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class StructureBuilder {
  public:
    explicit StructureBuilder(const RouteTerrain& terrain);
    GameObject* buildBridges(GameObject* parent) const; // "Bridges"
    GameObject* buildTunnels(GameObject* parent) const; // "Tunnels"
    // "Bounds" with "Bound " + 1... volumes: the tunnels tagged "Tunnel", the long platform
    // canopies "Station", the platforms' shelters "Shelter"; in that order, which is the order in
    // which the drive picks the first that holds the camera.
    GameObject* buildBounds(GameObject* parent) const;

    // Inner half-width and crown height of a tunnel's tube above the rail.
    float tubeHalfWidth(float u) const;
    static constexpr float kSpringLine = 3.4f;
    static constexpr float kTubeFloor = -0.95f;   // the tube's floor beside the ballast
    static constexpr float kPortalSetBack = 1.5f; // the portal face stands this far out of the range
    static constexpr float kPortalWing = 7.0f;    // the face wall's reach beyond the tube's sides
    // Height of a portal's top above the rail for a tube of that half-width.
    static float portalTop(float halfWidth) { return kSpringLine + halfWidth + 4.5f; }
    static constexpr float kBoundPiece = 20.0f; // longest zone volume along the line

  private:
    void bridge(GameObject* parent, const Range& r, int index) const;
    void tunnel(GameObject* parent, const Range& r, int index) const;
    const RouteTerrain& terrain_;
    const TrackLayout& layout_;
};

} // namespace velmora::authoring
