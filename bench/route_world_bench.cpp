// Building a route scene's world (splines fitted to their lengths, track, stations, signals)
// and its scenery, per route, against the loading-screen budget of five seconds; the counters
// give the triangles and renderers the scene holds.
#include "authoring/routes/RouteData.h"
#include "authoring/routes/RouteWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>

using namespace velmora;

static void BM_BuildRouteWorld(benchmark::State& state) {
    const int route = int(state.range(0));
    Log::setQuiet(true);
    double seconds = 0;
    int runs = 0;
    size_t triangles = 0, unique = 0, renderers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessWorld world;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        authoring::RouteWorld built(route);
        built.build();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        state.PauseTiming();
        std::set<const Mesh*> meshes;
        triangles = unique = renderers = 0;
        SceneManager::forEachRoot([&](GameObject& root) {
            for (auto* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
                ++renderers;
                if (!r->mesh) continue;
                triangles += r->mesh->triangleCount();
                if (meshes.insert(r->mesh.get()).second) unique += r->mesh->triangleCount();
            }
        });
        state.ResumeTiming();
    }
    state.counters["budget_ratio"] = seconds / runs / 5.0;
    state.counters["scene_triangles"] = double(triangles);
    state.counters["unique_triangles"] = double(unique);
    state.counters["renderers"] = double(renderers);
}
BENCHMARK(BM_BuildRouteWorld)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading the data file alone, the part of the build that is not geometry.
static void BM_LoadRouteData(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(authoring::RouteData::load(int(state.range(0))));
}
BENCHMARK(BM_LoadRouteData)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
