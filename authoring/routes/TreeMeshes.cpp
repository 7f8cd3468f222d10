/*
 * Makes tree meshes by rule: stems, lumps, skirts and spindles are appended one after another to a
 * single Mesh. Each append function leaves positions, normals and colours equally long, which the
 * next part relies on. Sizes come from tables indexed by TreeKind, and irregularities from rnd, so
 * a kind and variant give the same tree on every run. A request for a mesh goes through all(),
 * whose first call runs build for each kind, variant and distance and keeps the results.
 */
#include "authoring/routes/TreeMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace velmora::authoring {
namespace {

constexpr float kPi = 3.14159265f;

// A repeatable number in [0, 1) for a seed and an index.
float rnd(uint32_t seed, uint32_t i) {
    uint32_t h = seed * 0x9E3779B1u ^ (i + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps the top 24 bits, as many as a float holds exactly, so the largest result is 16777215 /
    // 16777216 and never rounds up to 1.
    return float(h >> 8) / float(1u << 24);
}

Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Scales each channel by its own factor and caps it at 1, since hue and jitter can both be above
// 1.
Color times(Color c, Vector3 f) {
    return {std::min(1.0f, c.r * f.x), std::min(1.0f, c.g * f.y), std::min(1.0f, c.b * f.z), 1};
}

// A unit sphere of triangles, outward facing: the icosahedron (level 0) or once divided (level 1).
struct Sphere {
    std::vector<Vector3> dirs;
    std::vector<uint32_t> tris;
};

// Both levels are made on the first call and kept. Level 0 has 12 vertices and 20 faces, level 1
// has 42 and 80; other levels are clamped to these.
const Sphere& sphere(int level) {
    static const std::array<Sphere, 2> spheres = [] {
        std::array<Sphere, 2> s;
        // The golden ratio: three crossed rectangles with sides 2 and 2p have the twelve corners
        // of an icosahedron.
        const float p = (1 + std::sqrt(5.0f)) * 0.5f;
        s[0].dirs = {{-1, p, 0},  {1, p, 0},  {-1, -p, 0}, {1, -p, 0}, {0, -1, p},  {0, 1, p},
                     {0, -1, -p}, {0, 1, -p}, {p, 0, -1},  {p, 0, 1},  {-p, 0, -1}, {-p, 0, 1}};
        for (Vector3& d : s[0].dirs)
            d = glm::normalize(d);
        s[0].tris = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                     4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                     6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
        // The sphere is centred on the origin, so a + b + c points out of the face; a negative dot
        // product means it winds inwards and two corners must change places.
        auto orient = [](Sphere& sp) {
            for (size_t k = 0; k < sp.tris.size(); k += 3) {
                Vector3 a = sp.dirs[sp.tris[k]], b = sp.dirs[sp.tris[k + 1]], c = sp.dirs[sp.tris[k + 2]];
                if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0)
                    std::swap(sp.tris[k + 1], sp.tris[k + 2]);
            }
        };
        orient(s[0]);
        s[1].dirs = s[0].dirs;
        // Middle points by edge, smaller index first. Two faces share each edge, and without the
        // ordered key each would make its own vertex; appendBlob moves vertices by index, so the
        // surface would tear open there.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> middles;
        auto middle = [&](uint32_t a, uint32_t b) {
            auto key = std::minmax(a, b);
            auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            auto i = uint32_t(s[1].dirs.size());
            // The middle of a straight edge lies inside the sphere, so it is pushed back out to
            // length 1.
            s[1].dirs.push_back(glm::normalize(s[1].dirs[a] + s[1].dirs[b]));
            middles[key] = i;
            return i;
        };
        for (size_t k = 0; k < s[0].tris.size(); k += 3) {
            uint32_t a = s[0].tris[k], b = s[0].tris[k + 1], c = s[0].tris[k + 2];
            uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            // Three corner faces and the middle one, each wound like the face it came from, so
            // level 1 needs no orient pass.
            s[1].tris.insert(s[1].tris.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        return s;
    }();
    return spheres[size_t(std::clamp(level, 0, 1))];
}

// Leaf colours of a crown: its lit top and its shaded underside.
struct Leaves {
    Color light, dark;
};

// The whole crown, for shading its parts as one volume.
struct Crown {
    // centre and radii give the ellipsoid that normals lean towards, and no radius may be 0
    // because finish divides by them. bottom and top are the heights between which leaves go from
    // dark to light; they need not match the ellipsoid.
    Vector3 centre, radii;
    float bottom, top;
};

// How light a point of the crown is: from its height in the crown and how much it faces up.
Color leafColour(const Leaves& l, const Crown& c, Vector3 p, Vector3 n, float jitter) {
    // The 0.1 keeps a crown without height from dividing by zero, and the clamp takes in lumps
    // that stick out above or below the crown.
    float t = std::clamp((p.y - c.bottom) / std::max(0.1f, c.top - c.bottom), 0.0f, 1.0f);
    // The weights add up to 1: at the top and facing straight up, a point gets the full light
    // colour. Halfway up and facing sideways it gets 0.1 + 0.3 = 0.4, and at the bottom facing
    // down 0.1.
    float f = 0.1f + 0.6f * t + 0.3f * std::max(0.0f, n.y);
    Color col = mix(l.dark, l.light, f);
    return {col.r * jitter, col.g * jitter, col.b * jitter, 1};
}

// Normals of shared vertices from the faces around them, leaned towards the crown's own round
// shape so that a crown of several lumps is lit as one volume.
void finish(Mesh& m, size_t firstVertex, size_t firstIndex, const Crown* crown, float lean) {
    // Works on the vertices from firstVertex and the indices from firstIndex to the end, so it is
    // called right after a part is added. Those indices must not point to earlier vertices, or i -
    // firstVertex would wrap round.
    std::vector<Vector3> sum(m.positions.size() - firstVertex, Vector3(0));
    for (size_t k = firstIndex; k + 2 < m.indices.size(); k += 3) {
        uint32_t a = m.indices[k], b = m.indices[k + 1], c = m.indices[k + 2];
        // Left at its full length, twice the face's area, so that large faces count for more in a
        // shared normal.
        Vector3 fn = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        for (uint32_t i : {a, b, c})
            sum[i - firstVertex] += fn;
    }
    m.normals.resize(m.positions.size());
    for (size_t i = 0; i < sum.size(); ++i) {
        // Where the faces cancel out there is no direction to normalise, and straight up is used.
        Vector3 n = glm::length(sum[i]) > 1e-9f ? glm::normalize(sum[i]) : Vector3(0, 1, 0);
        if (crown) {
            // Dividing by the radii turns the ellipsoid into a unit sphere. A lean of 0 keeps the
            // faces' normal and 1 replaces it with the crown's direction; a vertex at the very
            // centre has no such direction and keeps its own.
            Vector3 round = (m.positions[firstVertex + i] - crown->centre) / crown->radii;
            if (glm::length(round) > 1e-6f) n = glm::normalize(n * (1 - lean) + glm::normalize(round) * lean);
        }
        m.normals[firstVertex + i] = n;
    }
}

// A lump of leaves: a sphere of `level` scaled to `radii`, its vertices pushed in and out.
void appendBlob(Mesh& m, int level, Vector3 centre, Vector3 radii, float lump, uint32_t seed, const Leaves& l,
                const Crown& crown, Vector3 hue) {
    const Sphere& s = sphere(level);
    // The sphere's indices count from 0, so they are shifted by v0 to reach the vertices added
    // here.
    const size_t v0 = m.positions.size(), i0 = m.indices.size();
    for (size_t i = 0; i < s.dirs.size(); ++i) {
        // Between 1 - lump and 1 + lump: with 0.14, a vertex lies at 0.86 to 1.14 of its radius.
        float k = 1 + lump * (2 * rnd(seed, uint32_t(i)) - 1);
        m.positions.push_back(centre + s.dirs[i] * radii * k);
    }
    for (uint32_t t : s.tris)
        m.indices.push_back(uint32_t(v0) + t);
    // Must come before the colours, which read the normals it sets.
    finish(m, v0, i0, &crown, 0.5f);
    for (size_t i = 0; i < s.dirs.size(); ++i) {
        // The 500 draws other numbers than the lumps above, which use indices up to 41.
        float jitter = 0.9f + 0.2f * rnd(seed, uint32_t(i + 500));
        m.colors.push_back(times(leafColour(l, crown, m.positions[v0 + i], m.normals[v0 + i], jitter), hue));
    }
}

// A tapering round stem from a to b, sides only (its ends are buried or inside the crown).
void appendStem(Mesh& m, Vector3 a, Vector3 b, float ra, float rb, int seg, Color bark) {
    // a and b must differ, as a stem without length has no direction.
    Vector3 axis = glm::normalize(b - a);
    // A helper direction well away from the axis, since the cross product of parallel vectors is
    // zero.
    Vector3 side = std::abs(axis.y) > 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Vector3 x = glm::normalize(glm::cross(side, axis)), z = glm::cross(axis, x);
    const auto v0 = uint32_t(m.positions.size());
    for (int i = 0; i < seg; ++i) {
        float ang = 2 * kPi * float(i) / float(seg);
        Vector3 d = x * std::cos(ang) + z * std::sin(ang);
        // Vertices go in pairs, the a end first and the b end second; the index arithmetic below
        // counts on this.
        m.positions.push_back(a + d * ra);
        m.positions.push_back(b + d * rb);
        m.normals.push_back(d);
        m.normals.push_back(d);
        m.colors.push_back({bark.r * 0.75f, bark.g * 0.75f, bark.b * 0.75f, 1});
        m.colors.push_back(bark);
    }
    for (int i = 0; i < seg; ++i) {
        // The remainder closes the ring: with 6 sides, the last one joins pairs 5 and 0.
        uint32_t p = v0 + uint32_t(2 * i), q = v0 + uint32_t(2 * ((i + 1) % seg));
        uint32_t tri[6] = {p, p + 1, q, q, p + 1, q + 1};
        // Outward: the face's normal points away from the axis.
        Vector3 fa = m.positions[p], fb = m.positions[p + 1], fc = m.positions[q];
        Vector3 out = (fa + fc) * 0.5f - a;
        // Both triangles of a side wind the same way, so one test settles both.
        if (glm::dot(glm::cross(fb - fa, fc - fa), out - axis * glm::dot(out, axis)) < 0) {
            std::swap(tri[1], tri[2]);
            std::swap(tri[4], tri[5]);
        }
        m.indices.insert(m.indices.end(), std::begin(tri), std::end(tri));
    }
}

// Adds a triangle with three vertices of its own, so that neighbouring faces can differ in colour
// and normal. Only the side that outward points to matters, not its length. When two corners
// change places, their normals and colours must go with them.
void pushFace(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 na, Vector3 nb, Vector3 nc, Color ca,
              Color cb, Color cc, Vector3 outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) {
        std::swap(b, c);
        std::swap(nb, nc);
        std::swap(cb, cc);
    }
    auto base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {na, nb, nc});
    m.colors.insert(m.colors.end(), {ca, cb, cc});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// One skirt of a conifer: a ragged cone whose tips droop, with a hollow underside.
void appendSkirt(Mesh& m, float base, float height, float radius, int seg, float droop, uint32_t seed,
                 const Leaves& l, float low, float high, Vector3 hue, bool underside) {
    // Each tier has its own seed and so its own turn, which keeps the tips of stacked skirts from
    // lining up in columns.
    const float turn = rnd(seed, 1) * 2 * kPi;
    // The underside rises to inner, at 0.3 of the height, so the skirt looks hollow from below.
    const Vector3 apex{0, base + height, 0}, inner{0, base + height * 0.3f, 0};
    std::vector<Vector3> ring(static_cast<size_t>(seg)), dir(static_cast<size_t>(seg));
    for (int i = 0; i < seg; ++i) {
        float ang = turn + 2 * kPi * float(i) / float(seg);
        // Even corners are tips, at full radius and lowered by droop; odd ones are notches at 0.72
        // of it, level with base. With an odd count such as 7, corners 6 and 0 are both tips.
        bool tip = i % 2 == 0;
        float r = radius * (tip ? 1.0f : 0.72f) * (0.9f + 0.2f * rnd(seed, uint32_t(10 + i)));
        dir[size_t(i)] = {std::cos(ang), 0, std::sin(ang)};
        ring[size_t(i)] = Vector3(0, base - (tip ? droop : 0), 0) + dir[size_t(i)] * r;
    }
    // How far a cone's normal rises for each unit outwards: radius 2 and height 4 give 0.5. The
    // height must not be 0.
    const float slope = radius / height;
    auto shadeAt = [&](float f, uint32_t k) {
        Color c = mix(l.dark, l.light, f);
        float j = 0.9f + 0.2f * rnd(seed, 100 + k);
        return times({c.r * j, c.g * j, c.b * j, 1}, hue);
    };
    for (int i = 0; i < seg; ++i) {
        size_t a = size_t(i), b = size_t((i + 1) % seg);
        Vector3 mid = glm::normalize(dir[a] + dir[b]);
        Vector3 na = glm::normalize(dir[a] + Vector3(0, slope, 0)),
                nb = glm::normalize(dir[b] + Vector3(0, slope, 0));
        Vector3 nm = glm::normalize(mid + Vector3(0, slope, 0));
        pushFace(m, apex, ring[a], ring[b], nm, na, nb, shadeAt(high, uint32_t(i)),
                 shadeAt(low, uint32_t(i + 20)), shadeAt(low, uint32_t(i + 21)), mid + Vector3(0, slope, 0));
        if (!underside) continue;
        // Much darker than the hem: with low at 0.15, the underside is mixed at 0.06, close to the
        // dark colour.
        Color under = shadeAt(low * 0.4f, uint32_t(i + 40));
        Vector3 down = glm::normalize(mid * 0.4f + Vector3(0, -1, 0));
        pushFace(m, inner, ring[b], ring[a], down, down, down, under, under, under, Vector3(0, -1, 0));
    }
}

// A narrow spindle of leaves (a cypress), widest in its lower half and pointed at the top.
void appendSpindle(Mesh& m, float bottom, float height, float radius, int seg, int rings, float lump,
                   uint32_t seed, const Leaves& l, Vector3 hue) {
    // The vertices go in as the bottom point, then the rings from low to high with seg vertices
    // each, then the apex. at() and apex rely on this order.
    const size_t v0 = m.positions.size(), i0 = m.indices.size();
    m.positions.push_back({0, bottom, 0});
    for (int j = 0; j < rings; ++j) {
        float t = float(j) / float(rings);
        // At t = 0 the radius is about half of the full one, it is widest about a third of the way
        // up, and it shrinks towards the apex. t stays below 1, which keeps the sine positive, as
        // the fractional power needs.
        float r = radius * std::pow(std::sin(kPi * (0.14f + 0.86f * std::pow(t, 0.8f))), 0.8f);
        for (int i = 0; i < seg; ++i) {
            float ang = 2 * kPi * float(i) / float(seg);
            float k = 1 + lump * (2 * rnd(seed, uint32_t(j * seg + i)) - 1);
            m.positions.push_back({std::cos(ang) * r * k, bottom + t * height, std::sin(ang) * r * k});
        }
    }
    m.positions.push_back({0, bottom + height, 0});
    const auto base = uint32_t(v0), apex = uint32_t(m.positions.size() - 1);
    // The 1 skips the bottom point, and the remainder lets i + 1 run past the end of a ring.
    auto at = [&](int j, int i) { return base + 1 + uint32_t(j * seg + (i + seg) % seg); };
    auto face = [&](uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
        if (glm::dot(glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]), outward) <
            0)
            std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    };
    for (int i = 0; i < seg; ++i)
        face(base, at(0, i), at(0, i + 1), {0, -1, 0});
    for (int j = 0; j + 1 < rings; ++j)
        for (int i = 0; i < seg; ++i) {
            // The spindle stands on the y axis, so the sum of two opposite corners, without its
            // height, points straight out from it.
            Vector3 out = m.positions[at(j, i)] + m.positions[at(j + 1, i + 1)];
            out.y = 0;
            face(at(j, i), at(j, i + 1), at(j + 1, i + 1), out);
            face(at(j, i), at(j + 1, i + 1), at(j + 1, i), out);
        }
    for (int i = 0; i < seg; ++i) {
        Vector3 out = m.positions[at(rings - 1, i)] + m.positions[at(rings - 1, i + 1)];
        out.y = 0;
        face(at(rings - 1, i), at(rings - 1, i + 1), apex, out + Vector3(0, 0.1f, 0));
    }
    // The centre at 0.4 of the height and a half-height of 0.6 put the ellipsoid's top at the apex
    // and its lower end below the spindle. The shading heights are the spindle's own.
    Crown crown{{0, bottom + height * 0.4f, 0}, {radius, height * 0.6f, radius}, bottom, bottom + height};
    finish(m, v0, i0, &crown, 0.35f);
    for (size_t v = v0; v < m.positions.size(); ++v) {
        float jitter = 0.9f + 0.2f * rnd(seed, uint32_t(v - v0 + 700));
        m.colors.push_back(times(leafColour(l, crown, m.positions[v], m.normals[v], jitter), hue));
    }
}

