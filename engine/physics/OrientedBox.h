#pragma once
// A box in world space with its own axes: what a BoxCollider covers once its object's transform
// is applied. Separating-axis overlap and slab ray tests.
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace velmora {

struct OrientedBox {
    Vector3 center{0};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}; // unit length
    Vector3 half{0.5f};                                  // half size along each axis

    // The box (centre, size) of a local space mapped into the world by `localToWorld`.
    static OrientedBox fromLocal(const Matrix4& localToWorld, Vector3 localCenter, Vector3 localSize);
    Bounds bounds() const; // axis-aligned box around it
    bool contains(Vector3 p) const;
    // Separating-axis test; boxes that only touch overlap.
    bool overlaps(const OrientedBox& o) const;
    // Distance along a ray with a unit `direction` to where it enters the box, or a negative
    // number when it misses or starts inside. `normal` gets the face it enters through.
    float raycast(const Ray& unitRay, Vector3* normal = nullptr) const;
};

} // namespace velmora
