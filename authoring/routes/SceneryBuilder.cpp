/*
 * Fills the land beside a route with trees, houses, churches and bushes. The builders walk cells,
 * rows or steps in line coordinates (u along the line, d across it), draw numbers from noise keyed
 * by the place, and ask freeGround before planting or building there. Since the noise depends only
 * on the seed and its arguments, the same route data gives the same scenery. Trees and bushes are
 * chosen in parallel into plain lists and turned into objects afterwards in row order; houses are
 * placed directly. The meshes are built about their own origin in metres and shared by the objects
 * that draw them.
 */
#include "authoring/routes/SceneryBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/mesh/Parallel.h"
#include "authoring/routes/TreeMeshes.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace velmora::authoring {
namespace {

void addRenderer(GameObject* go, MeshPtr mesh, MaterialPtr material, float cull) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(material));
    r->cullDistance = cull;
    r->isStatic = true;
}

// Made on the first call and kept, so houses and churches of every village share this one object;
// a change to it shows on all of them.
MaterialPtr sceneryMaterial() {
    static MaterialPtr m = vertexColourMaterial("Scenery");
    return m;
}

// A tree's materials are its own, so the weather can tint the leaves.
MaterialPtr treeMaterial() {
    static MaterialPtr m = vertexColourMaterial("Trees");
    return m;
}

// The scale applies before the move, so p is where the mesh's origin ends up, whatever the scale.
Matrix4 at(Vector3 p, Vector3 s = Vector3(1)) {
    return glm::scale(glm::translate(Matrix4(1), p), s);
}

// A house: walls, a pitched roof, windows and a door; the front faces -z.
MeshPtr houseMesh(Vector3 size, float pitch, Color wall, Color roof, Color upper, bool upperWood) {
    auto m = std::make_shared<Mesh>();
    m->name = "House";
    float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    // The box is centred half a metre low and is a metre taller than h, so the walls run from -1
    // to h and their foot stays buried where the ground is uneven.
    appendBox(*m, {0, h * 0.5f - 0.5f, 0}, {size.x, h + 1, size.z}, wall);
    // The cladding covers 0.56 h to h, for h = 6 from 3.36 up to 6. It stands 0.04 proud of the
    // wall, and the glass at 0.06 still shows in front of it.
    if (upperWood) appendBox(*m, {0, h * 0.78f, 0}, {size.x + 0.08f, h * 0.44f, size.z + 0.08f}, upper);
    const Color glass = Color::bytes(46, 54, 62), door = Color::bytes(90, 60, 40);
    for (float side : {-1.0f, 1.0f}) {
        // Windows start 1.4 in from one end and stop short of the other: a 10 m front gets x =
        // -3.6, -1.2, 1.2 and 3.6. houseLitWindows repeats these bounds and the h > 5 test, so
        // change both together or the lit panes drift off the glass.
        for (float x = -hx + 1.4f; x < hx - 0.9f; x += 2.4f) {
            appendBox(*m, {x, 1.5f, side * (hz + 0.03f)}, {0.9f, 1.1f, 0.06f}, glass);
            if (h > 5) appendBox(*m, {x, h - 1.6f, side * (hz + 0.03f)}, {0.9f, 1.0f, 0.06f}, glass);
        }
    }
    appendBox(*m, {hx * 0.3f, 1.05f, -(hz + 0.04f)}, {1.0f, 2.1f, 0.06f}, door);
    // The eaves overhang the walls by 0.5 at the ends and 0.4 at front and back, and the ridge
    // runs along x at h + pitch.
    float ex = hx + 0.5f, ez = hz + 0.4f, top = h + pitch;
    for (float side : {-1.0f, 1.0f})
        addQuad(*m, {-ex, h - 0.1f, side * ez}, {ex, h - 0.1f, side * ez}, {ex, top, 0}, {-ex, top, 0}, roof,
                {0, 1, side});
    // The gable's tip stops 0.2 under the ridge, so the triangle stays below the roof's slopes
    // instead of poking through them.
    for (float end : {-1.0f, 1.0f})
        addTriangle(*m, {end * hx, h, -hz}, {end * hx, h, hz}, {end * hx, top - 0.2f, 0},
                    upperWood ? upper : wall, {end, 0, 0});
    m->touch();
    return m;
}

