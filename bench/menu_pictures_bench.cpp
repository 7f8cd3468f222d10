// What the menu's pictures cost the menu's start, on the main thread, and what they cost beside
// it on the worker:
//   start_us   addMenuPictures (the twenty textures registered, the worker started) and the
//              watcher's first frame (the look at the cache folder), with a full cache
//              ("Cached") or an empty one ("Empty")
//   worker_ms  from the start until every painting and cached file is in (the worker's time)
//   spawn_us   (Spawn) starting the renderer from the menu's frame: spawnDetached of a small
//              program, until it returns
//   render_s   (Render) `velmora --render-pictures` drawing all fifteen pictures from nothing,
//              the program's whole run
#include "authoring/ui/MenuPictureRenderer.h"
#include "authoring/ui/MenuPictures.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Process.h"
#include "engine/testing/HeadlessWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::authoring;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path scratch(const char* what) {
    return fs::temp_directory_path() / ("velmora-picture-bench-" + std::to_string(::getpid()) + "-" + what);
}

fs::path velmora() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora";
}

// Runs the renderer into `folder` and waits for it; its wall seconds, or -1.
double renderAll(const fs::path& folder) {
    Process::Spawn s;
    s.argv = {velmora().string(), "--render-pictures", folder.string()};
    s.env = {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}};
    s.outputFile = (folder.parent_path() / "render-output.txt").string();
    std::string error;
    const auto t0 = Clock::now();
    const int pid = Process::spawnDetached(s, error);
    if (pid < 0) return -1;
    int status = -1;
    while (Process::poll(pid, &status) == Process::State::running)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return status == 0 ? std::chrono::duration<double>(Clock::now() - t0).count() : -1;
}

void menuStart(benchmark::State& state, bool cached) {
    const fs::path root = scratch(cached ? "cached" : "empty");
    fs::remove_all(root);
    fs::create_directories(root / "cache");
    if (cached && renderAll(root / "cache") < 0) {
        state.SkipWithError("the renderer failed");
        return;
    }
    double startUs = 0, workerMs = 0;
    for (auto _ : state) {
        HeadlessWorld world;
        Application::setPersistentDataPath((root / "data").string());
        MenuPictures::setCacheFolder((root / "cache").string());
        GameObject* host = GameObject::Create("Menu");
        const auto t0 = Clock::now();
        addMenuPictures(*host);
        world.step(1);
        const auto t1 = Clock::now();
        MenuPictures::settle();
        const auto t2 = Clock::now();
        startUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        workerMs += std::chrono::duration<double, std::milli>(t2 - t0).count();
        state.PauseTiming();
        MenuPictures::resetStatics();
        state.ResumeTiming();
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["start_us"] = startUs / n;
    state.counters["worker_ms"] = workerMs / n;
    fs::remove_all(root);
}

void BM_MenuStart_Cached(benchmark::State& state) {
    menuStart(state, true);
}
BENCHMARK(BM_MenuStart_Cached)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_MenuStart_Empty(benchmark::State& state) {
    menuStart(state, false);
}
BENCHMARK(BM_MenuStart_Empty)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_Spawn(benchmark::State& state) {
    double us = 0;
    for (auto _ : state) {
        Process::Spawn s;
        s.argv = {"/bin/true"};
        std::string error;
        const auto t0 = Clock::now();
        const int pid = Process::spawnDetached(s, error);
        us += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        state.PauseTiming();
        while (pid > 0 && Process::poll(pid) == Process::State::running)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
    }
    state.counters["spawn_us"] = us / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_Spawn)->Iterations(50);

void BM_Render(benchmark::State& state) {
    double seconds = 0;
    for (auto _ : state) {
        const fs::path root = scratch("render");
        fs::remove_all(root);
        fs::create_directories(root);
        const double s = renderAll(root / "cache");
        fs::remove_all(root);
        if (s < 0) {
            state.SkipWithError("the renderer failed");
            return;
        }
        seconds += s;
    }
    state.counters["render_s"] = seconds / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_Render)->Iterations(3)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
