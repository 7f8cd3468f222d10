#pragma once
// The ground as meshes: a grid that follows the line, fine beside the track and coarse far out,
// cut into pieces a few hundred metres long so that distant and unseen pieces are not drawn.
#include "authoring/routes/RouteTerrain.h"

#include <string>

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class TerrainBuilder {
  public:
    static constexpr float kRowStep = 12.0f;
    static constexpr int kRowsPerPiece = 20;

    explicit TerrainBuilder(const RouteTerrain& terrain);
    // A root object "Terrain" with the pieces as children, and a "Tunnel Mouth" + n ground
    // for each portal.
    GameObject* build(GameObject* parent) const;

    // The ground around a tunnel portal at `u` as a height field with the layers "Grass" and
    // "Transparent", the latter painted where the mesh leaves the mouth open, and a box around it
    // that objects touch on their way in: what lets them pass through the ground at the mouth.
    static constexpr float kMouthSize = 48;        // metres each way
    static constexpr int kMouthCells = 48;         // alpha cells each way
    static constexpr float kMouthOpenAlong = 1.5f; // painted either side of the portal face
    static constexpr float kMouthOpenBeside = 5;   // painted beyond the corridor's edges
    GameObject* buildMouth(float u, const std::string& name, GameObject* parent) const;

  private:
    std::vector<float> rows() const;
    const RouteTerrain& terrain_;

  public:
    // Height of the ground as the grid draws it at (u, d): what scenery stands on, which far from
    // the line lies up to metres off the height function between the grid's coarse columns.
    float drawnHeight(float u, float d) const;

  private:
    // Sideways offsets of one row's columns, far left to far right.
    std::vector<float> columnsAt(float u) const;
    std::vector<float> rows_;
};

} // namespace velmora::authoring
