#pragma once
// The trees' meshes. Broadleaf kinds (olive, holm oak, broadleaf, bush) carry crowns of a few
// lumpy blobs around a trunk; spruce and larch stacked, ragged skirts; the cypress a narrow
// spindle. Crowns are shaded by vertex colour, lighter on top and darker underneath, so they
// read as crowns from the side and from above; the "Trees" material multiplies its colour in
// (the weather's tint). A few variants per kind differ in shape and hue; each has a far mesh of
// a handful of faces of the same outline and colours. All meshes are made once and shared, so
// the renderer draws each as one instanced batch.
#include "engine/render/Mesh.h"

namespace velmora::authoring {

enum TreeKind { Olive, HolmOak, Spruce, Broadleaf, Larch, Bush, Cypress, TreeKinds };

struct TreeMeshes {
    static constexpr int kVariants = 3;
    // A tree standing at the origin, +y up. Trunks reach 1.5 m below the origin so that a tree on
    // a slope never shows the end of its trunk.
    static MeshPtr near(int kind, int variant);
    static MeshPtr far(int kind, int variant);
    // Height of the crown's lowest point above the origin (the trunk is bare below it), of the
    // trunk's top (inside the crown; 0: no trunk) and the crown's reach from the trunk.
    static float crownBottom(int kind);
    static float trunkTop(int kind);
    static float crownRadius(int kind);
    static constexpr float kTrunkBelow = 1.5f;
};

} // namespace velmora::authoring
