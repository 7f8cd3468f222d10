// The engine's per-frame costs, as ratios in one run: a whole frame of 1,000 components against
// an empty frame, routine resumes, and spline lookups on a route-length spline.
//   ns_per_update  whole frame / components (Start check, Update, LateUpdate, routine step)
//   ns_per_resume  whole frame / routines waiting a frame each
//   lookups_per_s  metres -> position on a 13 km spline
//   us_per_frame   a frame of a crowd: 360 figures (30 on each of 12 platforms), each a body of
//                  seven parts playing its own looping clip of six keyed tracks
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/spline/Spline.h"
#include "engine/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>

using namespace velmora;

namespace {

constexpr int kObjects = 1000;
constexpr float kFrame = 1 / 30.f;

struct Counter : Component {
    long count = 0;
    void Update() override { ++count; }
};

struct Looper : Component {
    long resumes = 0;
    Routine loop() {
        for (;;) {
            co_await nextFrame();
            ++resumes;
        }
    }
};

// Times the loop itself so the figure is per call, not per benchmark iteration.
template <class F> double nanosecondsPer(benchmark::State& state, long callsPerIteration, F&& body) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    auto end = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(end - start).count();
    return state.iterations() ? ns / (double(state.iterations()) * double(callsPerIteration)) : 0;
}

void BM_EmptyFrame(benchmark::State& state) {
    HeadlessWorld world(kFrame);
    world.step();
    double ns = nanosecondsPer(state, 1, [] { Engine::instance().tick(kFrame); });
    state.counters["ns_per_frame"] = ns;
}
BENCHMARK(BM_EmptyFrame);

void BM_ComponentUpdate(benchmark::State& state) {
    HeadlessWorld world(kFrame);
    std::vector<Counter*> counters;
    for (int i = 0; i < kObjects; ++i)
        counters.push_back(GameObject::Create("Obj" + std::to_string(i))->AddComponent<Counter>());
    world.step(); // Start
    long before = counters.front()->count;
    double ns = nanosecondsPer(state, kObjects, [] { Engine::instance().tick(kFrame); });
    if (counters.front()->count - before != long(state.iterations()))
        state.SkipWithError("Update was not called");
    state.counters["ns_per_update"] = ns;
}
BENCHMARK(BM_ComponentUpdate);

void BM_AnimatedCrowd(benchmark::State& state) {
    HeadlessWorld world(kFrame);
    auto clip = std::make_shared<AnimationClip>("idle", WrapMode::Loop);
    const char* parts[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "LegL", "LegR"};
    for (int i = 0; i < 6; ++i)
        clip->addTrack(parts[i], TrackProperty::LocalEulerAngles,
                       {{0, Vector3(0)}, {0.7f + 0.1f * float(i), Vector3(8, 4, 2)}, {2, Vector3(0)}},
                       Interpolation::Smooth);
    constexpr int kFigures = 360;
    for (int f = 0; f < kFigures; ++f) {
        GameObject* fig = GameObject::Create("Figure");
        fig->transform.setPosition({float(f % 30), 0, float(f / 30) * 1000});
        GameObject* body = GameObject::Create("Body", fig);
        for (const char* n : {"Head", "ArmL", "ArmR"})
            GameObject::Create(n, body);
        GameObject::Create("LegL", fig);
        GameObject::Create("LegR", fig);
        auto* a = fig->AddComponent<Animation>();
        a->AddClip(clip);
        a->clip = "idle";
        a->setTime(0.01f * float(f));
    }
    world.step(); // Start: every figure plays
    double ns = nanosecondsPer(state, 1, [] { Engine::instance().tick(kFrame); });
    state.counters["us_per_frame"] = ns / 1000;
    state.counters["ns_per_figure"] = ns / kFigures;
}
BENCHMARK(BM_AnimatedCrowd);

void BM_RoutineResume(benchmark::State& state) {
    HeadlessWorld world(kFrame);
    auto* looper = GameObject::Create("Routines")->AddComponent<Looper>();
    for (int i = 0; i < kObjects; ++i)
        looper->StartCoroutine(looper->loop());
    world.step();
    if (Engine::instance().liveRoutineCount() != size_t(kObjects))
        state.SkipWithError("routines did not start");
    long before = looper->resumes;
    double ns = nanosecondsPer(state, kObjects, [] { Engine::instance().tick(kFrame); });
    if (looper->resumes - before != long(state.iterations()) * kObjects)
        state.SkipWithError("routines missed frames");
    state.counters["ns_per_resume"] = ns;
}
BENCHMARK(BM_RoutineResume);

Spline* routeSpline() {
    auto* s = GameObject::Create("Track")->AddComponent<Spline>();
    for (int i = 0; i <= 130; ++i) {
        float z = 100.0f * i;
        s->controlPoints.emplace_back(200.0f * std::sin(z / 1500.0f), 10.0f * std::sin(z / 3000.0f), z);
    }
    s->Build();
    return s;
}

void BM_SplinePositionAtDistance(benchmark::State& state) {
    HeadlessWorld world(kFrame);
    Spline* s = routeSpline();
    const float length = s->Length();
    // Distances scattered over the whole spline, so the table is not walked in cache order.
    float d = 0;
    for (auto _ : state) {
        d += 7919.37f;
        if (d >= length) d -= length;
        benchmark::DoNotOptimize(s->GetPositionAtDistance(d));
    }
    state.counters["lookups_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["length_m"] = length;
}
BENCHMARK(BM_SplinePositionAtDistance);

// What a follower does each frame: metres -> parameter, move, parameter -> metres, position.
void BM_SplineFollowerStep(benchmark::State& state) {
    HeadlessWorld world(kFrame);
    Spline* s = routeSpline();
    float t = 0;
    int dir = 1;
    for (auto _ : state) {
        t = s->MoveByDistance(t, 50.0f * kFrame * dir, ClampMode::PingPong, &dir);
        benchmark::DoNotOptimize(s->ParameterToDistance(t));
        benchmark::DoNotOptimize(s->GetPosition(t));
    }
    state.counters["steps_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplineFollowerStep);

} // namespace

BENCHMARK_MAIN();