// The panes of a house's windows that are lit at night: about two in five, in one of two
// patterns, over the house's own glass (which shows where a window is dark).
MeshPtr houseLitWindows(Vector3 size, int pattern) {
    auto m = std::make_shared<Mesh>();
    m->name = "House windows";
    float hx = size.x * 0.5f, hz = size.z * 0.5f, h = size.y;
    const Color glass = Color::bytes(46, 54, 62);
    // Counts panes, dark ones included, in the order the loops visit them; the pattern depends on
    // that order.
    int n = 0;
    for (float side : {-1.0f, 1.0f}) {
        for (float x = -hx + 1.4f; x < hx - 0.9f; x += 2.4f) {
            for (int floor = 0; floor < (h > 5 ? 2 : 1); ++floor) {
                // Of every five panes in a row, pattern 0 lights numbers 0 and 3 and pattern 1
                // numbers 1 and 4, so the two patterns share none. The count must go up on skipped
                // panes too, hence the increment inside the test.
                if ((n++ * 7 + pattern * 3) % 5 >= 2) continue;
                float y = floor == 0 ? 1.5f : h - 1.6f;
                // Slightly smaller than the pane behind and 0.01 further out, so it hides the dark
                // glass without flickering against it and leaves a thin dark rim.
                appendBox(*m, {x, y, side * (hz + 0.04f)}, {0.84f, floor == 0 ? 1.04f : 0.94f, 0.06f}, glass);
            }
        }
    }
    m->touch();
    return m;
}

// Lit house windows: dark glass by day, warm light at night.
MaterialPtr houseWindowMaterial() {
    static MaterialPtr m = nightGlowMaterial("House windows", Color::bytes(236, 178, 96), 0.6f);
    return m;
}

MeshPtr churchMesh(int route) {
    auto m = std::make_shared<Mesh>();
    m->name = "Church";
    const Color wall = route == 3 ? Color::bytes(180, 170, 152) : Color::bytes(244, 240, 228);
    const Color roof = route == 1 ? Color::bytes(176, 90, 60)
                                  : (route == 2 ? Color::bytes(150, 62, 44) : Color::bytes(84, 84, 90));
    m->append(*houseMesh({9, 8, 20}, 4.5f, wall, roof, wall, false));
    // The tower reaches from z = -14.1 to -9.9 and the nave's front wall is at -10, so they
    // overlap by 0.1 and no gap shows. Its top at 18 is where the route's own roof shape or belfry
    // begins.
    appendBox(*m, {0, 9, -12}, {4.2f, 18, 4.2f}, wall);
    if (route == 2) {
        // An onion dome on the tower.
        m->append(*Mesh::sphere(2.4f, 10, Color::bytes(60, 90, 70)), at({0, 19.6f, -12}, {1, 1.2f, 1}));
        m->append(*Mesh::cone(0.9f, 3.6f, 8, Color::bytes(60, 90, 70)), at({0, 21.6f, -12}));
    } else if (route == 3) {
        m->append(*Mesh::cone(3.0f, 9, 4, Color::bytes(84, 84, 90)), at({0, 18, -12}));
    } else {
        appendBox(*m, {0, 19.5f, -12}, {3.4f, 3, 3.4f}, wall);
        m->append(*Mesh::cone(2.2f, 2.0f, 4, roof), at({0, 21, -12}));
    }
    for (float y : {14.5f})
        for (float side : {-1.0f, 1.0f})
            appendBox(*m, {side * 2.12f, y, -12}, {0.06f, 1.6f, 1.0f}, Color::bytes(40, 40, 44));
    m->touch();
    return m;
}

} // namespace

// Terrain, layout and data are kept as references, all reached through the terrain, so these must
// outlive the builder.
SceneryBuilder::SceneryBuilder(const RouteTerrain& terrain)
    : terrain_(terrain), ground_(terrain), layout_(terrain.layout()), data_(terrain.layout().data()),
      noise_(terrain.layout().data().scenery.seed) {}

