#pragma once
// Lets an object pass through a terrain where the terrain is painted transparent (tunnel
// mouths): while the object stands over such a place, its colliders and the terrain's ignore
// each other; when it leaves the hole a little below the surface it is lifted back on top.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace velmora {
class BoxCollider;
class Terrain;
} // namespace velmora

namespace velmora::game {

class ObjectFallThrough : public Component {
  public:
    enum FallThroughColliders { InThisObject = 0, InThisObjectAndChildren = 1, NoneOrManual = 2 };

    std::vector<Ref<GameObject>> m_terrainObjects; // terrains known from the start
    bool m_autoAddTerrainObjects = true;           // add terrains met by collision
    float m_fallThroughOpacity = 0.75f;            // at or below it the object falls through
    FallThroughColliders m_fallThroughColliders = InThisObjectAndChildren;
    std::vector<Ref<BoxCollider>> m_extraFallThroughColliders;
    bool m_snapUpOnTerrainContact = true; // lift the object back on top when it leaves a hole
    float m_snapUpDistanceOffset = 1;     // added to the lift
    float m_maxSnapUpDistance = 2;        // largest lift

    // Per registered terrain: its object, its terrain, its alpha maps as read once, and whether
    // the object is fallen through it now.
    std::vector<Ref<GameObject>> m_terrainObjectList;
    std::vector<Ref<Terrain>> m_terrainDataList;
    std::vector<std::vector<float>> m_terrainAlphamapsList;
    std::vector<bool> m_fallenThroughList;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(const Collision& c) override;

    // Registers a terrain object (once); false when it carries no terrain.
    bool addTerrain(GameObject* terrainObject);
    // Index of a registered terrain object, or -1.
    int indexOf(const GameObject* terrainObject) const;

    // The opacity of `terrain` at a world position, from alpha maps read as GetAlphamaps reads
    // the whole map: 1 - the weight of its first "Transparent" layer, or in cut-out mode 1 when
    // that is above `hideAlpha` and 0 otherwise. 1 outside the map and without such a layer.
    static float opacityAt(const Terrain& terrain, const std::vector<float>& alphamaps, Vector3 world,
                           bool cutout, float hideAlpha);
    // The colliders that stop meeting the terrain while the object is fallen through.
    std::vector<BoxCollider*> fallThroughColliders() const;

  private:
    void onContact(const Collision& c);
    void setIgnored(size_t terrain, bool ignore) const;
};

} // namespace velmora::game
