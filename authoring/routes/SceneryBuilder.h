#pragma once
// The route's scenery: trees (olive groves and holm oaks, meadows with forests and hedgerows, or
// mountain forests), villages around the stations with a church, farmsteads along the line, and
// the dense extras near the track. Every tree and house is its own object drawing one of a few
// shared meshes, so the renderer draws them instanced.
#include "authoring/routes/RouteTerrain.h"
#include "authoring/routes/TerrainBuilder.h"

#include "engine/render/Mesh.h"

#include <functional>

namespace velmora {
class GameObject;
}

namespace velmora::authoring {

class SceneryBuilder {
  public:
    explicit SceneryBuilder(const RouteTerrain& terrain);
    GameObject* buildTrees(GameObject* parent) const;      // "Trees"
    GameObject* buildVillages(GameObject* parent) const;   // "Villages"
    GameObject* buildHighDetail(GameObject* parent) const; // "High Detail"

    // Whether ground at (u, d) is free for scenery: off the corridor, platforms, buildings'
    // plots, water and rock.
    bool freeGround(float u, float d, float margin) const;

  private:
    // A tree standing on `ground` (a point of the terrain).
    void placeTree(GameObject* parent, int kind, int variant, Vector3 ground, float scale, float yaw) const;
    MeshPtr treeMesh(int kind, int variant) const;
    // The same tree with a few faces, drawn from further away.
    MeshPtr treeLod(int kind, int variant) const;
    // A point of the ground as the terrain's grid draws it, for a tree to stand on.
    Vector3 drawnGround(float u, float d) const;
    const RouteTerrain& terrain_;
    TerrainBuilder ground_;
    const TrackLayout& layout_;
    const RouteData& data_;
    Noise noise_;
};

} // namespace velmora::authoring
