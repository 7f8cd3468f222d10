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

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "game/drive/Game.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>

using namespace velmora;

// A fresh store and the autopilot's career drive 1:14 started in `world`; false (with the
// benchmark skipped) when it cannot start.
static bool startCareerDrive(benchmark::State& state, app::DriveSession& session) {
    PlayerPrefs::open("");
    PlayerPrefs::wipeForTests();
    installUISystem();
    game::DriveResult::resetStatics();
    app::DriveRunOptions o;
    std::string err;
    app::DriveSetup::parseCareer("1:14", o.setup, err);
    o.autopilot = true;
    if (session.start(o, err)) return true;
    state.SkipWithError(err.c_str());
    return false;
}

static void BM_AutopilotCareerDrive(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-drive-bench";
    std::filesystem::remove_all(dir);
    Application::setPersistentDataPath(dir.string());
    Log::setQuiet(true);
    double frames = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessWorld world;
        app::DriveSession session;
        if (!startCareerDrive(state, session)) break;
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

// The game's logic alone for one frame of a whole route scene (everything the engine does in a
// frame but draw: updates, routines, contacts, animation, audio bookkeeping), with every
// station's platform people in the scene: the career drive's first two minutes from the moment
// it runs, played by the autopilot, headless.
static size_t objectsBelow(const GameObject& g) {
    size_t n = 1;
    for (const auto& c : g.children())
        n += objectsBelow(*c);
    return n;
}

static void BM_RouteSceneLogic(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-drive-bench-logic";
    std::filesystem::remove_all(dir);
    Application::setPersistentDataPath(dir.string());
    Log::setQuiet(true);
    double frames = 0, wall = 0;
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessWorld world;
        app::DriveSession session;
        if (!startCareerDrive(state, session)) break;
        world.stepUntil([] { return game::Game::isRunning; }, 30 * 60);
        objects = 0;
        SceneManager::forEachRoot([&](GameObject& r) { objects += objectsBelow(r); });
        state.ResumeTiming();
        constexpr int kFrames = 30 * 120;
        auto t0 = std::chrono::steady_clock::now();
        world.step(kFrames);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames += kFrames;
    }
    Log::setQuiet(false);
    if (frames > 0) {
        state.counters["logic_ms_per_frame"] = wall * 1000 / frames;
        state.counters["scene_objects"] = double(objects);
    }
}
BENCHMARK(BM_RouteSceneLogic)->Unit(benchmark::kMillisecond)->Iterations(3);

// The route scene's frame in software GL at 1280x720, 20 s into a drive in the cab view,
// against an empty frame (clear and present) of the same run.
static double timedFrame() {
    auto t0 = std::chrono::steady_clock::now();
    Engine::instance().tick(1.0f / 30.0f);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

static void BM_RouteSceneFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-drive-bench-gl";
    std::filesystem::remove_all(dir);
    Application::setPersistentDataPath(dir.string());
    Log::setQuiet(true);
    PlayerPrefs::open("");
    PlayerPrefs::wipeForTests();
    HeadlessWorld world;
    EngineOptions eo;
    eo.offscreen = true;
    eo.mute = true;
    if (!startEngine(eo) || !Window::current() || !Window::current()->hasGL()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    game::DriveResult::resetStatics();
    app::DriveRunOptions o;
    std::string err;
    app::DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", o.setup, err);
    o.autopilot = true;
    app::DriveSession session;
    if (!session.start(o, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    world.stepUntil([] { return game::Game::isRunning; }, 30 * 60);
    world.advanceSeconds(10);
    double sceneMs = 0, emptyMs = 0;
    const int frames = 30;
    for (auto _ : state) {
        sceneMs = 0;
        for (int i = 0; i < frames; ++i)
            sceneMs += timedFrame();
        sceneMs /= frames;
    }
    SceneManager::resetStatics();
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->clearFlags = CameraClear::SolidColor;
    timedFrame();
    for (int i = 0; i < frames; ++i)
        emptyMs += timedFrame();
    emptyMs /= frames;
    state.counters["scene_ms"] = sceneMs;
    state.counters["empty_ms"] = emptyMs;
    state.counters["frame_ratio"] = emptyMs > 0 ? sceneMs / emptyMs : 0;
    stopEngine();
    Log::setQuiet(false);
}
BENCHMARK(BM_RouteSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
