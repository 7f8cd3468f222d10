#pragma once
// The ground as meshes: a grid that follows the line, fine beside the track and coarse far out,
// cut into pieces a few hundred metres long so that distant and unseen pieces are not drawn.
#include "authoring/routes/RouteTerrain.h"

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class TerrainBuilder {
  public:
    static constexpr float kRowStep = 12.0f;
    static constexpr int kRowsPerPiece = 20;

    explicit TerrainBuilder(const RouteTerrain& terrain);
    // A root object "Terrain" with the pieces as children.
    GameObject* build(GameObject* parent) const;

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