MeshPtr SceneryBuilder::treeMesh(int kind, int variant) const {
    return TreeMeshes::near(kind, variant);
}

MeshPtr SceneryBuilder::treeLod(int kind, int variant) const {
    return TreeMeshes::far(kind, variant);
}

// The sideways position comes from the terrain function but the height from the drawn grid, whose
// flat faces can lie above or below the exact ground; with the exact height a tree could float or
// sink.
Vector3 SceneryBuilder::drawnGround(float u, float d) const {
    Vector3 p = terrain_.flatPoint(u, d);
    p.y = ground_.drawnHeight(u, d);
    return p;
}

// The margin widens the corridor only; the distances of the other tests are fixed. The terrain
// height is worked out last, after the cheaper tests have had their chance to refuse.
bool SceneryBuilder::freeGround(float u, float d, float margin) const {
    float left = layout_.corridorLeft(u) - margin, right = layout_.corridorRight(u) + margin;
    if (d > left && d < right) return false;
    if (data_.inTunnel(u, 20) && std::abs(d) < 30) return false;
    if (data_.onBridge(u, 5) && std::abs(d) < 15) return false;
    // Plots of the station buildings and their yards.
    for (const TrackLayout::Platform& p : layout_.platforms()) {
        if (u < p.range.from - 40 || u > p.range.to + 40) continue;
        // The plot runs from the platform's edge to 40 m behind its back. On side -1 the numbers
        // fall away from the line, so min and max put them in order: edge -5 and back -9 give a =
        // -49 and b = -5, and d between -53 and -1 is refused.
        float back = p.back(u, layout_);
        float a = std::min(p.edge(u, layout_), back + float(p.side) * 40),
              b = std::max(p.edge(u, layout_), back + float(p.side) * 40);
        if (d > a - 4 && d < b + 4) return false;
    }
    float h = terrain_.height(u, d);
    if (data_.terrain.riverDepth > 0 && h < terrain_.riverLevel(u) + 1) return false;
    // Measured from the line's height at this u, not from sea level.
    if (h - layout_.alignment().point(u).y > 430) return false; // above the tree line
    return true;
}

void SceneryBuilder::placeTree(GameObject* parent, int kind, int variant, Vector3 ground, float scale,
                               float yaw) const {
    GameObject* go = GameObject::Create("Tree", parent);
    // The trunk reaches below the ground, so the tree may stand a little low on a slope.
    go->transform.setPosition(ground - Vector3(0, 0.15f, 0));
    go->transform.setLocalEulerAngles({0, yaw, 0});
    go->transform.setLocalScale(Vector3(scale));
    // Both cull distances lie beyond the lodDistance of 140, so bushes and trees alike have a
    // stretch where the simple mesh stands in before they vanish.
    addRenderer(go, treeMesh(kind, variant), treeMaterial(), kind == Bush ? 250 : 520);
    auto* r = go->GetComponent<MeshRenderer>();
    r->lodMesh = treeLod(kind, variant);
    r->lodDistance = 140;
}

