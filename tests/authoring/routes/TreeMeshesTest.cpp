/*
 * Judges the generated tree meshes by their geometry: rays cast against the triangles find crown
 * and trunk, vertex colours are averaged by the way their normals point, and face counts are held
 * to a limit. The parameterised tests run for each pair of tree kind and near or far form, and
 * loop over the variants themselves, so failures carry the mesh's name to tell which one broke. A
 * last plain test compares the meshes across kinds, forms and variants, which one parameter alone
 * can't show.
 */
#include "authoring/routes/TreeMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// Indexed by the kind number and used to name the test cases, so the entries must stay distinct
// and without spaces or dashes, as gtest requires of parameter names.
const char* kKindNames[TreeKinds] = {"Olive", "HolmOak", "Spruce", "Broadleaf", "Larch", "Bush", "Cypress"};

// Nearest hit of a ray with the mesh's triangles (both faces), as the distance along the ray.
std::optional<float> cast(const Mesh& m, Vector3 from, Vector3 dir) {
    // Stays empty on a miss, so callers check it before they read a distance.
    std::optional<float> best;
    for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        Vector3 a = m.positions[m.indices[k]], b = m.positions[m.indices[k + 1]],
                c = m.positions[m.indices[k + 2]];
        // Möller-Trumbore: solves from + d * dir = a + u * e1 + v * e2 with cross products,
        // without working out the triangle's plane first.
        Vector3 e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
        float det = glm::dot(e1, p);
        // Near zero the ray runs along the triangle's plane or the triangle has no area, and the
        // divisions below would blow up.
        if (std::abs(det) < 1e-9f) continue;
        Vector3 t = from - a;
        float u = glm::dot(t, p) / det;
        if (u < 0 || u > 1) continue;
        Vector3 q = glm::cross(t, e1);
        float v = glm::dot(dir, q) / det;
        if (v < 0 || u + v > 1) continue;
        float d = glm::dot(e2, q) / det;
        // Hits behind the start are dropped. d counts in lengths of dir, so it is a true distance
        // because the callers pass unit vectors.
        if (d > 0 && (!best || d < *best)) best = d;
    }
    return best;
}

// An unweighted sum is enough here, as the averages are compared with each other and not with a
// fixed level.
float brightness(Color c) {
    return c.r + c.g + c.b;
}

struct TreeCase {
    int kind;
    bool far;
};

std::string caseName(const ::testing::TestParamInfo<TreeCase>& info) {
    return std::string(kKindNames[info.param.kind]) + (info.param.far ? "Far" : "Near");
}

class TreeMesh : public ::testing::TestWithParam<TreeCase> {
  protected:
    MeshPtr mesh(int variant) const {
        return GetParam().far ? TreeMeshes::far(GetParam().kind, variant)
                              : TreeMeshes::near(GetParam().kind, variant);
    }
};

TEST_P(TreeMesh, SeenFromAboveTheCrownCoversItsMiddle) {
    const int kind = GetParam().kind;
    const float reach = TreeMeshes::crownRadius(kind) * 0.4f;
    for (int v = 0; v < TreeMeshes::kVariants; ++v) {
        MeshPtr m = mesh(v);
        Bounds b = m->bounds();
        EXPECT_GT(b.max.y, TreeMeshes::trunkTop(kind) + 0.5f) << m->name << ": the crown tops the trunk";
        // Straight down through the middle and around it: every ray meets leaves, above the
        // trunk's top, not the trunk or the ground.
        for (Vector2 at :
             {Vector2(0, 0), Vector2(reach, 0), Vector2(-reach, 0), Vector2(0, reach), Vector2(0, -reach)}) {
            // The 2D point's y is the world's z here. Starting 5 above the box keeps the start
            // outside the mesh: with a top at 8 the ray starts at 13, and a hit after 6 lies at
            // height 7.
            Vector3 from{at.x, b.max.y + 5, at.y};
            std::optional<float> hit = cast(*m, from, {0, -1, 0});
            ASSERT_TRUE(hit.has_value()) << m->name << ": a hole in the crown at " << at.x << ", " << at.y;
            EXPECT_GT(from.y - *hit,
                      std::max(TreeMeshes::crownBottom(kind), TreeMeshes::trunkTop(kind) * 0.7f))
                << m->name << " at " << at.x << ", " << at.y;
        }
    }
}

