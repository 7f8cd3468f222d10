#pragma once
// An oriented box in its object's space. Ray casts hit it; two boxes that begin to overlap call
// OnCollisionEnter (OnTriggerEnter when either is a trigger) on the components of both objects.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/OrientedBox.h"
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
    OrientedBox worldBox() const;

    // Stays the same for the collider's life; a copy gets its own.
    uint64_t id() const { return id_.value; }

    BoxCollider() = default;
    BoxCollider(const BoxCollider& o);
    ~BoxCollider() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics;
    struct Id {
        uint64_t value;
        Id();
    };
    Id id_;
    int registryIndex_ = -1; // place in Physics::colliders_
    bool hasIgnores_ = false;
};

struct Collision {
    GameObject* gameObject = nullptr; // the other object
    BoxCollider* collider = nullptr;  // the other collider
    Vector3 point{0};                 // middle of where the two boxes' bounds overlap
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point{0};
    Vector3 normal{0}; // of the face the ray entered through
    float distance = 0;
};

} // namespace velmora

#include "engine/physics/Physics.h"