GameObject* SceneryBuilder::buildTrees(GameObject* parent) const {
    GameObject* root = GameObject::Create("Trees", parent);
    const Alignment& line = layout_.alignment();
    const std::string& style = data_.scenery.trees;
    const float density = data_.scenery.treeDensity;
    const float from = -600, to = line.endU() - 1500;
    // Scan the land beside the line in cells; each cell may hold one tree, jittered. The rows of
    // cells are looked at side by side; the trees are planted afterwards, in order.
    const float cell = 13.0f;
    struct Tree {
        int kind, variant;
        Vector3 ground;
        float scale, yaw;
    };
    std::vector<float> us;
    for (float u = from; u < to; u += cell)
        us.push_back(u);
    std::vector<std::vector<Tree>> rows(us.size());
    // Each row writes only to its own list and the noise keeps no running state, so the result
    // does not depend on how the rows are shared out. Creating game objects stays outside this
    // loop.
    parallelFor(us.size(), [&](size_t row) {
        const float u = us[row];
        for (float d = -430; d < 430; d += cell) {
            // The last argument picks a separate draw for the same cell: 1 and 2 jitter, 3
            // presence, 4 size, 5 yaw, 6 variant. Reusing a number would tie two properties
            // together. With noise from 0 to 1 the jitter is at most 5.2 m each way, so neighbours
            // along a row or column stay at least 2.6 m apart.
            float ju = u + (noise_.cell(int(u), int(d), 1) - 0.5f) * cell * 0.8f;
            float jd = d + (noise_.cell(int(u), int(d), 2) - 0.5f) * cell * 0.8f;
            float r = noise_.cell(int(u), int(d), 3);
            Vector3 w = terrain_.flatPoint(ju, jd);
            // Sampled at the world position, so woods keep their shape where the line curves.
            float forest = noise_.fractal(w.x / 520, w.z / 520, 3);
            float far = std::abs(jd) > 220 ? 0.5f : 1.0f; // thinner far out: the fog hides it
            int kind = -1;
            float scale = 0.8f + 0.5f * noise_.cell(int(u), int(d), 4);
            if (style == "olive") {
                // Olive groves in some plots, holm oaks and cypresses scattered.
                int cx = int(std::floor(w.x / 150)), cz = int(std::floor(w.z / 85));
                float plot = noise_.cell(cx, cz, 7);
                if (plot > 0.6f && plot < 0.8f) {
                    // Groves stand in rows along the plots: no jitter.
                    ju = u;
                    jd = d;
                    if (r < 0.7f * far) kind = Olive;
                } else if (r < 0.02f * density * far) {
                    // The draw that decides whether a tree stands here also decides its kind. At
                    // density 1 near the line, r below 0.006 gives a cypress and 0.006 to 0.02 a
                    // holm oak.
                    kind = r < 0.006f ? Cypress : HolmOak;
                }
            } else if (style == "mixed") {
                if (forest > 0.12f) {
                    // The split at 0.24 is fixed while the limit moves with density and distance.
                    // At density 1 a fifth of the near trees are broadleaf; once the limit falls
                    // to 0.24 or less, as it does beyond 220 m, only spruces are left.
                    if (r < 0.3f * density * far) kind = r < 0.24f ? Spruce : Broadleaf;
                } else if (r < 0.018f * density * far) {
                    kind = Broadleaf;
                }
            } else {
                float above = terrain_.height(ju, jd) - line.point(ju).y;
                // Woods end 380 m above the line; from there up to the 430 m of freeGround only
                // scattered larches grow.
                if (forest > -0.15f && above < 380) {
                    if (r < 0.3f * density * far) kind = r < 0.2f ? Spruce : Larch;
                } else if (r < 0.015f * density) {
                    kind = Larch;
                }
            }
            // Tested last because it evaluates the terrain again, and most cells are empty by now.
            if (kind < 0 || !freeGround(ju, jd, 9)) continue;
            // A noise value of exactly 1 would give kVariants, one past the last variant; the min
            // catches it.
            int variant = std::min(TreeMeshes::kVariants - 1,
                                   int(noise_.cell(int(u), int(d), 6) * float(TreeMeshes::kVariants)));
            rows[row].push_back(
                {kind, variant, drawnGround(ju, jd), scale, 360 * noise_.cell(int(u), int(d), 5)});
        }
    });
    for (const auto& row : rows)
        for (const Tree& t : row)
            placeTree(root, t.kind, t.variant, t.ground, t.scale, t.yaw);
    return root;
}