struct Shape {
    // For kinds made of lumps, crownBottom and crownRadius set the shading volume and the far
    // crown, while BlobLayout places the near lumps. For the others they shape the crown itself.
    float trunkTop, crownBottom, crownRadius;
};

// Rows follow the order of TreeKind, as do kLeaves and the names in build; a new kind needs an
// entry in each.
constexpr Shape kShapes[TreeKinds] = {
    {1.9f, 1.4f, 2.3f},  // olive
    {2.9f, 2.1f, 3.6f},  // holm oak
    {3.0f, 0.6f, 2.8f},  // spruce
    {4.4f, 3.1f, 3.8f},  // broadleaf
    {3.6f, 1.35f, 2.0f}, // larch
    {0.0f, 0.0f, 1.6f},  // bush
    {1.2f, 0.6f, 1.15f}, // cypress
};

const Leaves kLeaves[TreeKinds] = {
    {Color::bytes(158, 166, 118), Color::bytes(70, 82, 56)}, // olive: silvery
    {Color::bytes(96, 122, 66), Color::bytes(32, 48, 30)},   // holm oak: dark, dense
    {Color::bytes(80, 122, 72), Color::bytes(22, 40, 28)},   // spruce
    {Color::bytes(124, 162, 74), Color::bytes(40, 66, 32)},  // broadleaf
    {Color::bytes(130, 160, 82), Color::bytes(54, 76, 42)},  // larch: light
    {Color::bytes(116, 140, 72), Color::bytes(46, 62, 36)},  // bush
    {Color::bytes(70, 98, 54), Color::bytes(24, 38, 24)},    // cypress
};

