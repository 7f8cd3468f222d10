/*
 * Lays the ground as a grid of rows across the line and columns beside it, joins it into triangle
 * meshes cut both along and across, and adds a small height field at each tunnel end. The same
 * rows and column offsets feed both the meshes and the height query, so the query can look up the
 * triangle drawn at a point. A change to the rows, the columns or the diagonal that splits a cell
 * therefore has to reach both. The meshes are computed in parallel, while the scene objects are
 * created afterwards in a fixed order.
 */
#include "authoring/routes/TerrainBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/mesh/Parallel.h"
#include "authoring/routes/StructureBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace velmora::authoring {
namespace {
// Sideways distances of the grid's columns beyond the corridor's edge, metres.
constexpr float kColumns[] = {0,   2,   5,   9,   14,  21,  30,  42,  58,   80,
                              110, 150, 205, 280, 380, 520, 700, 950, 1300, 1800};
constexpr int kNearColumns = 12; // up to 150 m out: the near pieces
} // namespace

// rows() reads terrain_, which works because the class declares terrain_ before rows_ and members
// are initialised in declaration order. The terrain is held by reference and has to outlive the
// builder.
TerrainBuilder::TerrainBuilder(const RouteTerrain& terrain) : terrain_(terrain), rows_(rows()) {}

std::vector<float> TerrainBuilder::rows() const {
    const Alignment& line = terrain_.layout().alignment();
    std::vector<float> rows;
    for (float u = line.beginU() + 500; u <= line.endU() - 500; u += kRowStep)
        rows.push_back(u);
    // Sharp changes at tunnel portals and bridge ends get rows of their own.
    const RouteData& data = terrain_.layout().data();
    // Rows 0.6 m either side of each portal face confine the jump in height to a narrow strip,
    // which is also where build() cuts the mouth open. For a tunnel from 1000 the face is at 998.5
    // and its rows are at 997.9 and 999.1.
    const float face = StructureBuilder::kPortalSetBack;
    for (const Range& t : data.tunnels)
        for (float u : {t.from - face - 0.6f, t.from - face + 0.6f, t.to + face - 0.6f, t.to + face + 0.6f})
            rows.push_back(u);
    for (const Range& b : data.bridges)
        for (float u : {b.from, b.from + 6, b.to - 6, b.to})
            rows.push_back(u);
    std::sort(rows.begin(), rows.end());
    // Each row is compared with the last one kept, so 100, 100.3 and 100.6 become 100 and 100.6.
    // This needs the sorted order, and the gap it leaves keeps drawnHeight from dividing by a row
    // distance near zero.
    rows.erase(std::unique(rows.begin(), rows.end(), [](float a, float b) { return b - a < 0.5f; }),
               rows.end());
    return rows;
}

// Twenty offsets left, the corridor's middle and twenty right give 41 columns, with the middle at
// index 20. They start from the corridor's edges at u, so they shift as its width changes, but
// their number stays the same and neighbouring rows can be joined index by index.
std::vector<float> TerrainBuilder::columnsAt(float u) const {
    constexpr int nc = int(sizeof(kColumns) / sizeof(kColumns[0]));
    const TrackLayout& layout = terrain_.layout();
    std::vector<float> d;
    float left = layout.corridorLeft(u), right = layout.corridorRight(u);
    for (int i = nc - 1; i >= 0; --i)
        d.push_back(left - kColumns[i]);
    d.push_back((left + right) * 0.5f);
    for (int i = 0; i < nc; ++i)
        d.push_back(right + kColumns[i]);
    return d;
}