GameObject* SceneryBuilder::buildVillages(GameObject* parent) const {
    GameObject* root = GameObject::Create("Villages", parent);
    const Alignment& line = layout_.alignment();
    const int route = data_.route;
    struct Look {
        Color wall, roof, upper;
        float pitch;
        bool wood;
    };
    // Indexed by the route number, which must be 1 to 3; row 0 is an empty filler.
    const Look looks[4][3] = {
        {},
        {{Color::bytes(246, 244, 236), Color::bytes(190, 96, 60), {}, 1.4f, false},
         {Color::bytes(238, 226, 200), Color::bytes(176, 88, 56), {}, 1.2f, false},
         {Color::bytes(250, 250, 246), Color::bytes(200, 110, 70), {}, 1.6f, false}},
        {{Color::bytes(240, 234, 214), Color::bytes(160, 64, 44), Color::bytes(120, 80, 50), 3.6f, true},
         {Color::bytes(236, 220, 170), Color::bytes(140, 56, 40), {}, 3.8f, false},
         {Color::bytes(246, 246, 240), Color::bytes(110, 70, 56), {}, 3.4f, false}},
        {{Color::bytes(168, 160, 148), Color::bytes(80, 80, 86), Color::bytes(110, 76, 48), 3.4f, true},
         {Color::bytes(200, 190, 170), Color::bytes(90, 88, 92), Color::bytes(120, 84, 52), 3.0f, true},
         {Color::bytes(226, 216, 196), Color::bytes(70, 70, 76), {}, 3.2f, false}},
    };
    MeshPtr houses[3];
    const Vector3 sizes[3] = {{10, 6, 8}, {8, 5, 7}, {12, 7, 9}};
    // Keyed by the house mesh's address, which houses[] keeps alive throughout. The church is not
    // in the map, so place gives it no lit windows.
    std::map<const Mesh*, std::array<MeshPtr, 2>> litWindows;
    for (int i = 0; i < 3; ++i) {
        const Look& l = looks[route][i];
        houses[i] = houseMesh(sizes[i], l.pitch, l.wall, l.roof, l.upper, l.wood);
        litWindows[houses[i].get()] = {houseLitWindows(sizes[i], 0), houseLitWindows(sizes[i], 1)};
    }
    MeshPtr church = churchMesh(route);
    auto place = [&](GameObject* parentGo, MeshPtr mesh, float u, float d, float yaw, float cull) {
        GameObject* go = GameObject::Create(mesh->name, parentGo);
        Vector3 p = terrain_.point(u, d);
        // Sit on the lowest corner of the plot.
        float low = std::min({terrain_.height(u - 5, d - 5), terrain_.height(u + 5, d - 5),
                              terrain_.height(u - 5, d + 5), terrain_.height(u + 5, d + 5), p.y});
        go->transform.setPosition({p.x, low, p.z});
        go->transform.setRotation(math::lookRotation(line.tangent(u)) * math::angleAxis(yaw, {0, 1, 0}));
        addRenderer(go, mesh, sceneryMaterial(), cull);
        if (auto lit = litWindows.find(mesh.get()); lit != litWindows.end()) {
            GameObject* w = GameObject::Create("Windows", go);
            // The pattern follows from the position, so it is the same on every build: u = 1000, d
            // = -433.5 gives -63, which is odd, so pattern 1.
            addRenderer(w, lit->second[size_t(std::abs(int(u * 0.37f + d))) % 2], houseWindowMaterial(),
                        cull);
        }
    };
    int v = 0;
    for (const StationData& st : data_.stations) {
        ++v;
        GameObject* village = GameObject::Create("Village " + std::to_string(v), root);
        float mid = (st.platform.from + st.platform.to) * 0.5f;
        // Houses in rows beyond the station's yard on its side, thinning out with distance.
        int side = st.side;
        bool churchPlaced = false;
        for (int row = 0; row < 5; ++row) {
            // The comparisons act as 0 or 1 and pick the corridor edge on the station's side. With
            // side -1, left edge -12 and row 1, d = -(12 + 60 + 26) = -98.
            float d = float(side) * (layout_.corridorRight(mid) * (side > 0) -
                                     layout_.corridorLeft(mid) * (side < 0) + 60 + 26 * float(row));
            for (float along = -170; along <= 170; along += 22) {
                float r = noise_.cell(v * 31 + row, int(along), 9);
                // The limit falls from 0.78 in the first row to 0.38 in the fifth, which thins the
                // village outwards.
                if (r > 0.78f - 0.1f * float(row)) continue;
                float u = mid + along + (r - 0.5f) * 8;
                float dd = d + (noise_.cell(v, int(along) + row * 7, 10) - 0.5f) * 8;
                if (!freeGround(u, dd, 10)) continue;
                // Only along = -16, 6 and 28 qualify, and the first of them that is kept and free
                // gets the church. If none is, the village has no church.
                if (!churchPlaced && row == 2 && std::abs(along) < 30) {
                    place(village, church, u, dd, 90, 2500);
                    churchPlaced = true;
                    continue;
                }
                // Multiplying r by 29 uses its finer digits, so the house type hardly follows the
                // limit that r has just passed.
                place(village, houses[int(r * 29) % 3], u, dd,
                      (noise_.cell(v, row, int(along)) < 0.5f ? 0.0f : 90.0f), 1400);
            }
        }
        // A few houses across the line too.
        for (float along = -120; along <= 120; along += 40) {
            float d = float(-side) * (60 + 30 * noise_.cell(v, int(along), 12)) +
                      float(-side) * std::abs(layout_.corridorLeft(mid));
            float u = mid + along;
            // Adding 200 keeps the index from going negative: along = -80 gives 120 % 3 = 0, where
            // -80 % 3 would be -2.
            if (freeGround(u, d, 10)) place(village, houses[int(along + 200) % 3], u, d, 0, 1400);
        }
    }
    // Farmsteads along the open line.
    GameObject* farms = GameObject::Create("Farms", root);
    for (float u = 400; u < line.endU() - 2300; u += 700) {
        float r = noise_.cell(int(u), 3, 13);
        // The one draw r sets both the side and the shift along the line, so farms on the negative
        // side move up to 100 m and the others 100 to 200 m.
        float d = (r < 0.5f ? -1.0f : 1.0f) * (140 + 300 * noise_.cell(int(u), 4, 14));
        float uu = u + 200 * r;
        if (!freeGround(uu, d, 20)) continue;
        place(farms, houses[2], uu, d, 0, 1400);
        // The second building needs free ground of its own; without it the farm is a single house.
        if (freeGround(uu + 18, d + 14, 20)) place(farms, houses[1], uu + 18, d + 14, 90, 1400);
    }
    return root;
}

