/*
 * Gives the world-space box around a renderer's mesh, or a single point at the object's position
 * when there is no geometry.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace velmora {

Bounds MeshRenderer::worldBounds() const {
    if (!mesh || mesh->positions.empty()) {
        Vector3 p = transform().position();
        return {p, p};
    }
    Bounds local = mesh->bounds();
    Matrix4 m = transform().localToWorldMatrix();
    Bounds out;
    // Bits 0, 1 and 2 of i choose max or min on x, y and z: 5 is max, min, max. All eight are
    // needed, since rotation can make any corner the outermost.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                       (i & 4) ? local.max.z : local.min.z};
        Vector3 w = Vector3(m * Vector4(corner, 1));
        if (i == 0)
            out.min = out.max = w;
        else
            out.encapsulate(w);
    }
    return out;
}

} // namespace velmora