// Finds the cell by row and column, then takes the height from the plane of the triangle that
// holds the point in world space. Beyond the end rows or the outermost columns there is no mesh,
// and the height function answers instead.
float TerrainBuilder::drawnHeight(float u, float d) const {
    const std::vector<float>& us = rows_;
    if (us.size() < 2 || u <= us.front() || u >= us.back()) return terrain_.height(u, d);
    // upper_bound gives the first row past u, so the one before it is at or behind u. With rows at
    // 0, 12 and 24, u = 12 gives r = 1 and s = 0.
    size_t r = size_t(std::upper_bound(us.begin(), us.end(), u) - us.begin()) - 1;
    r = std::min(r, us.size() - 2);
    const std::vector<float> a = columnsAt(us[r]), b = columnsAt(us[r + 1]);
    const float s = (u - us[r]) / (us[r + 1] - us[r]);
    // The column pair around d, its offsets eased between the two rows.
    size_t c = 0;
    // The limit c + 2 keeps a valid pair even when d lies past the last column; the test against
    // d1 below handles that case.
    while (c + 2 < a.size() && a[c + 1] + (b[c + 1] - a[c + 1]) * s < d)
        ++c;
    const float d0 = a[c] + (b[c] - a[c]) * s, d1 = a[c + 1] + (b[c + 1] - a[c + 1]) * s;
    if (d <= d0 && c == 0) return terrain_.height(u, d);
    if (d >= d1 && c + 2 == a.size()) return terrain_.height(u, d);
    // The cell's corners as the grid places them, and the point in world space; the grid splits
    // the cell along the diagonal from (row, column + 1) to (row + 1, column). Far out the grid
    // bends towards the smoothed line, so the point may lie in a neighbouring cell: the triangle
    // that holds it best wins.
    const Vector3 w = terrain_.flatPoint(u, d);
    // Solves w = o + k1 * e1 + k2 * e2 in the ground plane and applies the same weights to the
    // heights. The smallest of the three corner weights goes to inside: positive within the
    // triangle, zero on an edge, negative outside. A triangle with almost no area gets -1e9, so
    // that it loses to a proper one.
    auto onPlane = [&](Vector3 o, Vector3 e1, Vector3 e2, float& inside) {
        float det = e1.x * e2.z - e2.x * e1.z;
        if (std::abs(det) < 1e-9f) {
            inside = -1e9f;
            return o.y;
        }
        float x = w.x - o.x, z = w.z - o.z;
        float k1 = (x * e2.z - e2.x * z) / det, k2 = (e1.x * z - x * e1.z) / det;
        inside = std::min({k1, k2, 1 - k1 - k2});
        return o.y + k1 * e1.y + k2 * e2.y;
    };
    // The triangles p00, p10, p01 and p11, p01, p10 match the index list in build(). The larger
    // inside value picks the triangle, and is handed back so that cells can be compared too.
    auto cell = [&](size_t rr, const std::vector<float>& ca, const std::vector<float>& cb, size_t cc,
                    float& inside) {
        const Vector3 p00 = terrain_.point(us[rr], ca[cc]), p01 = terrain_.point(us[rr], ca[cc + 1]);
        const Vector3 p10 = terrain_.point(us[rr + 1], cb[cc]), p11 = terrain_.point(us[rr + 1], cb[cc + 1]);
        float in1 = 0, in2 = 0;
        const float h1 = onPlane(p00, p10 - p00, p01 - p00, in1);
        const float h2 = onPlane(p11, p01 - p11, p10 - p11, in2);
        inside = std::max(in1, in2);
        return in1 >= in2 ? h1 : h2;
    };
    float best = 0;
    float h = cell(r, a, b, c, best);
    // The small tolerance accepts points that rounding puts just across an edge, and spares them
    // the search below.
    if (best >= -1e-4f) return h;
    const size_t r0 = r > 0 ? r - 1 : r, r1 = std::min(r + 1, us.size() - 2);
    std::vector<float> ca = columnsAt(us[r0]);
    // Tries the neighbours in rows r - 1 to r + 1 and columns c - 1 to c + 1, clipped at the
    // grid's edge. If none holds the point, the triangle it misses by the least gives the height
    // from its extended plane.
    for (size_t rr = r0; rr <= r1; ++rr) {
        std::vector<float> cb = rr == r ? b : columnsAt(us[rr + 1]);
        for (size_t cc = c > 0 ? c - 1 : c; cc <= std::min(c + 1, ca.size() - 2); ++cc) {
            if (rr == r && cc == c) continue;
            float inside = 0;
            const float hc = cell(rr, ca, cb, cc, inside);
            if (inside > best) best = inside, h = hc;
        }
        ca = std::move(cb);
    }
    return h;
}