const Color kBark = Color::bytes(96, 78, 62);
const Color kOliveBark = Color::bytes(120, 110, 94);

// Per variant: a hue (yellower, bluer) and brightness.
const Vector3 kHue[TreeMeshes::kVariants] = {{1, 1, 1}, {1.08f, 1.04f, 0.86f}, {0.9f, 0.97f, 1.04f}};

// Broadleaf kinds: a main lump and a ring of smaller ones around it.
struct BlobLayout {
    // around is the number of smaller lumps, distance how far they stand from the trunk, and yFrom
    // to yTo the span of their centres. flat is a lump's height relative to its width.
    Vector3 main, mainRadii;
    int around;
    float distance, yFrom, yTo, radius, flat;
};

const BlobLayout& blobLayout(int kind) {
    static const BlobLayout olive{{0, 2.35f, 0}, {1.3f, 0.8f, 1.3f}, 3, 1.0f, 2.1f, 2.6f, 1.15f, 0.62f};
    static const BlobLayout holm{{0, 4.3f, 0}, {2.7f, 1.95f, 2.7f}, 3, 1.9f, 3.8f, 4.8f, 1.9f, 0.75f};
    static const BlobLayout broad{{0, 6.1f, 0}, {2.8f, 2.5f, 2.8f}, 3, 1.7f, 5.2f, 7.8f, 2.0f, 0.85f};
    static const BlobLayout bush{{0, 0.55f, 0}, {1.15f, 0.8f, 1.0f}, 1, 0.7f, 0.7f, 0.8f, 0.8f, 0.8f};
    switch (kind) {
    case Olive:
        return olive;
    case HolmOak:
        return holm;
    case Bush:
        return bush;
    default:
        return broad;
    }
}

