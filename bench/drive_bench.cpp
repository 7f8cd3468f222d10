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
#include "engine/render/RenderSystem.h"
#include "engine/spline/Spline.h"
#include "engine/ui/gl/UIRenderSystemGL.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/world/AITrainManager.h"
#include "game/world/AITrainRunning.h"
#include "game/world/DummyTrainWalker.h"
#include "game/world/WeatherManager.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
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
static double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
static double mainThreadCpu = 0; // of the frames timed with a `cpuMs`

// Wall milliseconds of one frame; `cpu` gets the CPU time of all the process's threads in it
// (software GL's own threads included), which a busy machine changes less than the wall time.
static double timedFrame(double* cpu = nullptr) {
    const double c0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID), m0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    auto t0 = std::chrono::steady_clock::now();
    Engine::instance().tick(1.0f / 30.0f);
    glFinish();
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (cpu) {
        *cpu += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - c0;
        mainThreadCpu += cpuMs(CLOCK_THREAD_CPUTIME_ID) - m0;
    }
    return wall;
}

// The offscreen GL engine and a quick drive `quick` started on it with the autopilot, run until
// the drive is going and then 10 s more; false (with the benchmark skipped) when it cannot start.
static bool startGLDrive(benchmark::State& state, HeadlessWorld& world, app::DriveSession& session,
                         const char* quick) {
    PlayerPrefs::open("");
    PlayerPrefs::wipeForTests();
    EngineOptions eo;
    eo.offscreen = true;
    eo.mute = true;
    if (!startEngine(eo) || !Window::current() || !Window::current()->hasGL()) {
        state.SkipWithError("no offscreen GL context");
        return false;
    }
    game::DriveResult::resetStatics();
    app::DriveRunOptions o;
    std::string err;
    app::DriveSetup::parseQuick(quick, o.setup, err);
    o.autopilot = true;
    if (!session.start(o, err)) {
        state.SkipWithError(err.c_str());
        return false;
    }
    world.stepUntil([] { return game::Game::isRunning; }, 30 * 60);
    world.advanceSeconds(10);
    return true;
}

static int uiDrawCalls() {
    auto* ui = Engine::instance().system<UIRenderSystemGL>();
    return ui ? static_cast<int>(ui->lastStats().drawCalls) : 0;
}

// The frames of the route scene, then of an empty scene (one camera clearing to a colour) in the
// same run: the counters every drawn-frame benchmark reports.
static void timeSceneAgainstEmpty(benchmark::State& state, int frames) {
    double sceneMs = 0, emptyMs = 0, sceneCpu = 0, emptyCpu = 0;
    for (auto _ : state) {
        sceneMs = sceneCpu = mainThreadCpu = 0;
        for (int i = 0; i < frames; ++i)
            sceneMs += timedFrame(&sceneCpu);
        sceneMs /= frames;
        sceneCpu /= frames;
    }
    const double sceneMainCpu = mainThreadCpu / frames;
    const RenderStats st = RenderSystem::current()->stats();
    const int ui = uiDrawCalls();
    SceneManager::resetStatics();
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->clearFlags = CameraClear::SolidColor;
    timedFrame();
    for (int i = 0; i < frames; ++i)
        emptyMs += timedFrame(&emptyCpu);
    emptyMs /= frames;
    emptyCpu /= frames;
    state.counters["scene_ms"] = sceneMs;
    state.counters["empty_ms"] = emptyMs;
    state.counters["frame_ratio"] = emptyMs > 0 ? sceneMs / emptyMs : 0;
    state.counters["scene_cpu_ms"] = sceneCpu;
    state.counters["main_cpu_ms"] = sceneMainCpu;
    state.counters["cpu_ratio"] = emptyCpu > 0 ? sceneCpu / emptyCpu : 0;
    state.counters["draw_calls"] = st.drawCalls + ui;
    state.counters["draw_calls_3d"] = st.drawCalls;
    state.counters["triangles"] = double(st.triangles);
    state.counters["visible"] = st.visibleRenderers;
    state.counters["cameras"] = st.cameras;
}

