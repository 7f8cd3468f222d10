#pragma once
// An oriented box in its object's space. Ray casts hit it; two boxes that begin to overlap call
// OnCollisionEnter (OnTriggerEnter when either is a trigger) on the components of both objects.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace velmora {

class BoxCollider : public Component {
public:
    Vector3 center{0};
    Vector3 size{1};
    bool isTrigger = false;

    Bounds worldBounds() const;              // axis-aligned box around the oriented one
    bool ContainsPoint(Vector3 world) const; // inside the oriented box
    // Distance along the ray to the box, or a negative number for a miss.
    float intersect(const Ray& r) const;
};

struct Collision {
    GameObject* gameObject = nullptr; // the other object
    BoxCollider* collider = nullptr;  // the other collider
    Vector3 point{0};
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point{0};
    float distance = 0;
};

class Physics {
public:
    // The nearest hit within maxDistance among colliders of active objects in `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e9f, uint32_t layerMask = 0xFFFFFFFFu);
    static void IgnoreCollision(BoxCollider* a, BoxCollider* b, bool ignore = true);
    static bool GetIgnoreCollision(BoxCollider* a, BoxCollider* b);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static void resetStatics();
};

} // namespace velmora
