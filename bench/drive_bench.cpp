// A whole headless career drive (tier 1, scenario 14: stations 1 to 6) played by the autopilot,
// as frames per wall second and as a multiple of real time at 30 frames a game second.
#include "app/drive/DriveSession.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/UISystem.h"
#include "game/drive/DriveResult.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

using namespace velmora;

static void BM_AutopilotCareerDrive(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-drive-bench";
    std::filesystem::remove_all(dir);
    Application::setPersistentDataPath(dir.string());
    Log::setQuiet(true);
    double frames = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayerPrefs::open("");
        PlayerPrefs::wipeForTests();
        HeadlessWorld world;
        installUISystem();
        game::DriveResult::resetStatics();
        app::DriveRunOptions o;
        std::string err;
        app::DriveSetup::parseCareer("1:14", o.setup, err);
        o.autopilot = true;
        app::DriveSession session;
        if (!session.start(o, err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        // The route scene is built at the first frame's end; building it is not driving it.
        world.step();
        const long first = Time::frameCount;
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        world.stepUntil([&] { return session.over(); }, 30 * 3600);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += double(Time::frameCount - first);
        state.PauseTiming();
        if (game::DriveResult::result != game::DriveResult::Outcome::completed) {
            state.SkipWithError("the autopilot did not complete the drive");
            break;
        }
        state.ResumeTiming();
    }
    Log::setQuiet(false);
    if (wall > 0) {
        state.counters["frames_per_s"] = frames / wall;
        state.counters["realtime_multiple"] = frames / 30.0 / wall;
        state.counters["game_seconds"] = frames / 30.0 / double(state.iterations());
    }
}
BENCHMARK(BM_AutopilotCareerDrive)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
