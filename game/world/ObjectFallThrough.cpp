/*
 * Decides for each registered terrain whether the object is over a transparent place, and switches
 * the collisions between the two to match. Terrains come in through Awake or, if allowed, through
 * collision and trigger contacts, and addTerrain stores them in four parallel lists. Update
 * samples the stored alpha map under the object, compares the result with the state of the last
 * frame and calls setIgnored only when that state changes.
 */
#include "game/world/ObjectFallThrough.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Terrain.h"
#include "game/services/Guard.h"
#include "game/world/TerrainCutout.h"

namespace velmora::game {

void ObjectFallThrough::Awake() {
    guard(this, "Awake", [&] {
        for (const Ref<GameObject>& t : m_terrainObjects)
            if (t) addTerrain(t.get());
    });
}

int ObjectFallThrough::indexOf(const GameObject* terrainObject) const {
    for (size_t i = 0; i < m_terrainObjectList.size(); ++i)
        if (m_terrainObjectList[i].get() == terrainObject) return static_cast<int>(i);
    return -1;
}

bool ObjectFallThrough::addTerrain(GameObject* terrainObject) {
    Terrain* terrain = terrainObject ? terrainObject->GetComponent<Terrain>() : nullptr;
    if (!terrain || indexOf(terrainObject) >= 0) return false;
    // The whole map once: the per-frame test reads single cells of this copy.
    const int res = terrain->alphamapResolution();
    // The four lists share one index, so each registration must add exactly one entry to every
    // list.
    m_terrainObjectList.emplace_back(terrainObject);
    m_terrainDataList.emplace_back(terrain);
    m_terrainAlphamapsList.push_back(terrain->GetAlphamaps(0, 0, res, res));
    m_fallenThroughList.push_back(false);
    return true;
}

void ObjectFallThrough::onContact(const Collision& c) {
    if (!m_autoAddTerrainObjects || !c.gameObject) return;
    if (c.gameObject->GetComponent<Terrain>() && indexOf(c.gameObject) < 0) addTerrain(c.gameObject);
}

void ObjectFallThrough::OnCollisionEnter(const Collision& c) {
    guard(this, "OnCollisionEnter", [&] { onContact(c); });
}

void ObjectFallThrough::OnTriggerEnter(const Collision& c) {
    guard(this, "OnTriggerEnter", [&] { onContact(c); });
}

float ObjectFallThrough::opacityAt(const Terrain& terrain, const std::vector<float>& alphamaps, Vector3 world,
                                   bool cutout, float hideAlpha) {
    int x = 0, z = 0;
    const int layer = terrain.layerIndex("Transparent");
    if (layer < 0 || !terrain.alphamapCell(world, x, z)) return 1;
    const size_t res = static_cast<size_t>(terrain.alphamapResolution());
    const size_t layers = static_cast<size_t>(terrain.alphamapLayers());
    // Cells are stored row by row with all the layers of a cell side by side. With a resolution of
    // 512, 4 layers, x 3, z 2 and layer 1 the index is (2 * 512 + 3) * 4 + 1 = 4109.
    const size_t at =
        (static_cast<size_t>(z) * res + static_cast<size_t>(x)) * layers + static_cast<size_t>(layer);
    // The map was copied at registration while resolution and layer count are read now, so an
    // index past the copy counts as solid ground.
    if (at >= alphamaps.size()) return 1;
    const float opacity = 1 - alphamaps[at];
    if (cutout) return opacity > hideAlpha ? 1.0f : 0.0f;
    return opacity;
}

std::vector<BoxCollider*> ObjectFallThrough::fallThroughColliders() const {
    std::vector<BoxCollider*> out;
    if (m_fallThroughColliders != NoneOrManual)
        out = gameObject()->GetComponentsInChildren<BoxCollider>(true);
    // The extra colliders are added in every mode; with NoneOrManual they are the whole list.
    for (const Ref<BoxCollider>& c : m_extraFallThroughColliders)
        if (c) out.push_back(c.get());
    return out;
}

void ObjectFallThrough::setIgnored(size_t terrain, bool ignore) const {
    GameObject* t = m_terrainObjectList[terrain].get();
    if (!t) return;
    const std::vector<BoxCollider*> mine = fallThroughColliders();
    for (BoxCollider* theirs : t->GetComponents<BoxCollider>())
        for (BoxCollider* c : mine)
            if (c != theirs) Physics::IgnoreCollision(theirs, c, ignore);
}

void ObjectFallThrough::Update() {
    guard(this, "Update", [&] {
        for (size_t i = 0; i < m_terrainObjectList.size(); ++i) {
            Terrain* terrain = m_terrainDataList[i].get();
            // An entry whose object or terrain is gone is skipped rather than erased, which keeps
            // the indexes of the lists matching.
            if (!m_terrainObjectList[i] || !terrain) continue;
            const Vector3 at = transform().position();
            float hideAlpha = 0;
            const bool cutout = terrainCutout(*m_terrainObjectList[i], hideAlpha);
            // A transparent weight of 0.25 gives an opacity of 0.75, which just meets the default
            // limit and lets the object through.
            const bool through =
                opacityAt(*terrain, m_terrainAlphamapsList[i], at, cutout, hideAlpha) <= m_fallThroughOpacity;
            const bool was = m_fallenThroughList[i];
            if (was && !through && m_snapUpOnTerrainContact) {
                // Out of the hole: back on top if it is only a little below the surface; deep under
                // it, it stays fallen through.
                const float lift = m_snapUpDistanceOffset + terrain->worldHeight(at) - at.y;
                // With the surface at 10 and the default offset of 1, an object at 9.5 needs a
                // lift of 1.5 and is raised to 11. At 8.5 the lift would be 2.5, over the maximum
                // of 2, so it stays fallen through and is tested again next frame. At 11 or higher
                // no lift is needed and only the state is cleared.
                if (lift <= 0) {
                    m_fallenThroughList[i] = false;
                } else if (lift < m_maxSnapUpDistance) {
                    transform().setPosition(at + Vector3(0, lift, 0));
                    m_fallenThroughList[i] = false;
                }
            } else if (through != was) {
                m_fallenThroughList[i] = through;
            }
            if (m_fallenThroughList[i] != was) setIgnored(i, m_fallenThroughList[i]);
        }
    });
}

} // namespace velmora::game
