#pragma once
// Triangle mesh in the object's local space. Winding: each triangle (a, b, c) has its front
// where cross(b - a, c - a) points (outward for closed builders). Profiles given to extrude()
// run counter-clockwise (x across to the right, y up, looking along the path). The GL backend uploads it on
// first use and again when `version` has grown. Meshes are shared (std::shared_ptr): repeated meshes are
// instanced.
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

struct Bounds {
    Vector3 min{0}, max{0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
    Vector3 extents() const { return (max - min) * 0.5f; }
    bool contains(Vector3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    void encapsulate(Vector3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

class Mesh {
  public:
    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;  // empty: computed flat by RecalculateNormals()
    std::vector<Color> colors;     // empty: white
    std::vector<Vector2> uvs;      // empty: zero
    std::vector<uint32_t> indices; // triangles
    // Sub-meshes: index ranges drawn with the renderer's material of the same number.
    struct SubMesh {
        uint32_t firstIndex = 0, indexCount = 0;
    };
    std::vector<SubMesh> subMeshes; // empty: one sub-mesh of all indices
    uint64_t version = 1;

    Bounds bounds() const; // cached per version
    void RecalculateNormals();
    void touch() { ++version; }
    // Appends another mesh transformed by `m`, with a tint multiplied into its colours.
    void append(const Mesh& other, const Matrix4& m = Matrix4(1), Color tint = Color::white());
    size_t triangleCount() const { return indices.size() / 3; }

    // ---- procedural builders (centred on the origin unless said otherwise)
    static std::shared_ptr<Mesh> box(Vector3 size, Color color = Color::white());
    // Axis along +Y, base at y = 0.
    static std::shared_ptr<Mesh> cylinder(float radius, float height, int segments = 12,
                                          Color color = Color::white());
    static std::shared_ptr<Mesh> cone(float radius, float height, int segments = 12,
                                      Color color = Color::white());
    // In the XZ plane facing +Y; `tiles` repeats the UVs.
    static std::shared_ptr<Mesh> plane(Vector2 size, int cellsX = 1, int cellsZ = 1, Vector2 tiles = {1, 1},
                                       Color color = Color::white());
    // A flat ring in the XY plane facing -Z (a gauge, a lamp).
    static std::shared_ptr<Mesh> ring(float innerRadius, float outerRadius, int segments = 24,
                                      Color color = Color::white());
    static std::shared_ptr<Mesh> sphere(float radius, int segments = 12, Color color = Color::white());
    // A 2-D profile (x across, y up) swept along a path of frames (position + rotation each);
    // `vPerMetre` scales the V texture coordinate along the path.
    struct Frame {
        Vector3 position;
        Quaternion rotation;
        float distance;
    };
    static std::shared_ptr<Mesh> extrude(const std::vector<Vector2>& profile, const std::vector<Frame>& path,
                                         Color color = Color::white(), bool closed = false,
                                         float vPerMetre = 0.1f);

  private:
    mutable Bounds cachedBounds_;
    mutable uint64_t boundsVersion_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace velmora
