#pragma once
// Contacts, once a frame after Update: every pair of colliders on different objects that begins
// to overlap calls OnCollisionEnter (OnTriggerEnter when either collider is a trigger) on every
// component of both objects, once, in the frame the overlap begins. A pair that separates and
// meets again reports again. Colliders of one object never collide with each other; a parent's
// and a child's do. Pairs are found by sort-and-sweep along the axis the colliders spread most
// on, then tested as oriented boxes.
#include "engine/core/Engine.h"
#include "engine/physics/OrientedBox.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace velmora {

class BoxCollider;

class PhysicsSystem : public EngineSystem {
  public:
    void afterUpdate() override;
    void sceneChanged() override { contacts_.clear(); }

    // Pairs overlapping after the last step.
    size_t contactCount() const { return contacts_.size(); }
    // Pairs that passed the sweep and got the oriented-box test in the last step.
    size_t narrowTests() const { return narrowTests_; }

  private:
    struct Item {
        BoxCollider* collider;
        OrientedBox box;
        Bounds bounds;
    };
    using Pair = std::pair<uint64_t, uint64_t>; // collider ids, smaller first
    std::vector<Item> items_;
    std::vector<Pair> contacts_; // sorted
    size_t narrowTests_ = 0;
};

// Installs the contact step (idempotent); the first enabled collider calls it too.
void installPhysicsSystem();

} // namespace velmora