GameObject* TerrainBuilder::build(GameObject* parent) const {
    GameObject* root = GameObject::Create("Terrain", parent);
    auto material = vertexColourMaterial("Terrain");
    const TrackLayout& layout = terrain_.layout();
    const RouteData& data = layout.data();
    std::vector<float> us = rows();
    constexpr int nc = int(sizeof(kColumns) / sizeof(kColumns[0]));
    auto columns = [&](float u) { return columnsAt(u); };
    // With 41 columns the groups take columns 0 to 8, 8 to 32 and 32 to 40. Columns 8 and 32 lie
    // 150 m beyond the corridor's edges.
    const int width = 2 * nc + 1;
    // The groups of columns each piece spans: far left, near, far right (sharing border columns).
    const int groups[3][2] = {
        {0, nc - kNearColumns + 1}, {nc - kNearColumns, nc + kNearColumns + 1}, {nc + kNearColumns, width}};
    const char* groupName[3] = {"Far Left", "Near", "Far Right"};
    std::vector<size_t> firstRows;
    // Neighbouring pieces share a row, so no gap opens between them: 45 rows give pieces over rows
    // 0 to 20, 20 to 40 and 40 to 44.
    for (size_t r0 = 0; r0 + 1 < us.size(); r0 += kRowsPerPiece)
        firstRows.push_back(r0);
    // The pieces' meshes are made side by side, then put into the scene in order.
    std::vector<std::array<MeshPtr, 3>> meshes(firstRows.size());
    // Each call writes only its own entry of meshes, which already has its full size, so the
    // results need no lock.
    parallelFor(firstRows.size(), [&](size_t piece) {
        size_t r0 = firstRows[piece];
        size_t r1 = std::min(us.size() - 1, r0 + kRowsPerPiece);
        // Heights of the piece's rows once; the groups share them.
        std::vector<std::vector<float>> ds;
        for (size_t r = r0; r <= r1; ++r)
            ds.push_back(columns(us[r]));
        for (int g = 0; g < 3; ++g) {
            auto mesh = std::make_shared<Mesh>();
            mesh->name = "Terrain " + std::to_string(piece) + " " + groupName[g];
            int c0 = groups[g][0], c1 = groups[g][1];
            int cols = c1 - c0;
            std::vector<float> hs;
            for (size_t r = r0; r <= r1; ++r)
                for (int c = c0; c < c1; ++c) {
                    float u = us[r], d = ds[r - r0][size_t(c)];
                    Vector3 p = terrain_.point(u, d);
                    mesh->positions.push_back(p);
                    hs.push_back(p.y);
                }
            for (size_t r = r0; r < r1; ++r) {
                float ua = us[r], ub = us[r + 1];
                // True when one of the tunnel's two faces lies strictly between this row and the
                // next.
                bool portal = false;
                for (const Range& t : data.tunnels) {
                    const float a = t.from - StructureBuilder::kPortalSetBack,
                                b = t.to + StructureBuilder::kPortalSetBack;
                    portal |= (ua < a && ub > a) || (ua < b && ub > b);
                }
                for (int c = c0; c + 1 < c1; ++c) {
                    // Leave the tunnel mouths open.
                    if (portal && c >= nc - 3 && c + 1 <= nc + 3) continue;
                    // Vertices are stored row by row. In the near group, 25 columns wide, the
                    // first cell has i = 0 and j = 25 and gives the triangles 0, 25, 1 and 1, 25,
                    // 26.
                    auto i = uint32_t((r - r0) * size_t(cols) + size_t(c - c0));
                    auto j = i + uint32_t(cols);
                    mesh->indices.insert(mesh->indices.end(), {i, j, i + 1, i + 1, j, j + 1});
                }
            }
            mesh->RecalculateNormals();
            // Faces must look up: flip any that the grid's orientation turned down.
            size_t upward = 0;
            for (const Vector3& n : mesh->normals)
                upward += n.y > 0;
            // The majority decides for the whole mesh. Swapping two corners reverses a triangle's
            // winding, and the normals have to be negated with it to stay in step.
            if (upward < mesh->normals.size() / 2) {
                for (size_t k = 0; k + 2 < mesh->indices.size(); k += 3)
                    std::swap(mesh->indices[k + 1], mesh->indices[k + 2]);
                for (Vector3& n : mesh->normals)
                    n = -n;
            }
            mesh->colors.resize(mesh->positions.size());
            for (size_t r = r0; r <= r1; ++r)
                for (int c = c0; c < c1; ++c) {
                    size_t k = (r - r0) * size_t(cols) + size_t(c - c0);
                    // Zero on level ground and one on a vertical face. A 45 degree slope gives
                    // about 0.29, which the factor raises to about 0.64.
                    float slope = 1 - std::abs(mesh->normals[k].y);
                    mesh->colors[k] = terrain_.colour(us[r], ds[r - r0][size_t(c)], hs[k], slope * 2.2f);
                }
            mesh->touch();
            meshes[piece][size_t(g)] = mesh;
        }
    });
    for (const auto& piece : meshes)
        for (const MeshPtr& mesh : piece) {
            GameObject* go = GameObject::Create(mesh->name, root);
            auto* mr = go->AddComponent<MeshRenderer>();
            mr->mesh = mesh;
            mr->setMaterial(material);
            mr->isStatic = true;
        }
    int mouth = 0;
    for (const Range& t : data.tunnels)
        for (float u : {t.from, t.to})
            buildMouth(u, "Tunnel Mouth " + std::to_string(++mouth), root);
    return root;
}

