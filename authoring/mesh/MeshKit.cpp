/*
 * Appends flat-shaded faces, boxes and bars to a caller's mesh and makes the materials that show
 * their vertex colours. Bars go through appendBox, and quads fall back to addTriangle when their
 * diagonals give no normal. The face helpers write only positions, normals, colours and indices,
 * so a caller such as FigureBuilder's finish() pads the uvs and calls touch() afterwards.
 */
#include "authoring/mesh/MeshKit.h"

#include "game/world/NightLights.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <utility>

namespace velmora::authoring {

void addTriangle(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Color col, Vector3 outwardDir) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // The cross product's length is twice the area, so a sliver is dropped before the division.
    if (len < 1e-9f) return;
    n /= len;
    if (glm::dot(n, outwardDir) < 0) {
        std::swap(b, c);
        n = -n;
    }
    auto base = uint32_t(m.positions.size());
    for (Vector3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

void addQuad(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col, Vector3 outwardDir) {
    Vector3 n = glm::cross(c - a, d - b);
    float len = glm::length(n);
    if (len < 1e-9f) {
        addTriangle(m, a, b, c, col, outwardDir);
        addTriangle(m, a, c, d, col, outwardDir);
        return;
    }
    n /= len;
    if (glm::dot(n, outwardDir) < 0) {
        // Swapping b and d reverses the winding but keeps the a-c diagonal that both triangles
        // share.
        std::swap(b, d);
        n = -n;
    }
    auto base = uint32_t(m.positions.size());
    for (Vector3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void appendBox(Mesh& m, Vector3 centre, Vector3 size, Color c, Quaternion rot) {
    auto b = Mesh::box(size, c);
    // Rotation applies first, so the box turns about its own centre.
    m.append(*b, glm::translate(Matrix4(1), centre) * glm::mat4_cast(rot));
}

void appendBar(Mesh& m, Vector3 a, Vector3 b, float thickness, Color c) {
    Vector3 d = b - a;
    float len = glm::length(d);
    if (len < 1e-4f) return;
    // Within about 8 degrees of vertical, world up nearly parallels the bar and cannot fix its
    // roll, so z replaces it.
    Vector3 up = std::abs(d.y / len) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    appendBox(m, (a + b) * 0.5f, {thickness, thickness, len}, c, math::lookRotation(d / len, up));
}

Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

MaterialPtr vertexColourMaterial(const std::string& name, bool lit) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->lit = lit;
    return m;
}

MaterialPtr nightGlowMaterial(const std::string& name, Color glow, float emissionFog) {
    MaterialPtr m = vertexColourMaterial(name);
    game::NightLights::markGlow(*m, glow);
    m->emissionFog = emissionFog;
    return m;
}

} // namespace velmora::authoring