static void BM_RouteSceneFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-drive-bench-gl";
    std::filesystem::remove_all(dir);
    Application::setPersistentDataPath(dir.string());
    Log::setQuiet(true);
    {
        HeadlessWorld world;
        app::DriveSession session;
        if (startGLDrive(state, world, session, "route=1,train=1,cars=3,from=1,to=3"))
            timeSceneAgainstEmpty(state, 30);
        stopEngine();
    }
    Log::setQuiet(false);
}
BENCHMARK(BM_RouteSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// Metres along `s` of its point nearest `p`, to a metre.
static float nearestOnSpline(const velmora::Spline& s, Vector3 p) {
    float best = 0, bestD = 1e30f;
    for (float step : {20.0f, 1.0f}) {
        const float from = step > 1 ? 0 : std::max(0.0f, best - 20), to = step > 1 ? s.Length() : best + 20;
        for (float d = from; d <= std::min(to, s.Length()); d += step) {
            const float dd = glm::length(s.GetPositionAtDistance(d) - p);
            if (dd < bestD) {
                bestD = dd;
                best = d;
            }
        }
    }
    return best;
}

// Two AI trains of model 1 standing on the other track `ahead` metres before the player's first
// car, in place of any the drive sent so far (those come at random distances and times).
static bool standAITrains(HeadlessWorld& world, std::initializer_list<float> ahead) {
    game::AITrainManager* m = game::Game::aiTrainManager.get();
    if (!m || !m->dummy) return false;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("DummyTrain"))
        if (g->GetComponent<game::AITrainRunning>()) Destroy(g);
    world.step();
    // `a` metres ahead of the player's first car, along its heading.
    Transform& player = game::Game::trainManager->FirstCar->transform;
    auto target = [&](float a) { return player.position() + player.forward() * a; };
    for (float a : ahead) {
        m->trainPos = game::AITrainManager::playerFront();
        m->dSpline =
            game::AITrainManager::aiSplineFor(game::Game::route, game::Game::spline, m->trainPos, m->dSpline);
        m->trainIndex = 1;
        m->trainSetup();
        if (!m->dtrain) return false;
        // The cars were spaced behind a first car at a random distance: all moved to `a`.
        auto* run = m->dtrain->GetComponent<game::AITrainRunning>();
        const float shift =
            nearestOnSpline(*run->firstCar->Spline, target(a)) - run->firstCar->InitialDistance;
        for (auto* w : m->dtrain->GetComponentsInChildren<game::DummyTrainWalker>()) {
            w->InitialDistance += shift;
            w->mDistance += shift;
        }
        m->doorInit();
        m->soundInit();
        // It stands: its running would take it past the player within seconds.
        run->setEnabled(false);
        game::DummyTrainWalker::Speed[run->speedSlot] = 0;
    }
    world.step(2);
    return true;
}

// The same frame in rain at night with two AI trains in view: whatever the weather draws for
// rain (weather 4) and night (time 5) is in it.
static void BM_RouteFrameRainNight(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "velmora-drive-bench-gl-night";
    std::filesystem::remove_all(dir);
    Application::setPersistentDataPath(dir.string());
    Log::setQuiet(true);
    {
        HeadlessWorld world;
        game::WeatherManager::forcedWeather = 4;
        game::WeatherManager::forcedTime = 5;
        app::DriveSession session;
        if (startGLDrive(state, world, session, "route=1,train=1,cars=3,from=1,to=3,weather=4,time=5")) {
            if (standAITrains(world, {60.0f, 250.0f})) {
                if (const char* shot = std::getenv("VELMORA_BENCH_SHOT")) saveScreenshot(shot);
                const char* frames = std::getenv("VELMORA_BENCH_FRAMES");
                timeSceneAgainstEmpty(state, frames ? std::max(1, std::atoi(frames)) : 30);
            } else {
                state.SkipWithError("no AI trains on this route");
            }
        }
        stopEngine();
    }
    Log::setQuiet(false);
}
BENCHMARK(BM_RouteFrameRainNight)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
