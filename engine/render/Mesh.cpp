/*
 * Builds triangle meshes from simple shapes and swept profiles, and merges, bounds and recomputes
 * normals for existing ones. The builders add positions, normals, colours and UVs in equal
 * numbers, so one index serves all four streams; where vertices are added piece by piece, the
 * count beforehand is the base for that piece's indices. Cached bounds hold for one `version`:
 * code that edits positions directly must call touch() afterwards, or bounds() returns the old
 * box. RecalculateNormals() and append() do so themselves.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace velmora {
namespace {
constexpr float kPi = 3.14159265358979f;

MeshPtr make(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

} // namespace

Bounds Mesh::bounds() const {
    // `version` starts at 1 and `boundsVersion_` at 0, so the first call on a new mesh computes
    // the box. A mesh without positions gets a zero box at the origin.
    if (boundsVersion_ == version) return cachedBounds_;
    Bounds b;
    if (!positions.empty()) {
        b.min = b.max = positions[0];
        for (const auto& p : positions)
            b.encapsulate(p);
    }
    cachedBounds_ = b;
    boundsVersion_ = version;
    return b;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Left unnormalised on purpose of weighting: the cross product's length is twice the
        // triangle's area, so large triangles count for more at a shared vertex.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // A vertex that no usable triangle touches has a zero sum; it points up instead of being
        // divided by zero.
        n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
    }
    touch();
}

void Mesh::append(const Mesh& o, const Matrix4& m, Color tint) {
    auto base = static_cast<uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale:
    // stretching x by 2 halves a normal's x before it is normalised. The matrix must be
    // invertible, so no axis may be scaled to 0.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Keep the optional streams aligned with the positions.
    if (colors.size() < positions.size()) colors.resize(positions.size(), Color::white());
    if (uvs.size() < positions.size()) uvs.resize(positions.size(), Vector2(0));
    // Normals are kept when both meshes have one per vertex. If either side of a join lacks them,
    // the list is left empty rather than out of step with the positions, and RecalculateNormals()
    // can fill it.
    bool haveNormals = normals.size() == positions.size() && o.normals.size() == o.positions.size();
    if (!haveNormals && !normals.empty()) normals.clear();
    for (size_t i = 0; i < o.positions.size(); ++i) {
        positions.emplace_back(m * Vector4(o.positions[i], 1));
        if (haveNormals || (base == 0 && o.normals.size() == o.positions.size()))
            normals.push_back(glm::normalize(nm * o.normals[i]));
        Color c = i < o.colors.size() ? o.colors[i] : Color::white();
        colors.emplace_back(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
        uvs.push_back(i < o.uvs.size() ? o.uvs[i] : Vector2(0));
    }
    // The other mesh's indices count from its own first vertex: with 24 vertices here already, its
    // index 3 becomes 27.
    for (uint32_t idx : o.indices)
        indices.push_back(base + idx);
    touch();
}

MeshPtr Mesh::box(Vector3 s, Color col) {
    auto m = make("box");
    Vector3 h = s * 0.5f;
    // Per face: outward normal, and the directions in which u and v grow on screen when the face
    // is seen from outside (v up on the sides, u to the viewer's right).
    struct Face {
        Vector3 n, u, v;
    };
    constexpr Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        auto base = static_cast<uint32_t>(m->positions.size());
        // Each face gets its own four corners, 24 in all, because a corner shared by three faces
        // could hold just one normal.
        const Vector2 st[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (Vector2 c : st) {
            // The normal picks the half size on its own axis, and u and v pick theirs. For size
            // (2, 4, 6), h is (1, 2, 3), and the +X face's corner (-1, -1) lands at (1, -2, -3).
            m->positions.push_back(f.n * h + f.u * (c.x * glm::dot(glm::abs(f.u), h)) +
                                   f.v * (c.y * glm::dot(glm::abs(f.v), h)));
            m->normals.push_back(f.n);
            m->colors.push_back(col);
            m->uvs.emplace_back((c.x + 1) * 0.5f, (c.y + 1) * 0.5f);
        }
        // Corners run counter-clockwise in (u, v); turn them round where that faces inward.
        if (glm::dot(glm::cross(f.u, f.v), f.n) > 0)
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return m;
}

// Each segment adds ten vertices of its own: four for the side and three for each cap, so 12
// segments make 120 vertices and 48 triangles. Side normals point straight out from the axis and
// agree where segments meet, which shades the side as round. The radius must not be 0, as the
// normals come from normalising rim points.
MeshPtr Mesh::cylinder(float r, float height, int seg, Color col) {
    auto m = make("cylinder");
    seg = std::max(seg, 3);
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg;
        Vector3 p0{std::cos(a0) * r, 0, std::sin(a0) * r}, p1{std::cos(a1) * r, 0, std::sin(a1) * r};
        auto base = static_cast<uint32_t>(m->positions.size());
        Vector3 n0 = glm::normalize(Vector3(p0.x, 0, p0.z)), n1 = glm::normalize(Vector3(p1.x, 0, p1.z));
        m->positions.insert(m->positions.end(),
                            {p0, p1, p1 + Vector3(0, height, 0), p0 + Vector3(0, height, 0)});
        m->normals.insert(m->normals.end(), {n0, n1, n1, n0});
        m->colors.insert(m->colors.end(), {col, col, col, col});
        float u0 = float(i) / seg, u1 = float(i + 1) / seg;
        m->uvs.insert(m->uvs.end(), {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}});
        // The angle runs from +X towards +Z, so corners taken in their stored order would face
        // inward; swapping the last two of each triangle turns the front outward.
        m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        // caps
        auto c = static_cast<uint32_t>(m->positions.size());
        m->positions.insert(
            m->positions.end(),
            {{0, height, 0}, p0 + Vector3(0, height, 0), p1 + Vector3(0, height, 0), {0, 0, 0}, p1, p0});
        m->normals.insert(m->normals.end(),
                          {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}});
        m->colors.insert(m->colors.end(), 6, col);
        m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {1, 0}});
        m->indices.insert(m->indices.end(), {c, c + 2, c + 1, c + 3, c + 5, c + 4});
    }
    return m;
}

MeshPtr Mesh::cone(float r, float height, int seg, Color col) {
    auto m = make("cone");
    seg = std::max(seg, 3);
    // Tilts the side normals to stand square on the slant, so height must not be 0. With r = 1 and
    // height = 2 the slope is 0.5, and (1, 0.5) is perpendicular to the slant (1, -2).
    float slope = r / height;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2 * kPi * i / seg, a1 = 2 * kPi * (i + 1) / seg, am = (a0 + a1) * 0.5f;
        Vector3 p0{std::cos(a0) * r, 0, std::sin(a0) * r}, p1{std::cos(a1) * r, 0, std::sin(a1) * r};
        Vector3 n0 = glm::normalize(Vector3(std::cos(a0), slope, std::sin(a0)));
        Vector3 n1 = glm::normalize(Vector3(std::cos(a1), slope, std::sin(a1)));
        // The tip has no single normal, so each segment has its own tip vertex, facing the middle
        // of that segment.
        Vector3 nm = glm::normalize(Vector3(std::cos(am), slope, std::sin(am)));
        auto base = static_cast<uint32_t>(m->positions.size());
        m->positions.insert(m->positions.end(), {p0, {0, height, 0}, p1, {0, 0, 0}, p0, p1});
        m->normals.insert(m->normals.end(), {n0, nm, n1, {0, -1, 0}, {0, -1, 0}, {0, -1, 0}});
        m->colors.insert(m->colors.end(), 6, col);
        m->uvs.insert(m->uvs.end(), {{0, 0}, {0.5f, 1}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {1, 0}});
        m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    return m;
}

// Unlike the box, neighbouring cells share vertices, as all normals are equal: 2 by 1 cells need 3
// * 2 = 6 vertices. Cell counts below 1 are raised to 1.
MeshPtr Mesh::plane(Vector2 size, int cx, int cz, Vector2 tiles, Color col) {
    auto m = make("plane");
    cx = std::max(cx, 1);
    cz = std::max(cz, 1);
    for (int z = 0; z <= cz; ++z)
        for (int x = 0; x <= cx; ++x) {
            float u = float(x) / cx, v = float(z) / cz;
            m->positions.emplace_back((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y);
            m->normals.emplace_back(0, 1, 0);
            m->colors.push_back(col);
            m->uvs.emplace_back(u * tiles.x, v * tiles.y);
        }
    for (int z = 0; z < cz; ++z)
        for (int x = 0; x < cx; ++x) {
            // Vertices lie row by row, cx + 1 to a row, and `up` steps to the same column in the
            // next row. With cx = 2, the cell at x = 0, z = 1 starts at vertex 3.
            auto i = static_cast<uint32_t>(z * (cx + 1) + x);
            auto up = static_cast<uint32_t>(cx + 1);
            m->indices.insert(m->indices.end(), {i, i + up, i + 1, i + 1, i + up, i + up + 1});
        }
    return m;
}

MeshPtr Mesh::ring(float inner, float outer, int seg, Color col) {
    auto m = make("ring");
    seg = std::max(seg, 3);
    // One pair more than there are segments: the last lies on the first, so the index loop can use
    // b + 2 and b + 3 without wrapping round.
    for (int i = 0; i <= seg; ++i) {
        float a = 2 * kPi * i / seg;
        Vector3 d{std::cos(a), std::sin(a), 0};
        m->positions.push_back(d * inner);
        m->positions.push_back(d * outer);
        m->normals.insert(m->normals.end(), {{0, 0, -1}, {0, 0, -1}});
        m->colors.insert(m->colors.end(), {col, col});
        // UVs are a flat projection in which the outer rim touches the texture's edges, so `outer`
        // must not be 0. With inner 1 and outer 2, angle 0 gives u = 0.75 inside and 1 outside.
        m->uvs.emplace_back(0.5f + d.x * 0.5f * inner / outer, 0.5f + d.y * 0.5f * inner / outer);
        m->uvs.emplace_back(0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f);
    }
    for (int i = 0; i < seg; ++i) {
        auto b = static_cast<uint32_t>(i * 2);
        m->indices.insert(m->indices.end(), {b, b + 3, b + 1, b, b + 2, b + 3});
    }
    return m;
}

MeshPtr Mesh::sphere(float r, int seg, Color col) {
    auto m = make("sphere");
    seg = std::max(seg, 4);
    int rings = seg / 2;
    // Rows run from the +Y pole down to the -Y pole. The last column repeats the first position
    // with u = 1, so the texture closes without running backwards; 12 segments give 7 rows of 13
    // vertices.
    for (int y = 0; y <= rings; ++y)
        for (int x = 0; x <= seg; ++x) {
            float th = kPi * y / rings, ph = 2 * kPi * x / seg;
            Vector3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
            m->positions.push_back(n * r);
            m->normals.push_back(n);
            m->colors.push_back(col);
            m->uvs.emplace_back(float(x) / seg, 1.0f - float(y) / rings);
        }
    for (int y = 0; y < rings; ++y)
        for (int x = 0; x < seg; ++x) {
            auto a = static_cast<uint32_t>(y * (seg + 1) + x);
            auto b = a + static_cast<uint32_t>(seg + 1);
            m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return m;
}

// Joins each pair of neighbouring frames with one quad per profile edge. Fewer than two profile
// points or frames gives an empty mesh, not null. Frames should advance along their own +Z, or the
// triangles face against their normals.
MeshPtr Mesh::extrude(const std::vector<Vector2>& profile, const std::vector<Frame>& path, Color col,
                      bool closed, float vPerMetre) {
    auto m = make("extrusion");
    if (profile.size() < 2 || path.size() < 2) return m;
    size_t np = profile.size();
    // Profile length for the U coordinate.
    std::vector<float> u(np, 0);
    // Running length along the profile: points (0, 0), (3, 0), (3, 4) give 0, 3, 7.
    for (size_t i = 1; i < np; ++i)
        u[i] = u[i - 1] + glm::length(profile[i] - profile[i - 1]);
    size_t segs = closed ? np : np - 1;
    // Unshared vertices per profile edge, so edges stay crisp (rails, platform edges).
    for (size_t k = 0; k + 1 < path.size(); ++k) {
        const Frame& f0 = path[k];
        const Frame& f1 = path[k + 1];
        for (size_t i = 0; i < segs; ++i) {
            Vector2 a2 = profile[i], b2 = profile[(i + 1) % np];
            Vector3 a0 = f0.position + f0.rotation * Vector3(a2.x, a2.y, 0);
            Vector3 b0 = f0.position + f0.rotation * Vector3(b2.x, b2.y, 0);
            Vector3 a1 = f1.position + f1.rotation * Vector3(a2.x, a2.y, 0);
            Vector3 b1 = f1.position + f1.rotation * Vector3(b2.x, b2.y, 0);
            Vector2 edge = b2 - a2;
            // The edge turned clockwise by a right angle, which is outward on a counter-clockwise
            // profile: a bottom edge (1, 0) gives (0, -1). Neighbouring points must differ, and a
            // closed profile must not repeat its first point at the end, since a zero-length edge
            // has no direction to normalise.
            Vector3 n0 = f0.rotation * glm::normalize(Vector3(edge.y, -edge.x, 0));
            Vector3 n1 = f1.rotation * glm::normalize(Vector3(edge.y, -edge.x, 0));
            auto base = static_cast<uint32_t>(m->positions.size());
            m->positions.insert(m->positions.end(), {a0, b0, b1, a1});
            m->normals.insert(m->normals.end(), {n0, n0, n1, n1});
            m->colors.insert(m->colors.end(), 4, col);
            // The closing edge carries on from the last length instead of returning to 0: if the
            // last point is at 7 and the edge is 5 long, it runs from 7 to 12.
            float ua = u[i], ub = i + 1 < np ? u[i + 1] : u[np - 1] + glm::length(edge);
            float v0 = f0.distance * vPerMetre, v1 = f1.distance * vPerMetre;
            m->uvs.insert(m->uvs.end(), {{ua, v0}, {ub, v0}, {ub, v1}, {ua, v1}});
            m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return m;
}

} // namespace velmora