GameObject* SceneryBuilder::buildHighDetail(GameObject* parent) const {
    GameObject* root = GameObject::Create("High Detail", parent);
    const Alignment& line = layout_.alignment();
    // Dense bushes and extra trees in a band close to the track, where they pass the cab.
    const float cell = 7.0f;
    const std::string& style = data_.scenery.trees;
    // As with the trees: the rows are looked at side by side, the plants planted in order.
    struct Plant {
        int kind;
        Vector3 ground;
        float r;
    };
    std::vector<float> us;
    for (float u = -300; u < line.endU() - 1800; u += cell)
        us.push_back(u);
    std::vector<std::vector<Plant>> rows(us.size());
    parallelFor(us.size(), [&](size_t row) {
        const float u = us[row];
        for (float d = -60; d < 60; d += cell) {
            float r = noise_.cell(int(u * 3), int(d * 3), 21);
            // Keeps about one cell in eight. Everything below reuses this r, so it lies between 0
            // and 0.12 from here on.
            if (r > 0.12f) continue;
            float ju = u + (noise_.cell(int(u), int(d), 22) - 0.5f) * cell;
            float jd = d + (noise_.cell(int(u), int(d), 23) - 0.5f) * cell;
            if (!freeGround(ju, jd, 6)) continue;
            int kind =
                r < 0.09f ? Bush : (style == "olive" ? Olive : (style == "mixed" ? Broadleaf : Spruce));
            rows[row].push_back({kind, drawnGround(ju, jd), r});
        }
    });
    // Variant, size and yaw all come from the stored r: r = 0.06 is a bush of scale 1.0 turned by
    // about 151 degrees. The scale runs from 0.7 to 1.3, and raising the 0.12 limit would also
    // make the largest plants bigger.
    for (const auto& row : rows)
        for (const Plant& p : row)
            placeTree(root, p.kind, int(p.r * 100) % TreeMeshes::kVariants, p.ground, 0.7f + 5 * p.r,
                      360 * p.r * 7);
    return root;
}

} // namespace velmora::authoring
