#pragma once
// Queries over every BoxCollider that is enabled on an active object, and which pairs may collide.
#include "engine/core/Math.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace velmora {

class BoxCollider;
struct RaycastHit;

class Physics {
  public:
    // The nearest hit within maxDistance among colliders of active objects in `layerMask`.
    // Triggers are hit; a collider the ray starts inside is not.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f,
                        uint32_t layerMask = 0xFFFFFFFFu);
    // Contacts between the two colliders are not reported while ignored (ray casts still hit).
    static void IgnoreCollision(BoxCollider* a, BoxCollider* b, bool ignore = true);
    static bool GetIgnoreCollision(BoxCollider* a, BoxCollider* b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Whether contacts between the two are reported at all (ignored pair or layers).
    static bool canCollide(const BoxCollider& a, const BoxCollider& b);
    static void resetStatics();

    // The colliders taking part now (enabled, object active), in no fixed order.
    static const std::vector<BoxCollider*>& colliders() { return colliders_; }
    // Grows whenever a collider joins or leaves that list.
    static uint64_t colliderChanges() { return colliderChanges_; }

  private:
    friend class BoxCollider;
    static void add(BoxCollider* c);
    static void remove(BoxCollider* c);
    static void forget(uint64_t colliderId); // drops its ignored pairs

    static inline std::vector<BoxCollider*> colliders_;
    static inline uint64_t colliderChanges_ = 0;
    static inline std::set<std::pair<uint64_t, uint64_t>> ignoredPairs_;
    static inline uint32_t ignoredLayers_[32] = {};
};

} // namespace velmora