TEST_P(TreeMesh, TrunkReachesIntoTheGroundAndShowsUnderABroadCrown) {
    const int kind = GetParam().kind;
    if (TreeMeshes::trunkTop(kind) <= 0) GTEST_SKIP() << "no trunk";
    for (int v = 0; v < TreeMeshes::kVariants; ++v) {
        MeshPtr m = mesh(v);
        // The mesh must reach kTrunkBelow under its origin, so that no gap opens where the ground
        // falls away; 0.01 allows for rounding.
        EXPECT_LE(m->bounds().min.y, -TreeMeshes::kTrunkBelow + 0.01f) << m->name;
        // From the side, halfway up the bare trunk, a ray towards the axis meets the trunk close to it.
        float y = TreeMeshes::crownBottom(kind) * 0.5f;
        if (y < 0.4f) continue; // conifers' skirts come down to the ground
        for (float ang : {0.0f, 2.0f, 4.0f}) {
            Vector3 dir{std::cos(ang), 0, std::sin(ang)};
            // The ray starts 20 from the axis and runs straight at it, so a hit beyond 19.4 lies
            // within 0.6 of the axis. Leaves hanging at this height would be hit sooner and fail
            // the test.
            std::optional<float> hit = cast(*m, Vector3(0, y, 0) - dir * 20.0f, dir);
            ASSERT_TRUE(hit.has_value()) << m->name;
            EXPECT_GT(*hit, 20 - 0.6f) << m->name << ": the trunk is bare under the crown";
        }
    }
}

TEST_P(TreeMesh, LighterOnTopThanUnderneath) {
    for (int v = 0; v < TreeMeshes::kVariants; ++v) {
        MeshPtr m = mesh(v);
        // Asserted rather than expected, because the loop below reads colours and normals by the
        // position's index.
        ASSERT_EQ(m->colors.size(), m->positions.size()) << m->name;
        ASSERT_EQ(m->normals.size(), m->positions.size()) << m->name;
        for (uint32_t i : m->indices)
            ASSERT_LT(i, m->positions.size()) << m->name;
        // The leaves' vertices facing up against those facing down.
        float up = 0, down = 0;
        int nUp = 0, nDown = 0;
        for (size_t i = 0; i < m->positions.size(); ++i) {
            // Keeps the bare trunk's vertices out of both averages.
            if (m->positions[i].y < TreeMeshes::crownBottom(GetParam().kind)) continue;
            // Normals between -0.5 and 0.2 in y count for neither side, so faces that look
            // sideways don't blur the comparison.
            if (m->normals[i].y > 0.2f) {
                up += brightness(m->colors[i]);
                ++nUp;
            }
            if (m->normals[i].y < -0.5f) {
                down += brightness(m->colors[i]);
                ++nDown;
            }
        }
        ASSERT_GT(nUp, 0) << m->name;
        // A mesh may have no vertices facing down, and their average would then divide by zero.
        if (nDown > 0) {
            EXPECT_GT(up / float(nUp), down / float(nDown) * 1.15f) << m->name;
        }
    }
}

// Thousands of trees stand in a route; far ones are drawn with a handful of faces.
TEST_P(TreeMesh, KeepsToItsFaceBudget) {
    const size_t budget = GetParam().far ? 48 : 420;
    for (int v = 0; v < TreeMeshes::kVariants; ++v) {
        MeshPtr m = mesh(v);
        EXPECT_LE(m->triangleCount(), budget) << m->name;
        // Three vertices a face is what a mesh needs when no corner is shared: 144 for a far tree,
        // 1260 for a near one.
        EXPECT_LE(m->positions.size(), budget * 3) << m->name;
    }
}

std::vector<TreeCase> allCases() {
    std::vector<TreeCase> cases;
    for (int k = 0; k < TreeKinds; ++k)
        for (bool far : {false, true})
            cases.push_back({k, far});
    return cases;
}

// caseName turns the parameters into names such as OliveNear and OliveFar.
INSTANTIATE_TEST_SUITE_P(Kinds, TreeMesh, ::testing::ValuesIn(allCases()), caseName);

TEST(TreeMeshes, AreSharedAndDistinctPerKindAndVariant) {
    std::set<const Mesh*> seen;
    std::set<std::string> names;
    for (int k = 0; k < TreeKinds; ++k)
        for (int v = 0; v < TreeMeshes::kVariants; ++v) {
            EXPECT_EQ(TreeMeshes::near(k, v), TreeMeshes::near(k, v)) << "one mesh, drawn instanced";
            // insert reports false for a pointer already in the set, so a mesh handed out for two
            // different requests fails here.
            EXPECT_TRUE(seen.insert(TreeMeshes::near(k, v).get()).second);
            EXPECT_TRUE(seen.insert(TreeMeshes::far(k, v).get()).second);
            EXPECT_TRUE(names.insert(TreeMeshes::near(k, v)->name).second);
            EXPECT_TRUE(names.insert(TreeMeshes::far(k, v)->name).second);
        }
    // Out of range asks get the nearest kind and variant rather than nothing.
    EXPECT_EQ(TreeMeshes::near(TreeKinds + 3, 9), TreeMeshes::near(TreeKinds - 1, TreeMeshes::kVariants - 1));
}

} // namespace
