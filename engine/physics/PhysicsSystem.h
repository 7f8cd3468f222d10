#pragma once
// Contacts, once a frame after Update: every pair of colliders on different objects that begins
// to overlap calls OnCollisionEnter (OnTriggerEnter when either collider is a trigger) on every
// component of both objects, once, in the frame the overlap begins. A pair that separates and
// meets again reports again. Colliders of one object never collide with each other; a parent's
// and a child's do. Pairs are found by sort-and-sweep along the axis the colliders spread most
// on, then tested as oriented boxes. The list of colliders is kept between steps: it is made
// again only when a collider joins or leaves, a box is worked out again only when its transform
// or its centre or size changed, and the list, nearly in order from the last step, is put back
// in order by insertion. Boxes that start at the same place along the axis go by collider id.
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
    // Pairs that passed the sweep and got the oriented-box test in the last step (pairs of
    // boxes that both stood still are known from the step before).
    size_t narrowTests() const { return narrowTests_; }

    // Boxes worked out again in the last step (the others had not moved).
    size_t boxesUpdated() const { return boxesUpdated_; }

  private:
    struct Item {
        BoxCollider* collider;
        uint64_t id;
        OrientedBox box;
        Bounds bounds;
        uint64_t worldChanges; // of the transform the box was worked out from
        Vector3 center, size;  // the collider's, then
        bool fresh;            // worked out at least once
        bool live;             // enabled on an active object in this step
        bool steady;           // live in the last step too, with the same box
    };
    void refreshItems();
    using Pair = std::pair<uint64_t, uint64_t>; // collider ids, smaller first
    std::vector<Item> items_;
    uint64_t colliderChanges_ = ~uint64_t(0);
    int axis_ = -1;
    size_t boxesUpdated_ = 0;
    std::vector<Pair> contacts_;    // sorted
    std::vector<Pair> overlapping_; // every pair whose boxes overlapped in the last step, sorted
    size_t narrowTests_ = 0;
};

// Installs the contact step (idempotent); the first enabled collider calls it too.
void installPhysicsSystem();

} // namespace velmora
