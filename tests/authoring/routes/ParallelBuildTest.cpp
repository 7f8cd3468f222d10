// The route builders work pieces out side by side; the scene they make must be the one made one
// piece after another, down to every vertex.
#include "authoring/mesh/Parallel.h"
#include "authoring/routes/RouteScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace velmora;
using namespace velmora::authoring;

namespace {

// Each byte is xored in and the value then multiplied, wrapping modulo 2^64, so the same bytes in
// another order give another hash.
struct Hash {
    uint64_t value = 1469598103934665603ull;
    void add(const void* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            value ^= static_cast<const unsigned char*>(p)[i];
            value *= 1099511628211ull;
        }
    }
    // Elements go in as raw memory, so two builds must agree bit for bit, with no rounding
    // tolerance. An empty vector adds nothing, as the loop never runs.
    template <class T> void addAll(const std::vector<T>& v) { add(v.data(), v.size() * sizeof(T)); }
};

// Names, local placement and every renderer's mesh of the whole tree, in the scene's order.
void hashTree(const GameObject& g, Hash& h, size_t& objects) {
    ++objects;
    h.add(g.name.data(), g.name.size());
    const Vector3 p = g.transform.localPosition(), s = g.transform.localScale();
    const Quaternion q = g.transform.localRotation();
    h.add(&p, sizeof p);
    h.add(&s, sizeof s);
    h.add(&q, sizeof q);
    // An object without a renderer or mesh still counts and still adds its name and placement.
    if (auto* r = g.GetComponent<MeshRenderer>(); r && r->mesh) {
        h.add(r->mesh->name.data(), r->mesh->name.size());
        h.addAll(r->mesh->positions);
        h.addAll(r->mesh->normals);
        h.addAll(r->mesh->colors);
        h.addAll(r->mesh->indices);
    }
    // Children follow their parent depth first, so swapping two different siblings changes the
    // hash even when the count stays the same.
    for (const auto& c : g.children())
        hashTree(*c, h, objects);
}

class ParallelRouteBuild : public ::testing::TestWithParam<int> {};

TEST_P(ParallelRouteBuild, MakesTheSceneMadeOnOneThread) {
    HeadlessWorld world;
    const int route = GetParam();
    SceneManager::registerBuilder("Built", [route](Scene&) { buildRouteWorld(route); });
    uint64_t hashes[2];
    size_t counts[2];
    for (int run = 0; run < 2; ++run) {
        // Run 0 on one thread is the reference and run 1 may use up to kMaxThreads. The limit is
        // set before the load because the builder works during it.
        ParallelWork::maxThreads = run == 0 ? 1 : ParallelWork::kMaxThreads;
        world.loadScene("Built");
        Hash h;
        counts[run] = 0;
        for (const auto& r : SceneManager::activeScene().rootObjects())
            hashTree(*r, h, counts[run]);
        hashes[run] = h.value;
    }
    // Two empty scenes would hash alike, so the reference run must first prove that it built
    // something.
    EXPECT_GT(counts[0], 10000u);
    EXPECT_EQ(counts[1], counts[0]);
    EXPECT_EQ(hashes[1], hashes[0]);
}

INSTANTIATE_TEST_SUITE_P(Routes, ParallelRouteBuild, ::testing::Values(1, 2, 3));

} // namespace