// The tile stays square to the world axes whatever the line's heading, so each sample is projected
// onto the line's tangent and right vector at u0 to get its u and d.
GameObject* TerrainBuilder::buildMouth(float u0, const std::string& name, GameObject* parent) const {
    const TrackLayout& layout = terrain_.layout();
    const Alignment& line = layout.alignment();
    const Vector3 centre = line.point(u0), along = line.tangent(u0), right = line.right(u0);
    GameObject* go = GameObject::Create(name, parent);
    go->transform.setPosition({centre.x - kMouthSize / 2, 0, centre.z - kMouthSize / 2});
    auto* t = go->AddComponent<Terrain>();
    t->size = {kMouthSize, 600, kMouthSize};
    // Line coordinates of a world point near the portal (the line is nearly straight over the
    // tile).
    auto lineAt = [&](float x, float z, float& u, float& d) {
        const Vector3 p(x - centre.x, 0, z - centre.z);
        u = u0 + glm::dot(p, along);
        d = glm::dot(p, right);
    };
    // Samples include both borders of the tile, so 25 of them over 48 m stand 2 m apart.
    constexpr int kHeights = 25;
    t->setHeightmapResolution(kHeights);
    float lo = 1e9f, hi = -1e9f;
    for (int z = 0; z < kHeights; ++z)
        for (int x = 0; x < kHeights; ++x) {
            const float step = kMouthSize / float(kHeights - 1);
            float u = 0, d = 0;
            lineAt(go->transform.position().x + float(x) * step, go->transform.position().z + float(z) * step,
                   u, d);
            const float h = terrain_.height(u, d);
            t->setHeight(x, z, h);
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    t->setAlphamaps(kMouthCells, 2);
    t->layerNames = {"Grass", "Transparent"};
    const float cell = kMouthSize / float(kMouthCells);
    for (int z = 0; z < kMouthCells; ++z)
        for (int x = 0; x < kMouthCells; ++x) {
            float u = 0, d = 0;
            // Alpha cells are 1 m wide and are tested at their centres, unlike the heights, which
            // are taken at grid corners.
            lineAt(go->transform.position().x + (float(x) + 0.5f) * cell,
                   go->transform.position().z + (float(z) + 0.5f) * cell, u, d);
            const bool open = std::abs(u - u0) <= kMouthOpenAlong &&
                              d >= layout.corridorLeft(u) - kMouthOpenBeside &&
                              d <= layout.corridorRight(u) + kMouthOpenBeside;
            if (!open) continue;
            t->setAlpha(x, z, 0, 0);
            t->setAlpha(x, z, 1, 1);
        }
    // The ground's collider: the tile from below its lowest point to above its highest.
    auto* box = go->AddComponent<BoxCollider>();
    // The box reaches from lo - 2 to hi + 6. With heights from 10 to 14 it is centred at 14 and 12
    // high, so it spans 8 to 20.
    box->center = {kMouthSize / 2, (lo + hi) / 2 + 2, kMouthSize / 2};
    box->size = {kMouthSize, hi - lo + 8, kMouthSize};
    return go;
}

} // namespace velmora::authoring
