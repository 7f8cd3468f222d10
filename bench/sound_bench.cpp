// The built-in sounds' start-up cost, as ratios in one run: every clip made one after another,
// and how many seconds of sound that makes per second of work.
//   start_ms        all clips, one thread
//   x_realtime      seconds of sound made per second of work
#include "authoring/sound/SoundBank.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace velmora;
using namespace velmora::authoring;

namespace {

void BM_MakeEveryBuiltInSound(benchmark::State& state) {
    double seconds = 0, work = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        seconds = 0;
        for (const auto& s : kBuiltInSounds) {
            AudioClipPtr c = makeBuiltInSound(s.name);
            seconds += c->length();
            benchmark::DoNotOptimize(c->samples.data());
        }
        work = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["start_ms"] = work * 1000;
    state.counters["x_realtime"] = seconds / work;
}
BENCHMARK(BM_MakeEveryBuiltInSound)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
