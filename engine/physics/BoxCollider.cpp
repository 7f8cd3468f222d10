/*
 * Registers a box with Physics while enabled and derives its world shape from the transform on
 * each query, so moving the object needs no notification.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

#include <cmath>

namespace velmora {

namespace {
uint64_t gNextColliderId = 1;
} // namespace

BoxCollider::Id::Id() : value(gNextColliderId++) {}

// The id, registry index and ignore flag are left out on purpose: a copied index would point at
// the original's slot.
BoxCollider::BoxCollider(const BoxCollider& o)
    : Component(o), center(o.center), size(o.size), isTrigger(o.isTrigger) {}

BoxCollider::~BoxCollider() {
    Physics::remove(this);
    // The flag spares colliders that were never in an ignored pair a scan of the whole set.
    if (hasIgnores_) Physics::forget(id());
}

void BoxCollider::OnEnable() {
    Physics::add(this);
    // Contacts need the physics step; the first collider brings it, as a canvas brings the UI.
    installPhysicsSystem();
}
void BoxCollider::OnDisable() {
    Physics::remove(this);
}

OrientedBox BoxCollider::worldBox() const {
    return OrientedBox::fromLocal(transform().localToWorldMatrix(), center, size);
}

Bounds BoxCollider::worldBounds() const {
    return worldBox().bounds();
}

bool BoxCollider::ContainsPoint(Vector3 world) const {
    return worldBox().contains(world);
}

float BoxCollider::intersect(const Ray& r) const {
    // Normalized so that the result is a world distance.
    float len = glm::length(r.direction);
    if (!(len > 0)) return -1;
    return worldBox().raycast({r.origin, r.direction / len});
}

} // namespace velmora