// The top is that of a lump of plain size at yTo: for the olive 2.6 + 1.15 * 0.62 = 3.31. With its
// bottom at 1.4, the centre lies at 2.36 and the half-height is 0.96.
Crown crownOf(int kind) {
    const BlobLayout& b = blobLayout(kind);
    float r = kShapes[kind].crownRadius;
    float top = b.yTo + b.radius * b.flat;
    float bottom = kShapes[kind].crownBottom;
    return {{0, (top + bottom) * 0.5f, 0}, {r, (top - bottom) * 0.5f, r}, bottom, top};
}

MeshPtr build(int kind, int variant, bool far) {
    auto m = std::make_shared<Mesh>();
    static const char* names[TreeKinds] = {"Olive tree", "Holm oak", "Spruce", "Broadleaf tree",
                                           "Larch",      "Bush",     "Cypress"};
    m->name = std::string(names[kind]) + " " + std::to_string(variant + 1) + (far ? " far" : "");
    // Variants add at most 26, less than the 97 between kinds, so no two trees share a seed. far
    // is left out on purpose: both meshes of a tree then lean their trunk the same way.
    const uint32_t seed = uint32_t(kind * 97 + variant * 13 + 1);
    const Vector3 hue = kHue[variant];
    const Leaves& l = kLeaves[kind];
    const Shape& shape = kShapes[kind];
    // Indices from 1000 up stay clear of those the append functions use with the same seed.
    auto r = [&](uint32_t i) { return rnd(seed, 1000 + i); };
    switch (kind) {
    case Olive:
    case HolmOak:
    case Broadleaf:
    case Bush: {
        const BlobLayout& b = blobLayout(kind);
        const Crown crown = crownOf(kind);
        const Color bark = kind == Olive ? kOliveBark : kBark;
        if (shape.trunkTop > 0) {
            float lean = kind == Olive ? 0.25f : 0.08f;
            // Moves the trunk's top by up to lean to either side along x and z, 0.25 for the
            // olive.
            Vector3 top{lean * (r(1) - 0.5f) * 2, shape.trunkTop, lean * (r(2) - 0.5f) * 2};
            float ra = kind == Olive ? 0.28f : 0.36f;
            appendStem(*m, {0, -TreeMeshes::kTrunkBelow, 0}, top, ra, ra * 0.65f, far ? 3 : 6, bark);
            if (!far) {
                // Two boughs into the crown, where the trunk shows between the lumps.
                for (int k = 0; k < 2; ++k) {
                    // Half a turn apart, so the boughs point to opposite sides.
                    float ang = (r(3) + float(k) * 0.5f) * 2 * kPi;
                    Vector3 from = top * 0.8f;
                    Vector3 to{std::cos(ang) * b.distance * 0.8f, b.yFrom, std::sin(ang) * b.distance * 0.8f};
                    appendStem(*m, from, to, ra * 0.4f, ra * 0.25f, 4, bark);
                }
            }
        }
        // Sideways the far lump reaches at most 0.92 * 1.06 = 0.975 of the crown's radius, so it
        // stays within crownRadius.
        if (far) {
            // One lump of the crown's size: a few faces, still round from every side.
            appendBlob(*m, 0, crown.centre, crown.radii * Vector3(0.92f, 0.95f, 0.92f), 0.06f, seed, l, crown,
                       hue);
            break;
        }
        Vector3 mainAt = b.main + Vector3(0.3f * (r(4) - 0.5f), 0.2f * (r(5) - 0.5f), 0.3f * (r(6) - 0.5f));
        appendBlob(*m, 1, mainAt, b.mainRadii, 0.12f, seed, l, crown, hue);
        const float turn = r(7) * 2 * kPi;
        for (int k = 0; k < b.around; ++k) {
            // Even spacing round the trunk, loosened by up to a quarter radian either way.
            float ang = turn + 2 * kPi * float(k) / float(b.around) + 0.5f * (r(10 + k) - 0.5f);
            float dist = b.distance * (0.8f + 0.4f * r(20 + k));
            // Each lump gets its own slice of the height span, so they never all sit at one level.
            // For the broadleaf, 5.2 to 7.8 in three slices puts the second lump between about
            // 6.07 and 6.93.
            float y = b.yFrom + (b.yTo - b.yFrom) * (float(k) + r(30 + k)) / float(b.around);
            float rad = b.radius * (0.85f + 0.3f * r(40 + k));
            // Each lump a little lighter or darker than its neighbours.
            Vector3 lumpHue = hue * (0.94f + 0.12f * r(50 + k));
            appendBlob(*m, 1, {std::cos(ang) * dist, y, std::sin(ang) * dist},
                       Vector3(rad, rad * b.flat, rad), 0.14f, seed + uint32_t(k + 1) * 7, l, crown, lumpHue);
        }
        break;
    }
    case Spruce:
    case Larch: {
        const bool spruce = kind == Spruce;
        const int tiers = far ? 2 : 5;
        // The trunk ends inside the lowest skirt: the near spruce's stops at 3.0, between the
        // hollow's peak near 2.3 and the skirt's apex near 5.2.
        appendStem(*m, {0, -TreeMeshes::kTrunkBelow, 0}, {0, shape.trunkTop, 0}, spruce ? 0.28f : 0.22f,
                   spruce ? 0.16f : 0.12f, far ? 3 : 5, kBark);
        // The addition makes up for the lowest tier's droop, so its tips hang to about
        // crownBottom: 0.6 + 0.5 - 0.5 for the spruce.
        const float base0 = shape.crownBottom + (spruce ? 0.5f : 0.25f);
        const float top = spruce ? 12.6f : 12.4f;
        const float radius0 = shape.crownRadius;
        // The near spruce has (12.6 - 1.1) / 5.6 = 2.05 between tiers. The extra 0.6 leaves the
        // last tier 1.6 steps of height.
        const float step = (top - base0) / (float(tiers) + 0.6f);
        for (int k = 0; k < tiers; ++k) {
            float f = float(k) / float(tiers);
            float base = base0 + step * float(k);
            // Skirts are taller than a step, so each reaches up into the next and hides the
            // trunkless middle. The last one takes just what is left, so the tree ends exactly at
            // top.
            float height = k + 1 == tiers ? top - base : step * (spruce ? 2.0f : 1.8f);
            float radius = radius0 * (1 - 0.8f * f) * (0.92f + 0.16f * r(uint32_t(k)));
            // Far off, a tree is only ever seen from above its skirts' hems.
            appendSkirt(*m, base, height, radius, far ? 5 : (spruce ? 8 : 7),
                        (spruce ? 0.5f : 0.25f) * radius / radius0, seed + uint32_t(k) * 31, l,
                        0.15f + 0.3f * f, 0.6f + 0.35f * f, hue, !far);
        }
        break;
    }
    case Cypress:
        appendStem(*m, {0, -TreeMeshes::kTrunkBelow, 0}, {0, shape.trunkTop, 0}, 0.2f, 0.15f, far ? 3 : 5,
                   kBark);
        // The spindle starts at 0.6, below the trunk's top at 1.2, so the trunk's open end is
        // hidden inside it.
        appendSpindle(*m, shape.crownBottom, 9.4f + 0.8f * r(1), shape.crownRadius * (0.92f + 0.16f * r(2)),
                      far ? 5 : 8, far ? 3 : 7, far ? 0.04f : 0.1f, seed, l, hue);
        break;
    }
    m->touch();
    return m;
}

