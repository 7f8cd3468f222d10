#pragma once
// Small geometry helpers shared by the train and route builders: flat-shaded faces, boxes and
// bars appended into a mesh, and plain vertex-coloured materials.
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <string>

namespace velmora::authoring {

// Faces with their own vertices; the normal is turned to face `outwardDir`.
void addQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col, Vector3 outwardDir);
void addTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Color col, Vector3 outwardDir);
// A box of `size` centred on `centre`, turned by `rot`.
void appendBox(Mesh& m, Vector3 centre, Vector3 size, Color c, Quaternion rot = Quaternion(1, 0, 0, 0));
// A square bar of `thickness` from a to b.
void appendBar(Mesh& m, Vector3 a, Vector3 b, float thickness, Color c);
Color shade(Color c, float f);
// A white material whose look comes from the mesh's vertex colours.
MaterialPtr vertexColourMaterial(const std::string& name, bool lit = true);
// The same, glowing `glow` at night (lamp heads, lit windows); fog dims the glow by visibility ^
// `emissionFog`.
MaterialPtr nightGlowMaterial(const std::string& name, Color glow, float emissionFog = 1);

} // namespace velmora::authoring
