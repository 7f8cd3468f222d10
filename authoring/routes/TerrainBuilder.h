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
};

} // namespace velmora::authoring