struct AllTrees {
    MeshPtr near[TreeKinds][TreeMeshes::kVariants], far[TreeKinds][TreeMeshes::kVariants];
};

// The first call builds all 42 meshes, 7 kinds by 3 variants by 2 distances, and so takes the
// whole cost. Later calls return the same set, and the language makes sure that it is built once
// even if threads call together.
const AllTrees& all() {
    static const AllTrees trees = [] {
        AllTrees t;
        for (int k = 0; k < TreeKinds; ++k)
            for (int v = 0; v < TreeMeshes::kVariants; ++v) {
                t.near[k][v] = build(k, v, false);
                t.far[k][v] = build(k, v, true);
            }
        return t;
    }();
    return trees;
}

// A kind out of range gives the nearest valid one, so the tables are never read past their ends:
// -1 becomes Olive, and TreeKinds becomes Cypress.
int clampKind(int kind) {
    return std::clamp(kind, 0, TreeKinds - 1);
}
int clampVariant(int variant) {
    return std::clamp(variant, 0, TreeMeshes::kVariants - 1);
}

} // namespace

// Hands out the shared mesh itself, so a change made through it shows wherever that kind and
// variant is used.
MeshPtr TreeMeshes::near(int kind, int variant) {
    return all().near[clampKind(kind)][clampVariant(variant)];
}

MeshPtr TreeMeshes::far(int kind, int variant) {
    return all().far[clampKind(kind)][clampVariant(variant)];
}

// Reads the table alone, as do the two functions below, so asking for a tree's measures does not
// build the meshes.
float TreeMeshes::crownBottom(int kind) {
    return kShapes[clampKind(kind)].crownBottom;
}

float TreeMeshes::trunkTop(int kind) {
    return kShapes[clampKind(kind)].trunkTop;
}

float TreeMeshes::crownRadius(int kind) {
    return kShapes[clampKind(kind)].crownRadius;
}

} // namespace velmora::authoring
