// The contact step and ray casts of a route's worth of colliders, as ratios in one run:
//   step_us        one contact step over 1,000 line-side boxes and a 6-car train passing them
//   budget_share   that step against a 30 fps frame
//   raycast_us     one ray cast through the same scene
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace velmora;

namespace {

void buildRoute(std::vector<GameObject*>& cars) {
    for (int i = 0; i < 1000; ++i) {
        GameObject* post = GameObject::Create("Post");
        post->transform.setPosition({3.5f, 1, i * 12.0f});
        post->AddComponent<BoxCollider>()->size = {0.3f, 3, 0.3f};
    }
    for (int c = 0; c < 6; ++c) {
        GameObject* car = GameObject::Create("Car");
        car->transform.setPosition({0, 2, c * 26.0f});
        car->AddComponent<BoxCollider>()->size = {3, 4, 25};
        cars.push_back(car);
    }
}

void BM_ContactStep(benchmark::State& state) {
    HeadlessWorld world;
    std::vector<GameObject*> cars;
    buildRoute(cars);
    world.step();
    PhysicsSystem* physics = Engine::instance().system<PhysicsSystem>();
    double seconds = 0;
    long steps = 0;
    for (auto _ : state) {
        for (auto* car : cars)
            car->transform.Translate({0, 0, 1}, Space::World);
        auto t0 = std::chrono::steady_clock::now();
        physics->afterUpdate();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++steps;
    }
    state.counters["step_us"] = seconds / steps * 1e6;
    state.counters["budget_share"] = seconds / steps / (1.0 / 30);
}
BENCHMARK(BM_ContactStep);

void BM_Raycast(benchmark::State& state) {
    HeadlessWorld world;
    std::vector<GameObject*> cars;
    buildRoute(cars);
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast({{-20, 2, 60}, {1, 0, 0}}, hit));
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
