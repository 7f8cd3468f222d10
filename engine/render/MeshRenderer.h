#pragma once
// Draws its object's mesh with one material per sub-mesh. `materials[1]` is the second material
// (a signal head's aspect texture lives there).
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registered.h"

#include <vector>

namespace velmora {

class MeshRenderer : public Component, public Registered<MeshRenderer> {
  public:
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;
    // Beyond this distance from the camera the renderer is skipped (0: only the far plane).
    float cullDistance = 0;
    // Static renderers never move after the scene is built: the backend may batch them.
    bool isStatic = false;
    // Level of detail: beyond `lodDistance` (when > 0) the renderer draws `lodMesh` instead.
    MeshPtr lodMesh;
    float lodDistance = 0;

    MaterialPtr material() const { return materials.empty() ? nullptr : materials[0]; }
    void setMaterial(MaterialPtr m) {
        if (materials.empty())
            materials.push_back(std::move(m));
        else
            materials[0] = std::move(m);
    }
    Bounds worldBounds() const;
};

} // namespace velmora
