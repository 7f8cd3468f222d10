// One 1280x720 frame drawn offscreen (software GL on machines without a GPU) of a scene with
// 5,000 instanced trees, 300 distinct meshes and 100 UI widgets, against an empty frame (clear
// and present) in the same run. Counters: frame_ratio (scene / empty), draw_calls (3-D and
// UI), the milliseconds of both frames, triangles and visible renderers.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/gl/UIRenderSystemGL.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

using namespace velmora;

namespace {

constexpr int kTrees = 5000;
constexpr int kDistinctMeshes = 300;
constexpr int kWidgets = 100;

// What the benchmarks share for the whole process. A non-null world means a start has been tried,
// and ok tells whether it succeeded.
struct Session {
    std::unique_ptr<HeadlessWorld> world;
    bool ok = false;
};

Session& session() {
    static Session s;
    return s;
}

// One frame, finished on the GPU before the clock stops.
double timedFrame() {
    auto t0 = std::chrono::steady_clock::now();
    // Game time moves a fixed thirtieth of a second per frame, however long the drawing takes.
    Engine::instance().tick(1.0f / 30.0f);
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Averages timed frames after one that is left out of the sum. The count must be above zero, since
// it is the divisor.
double meanFrameMs(int frames) {
    timedFrame(); // uploads and shader variants happen in the first frame
    double sum = 0;
    for (int i = 0; i < frames; ++i)
        sum += timedFrame();
    return sum / frames;
}

// Starts the engine once and remembers the outcome, so a later benchmark reuses the running
// engine, or skips at once after a failure instead of trying again.
bool start() {
    Session& s = session();
    if (s.world) return s.ok;
    Log::setQuiet(true);
    s.world = std::make_unique<HeadlessWorld>();
    registerUIWithBootstrap();
    EngineOptions o;
    o.offscreen = true;
    o.mute = true;
    o.width = 1280;
    o.height = 720;
    // The order matters: the window is used only after startEngine succeeds, and the render system
    // is checked for null before its backend is asked. A backend that draws no pixels is refused,
    // as its frame times would say nothing about drawing.
    s.ok = startEngine(o) && Window::current()->hasGL() && RenderSystem::current() &&
           RenderSystem::current()->backend().drawsPixels();
    return s.ok;
}

// Render settings are static and do not belong to a scene, so they are reset as well; otherwise
// the fog and sky of buildScene could reach a later empty frame.
void clearScene() {
    SceneManager::resetStatics();
    RenderSettings::resetStatics();
}

void buildEmpty() {
    clearScene();
    auto* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
}

// Callers that pass the same mesh and material pointers share them between objects, as the trees
// do; the houses pass a new mesh each time.
MeshRenderer* place(const std::string& name, MeshPtr mesh, MaterialPtr mat, Vector3 pos, float yaw = 0,
                    float scale = 1) {
    auto* go = GameObject::Create(name);
    go->transform.setPosition(pos);
    go->transform.setEulerAngles({0, yaw, 0});
    go->transform.setLocalScale(Vector3(scale));
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials.push_back(std::move(mat));
    return r;
}

// Trunk and crown are joined in one mesh, so a tree needs a single renderer. Each part brings its
// own colour, which lets the shared tree material stay white.
MeshPtr treeMesh(int trunkSegments, int crownSegments) {
    auto m = std::make_shared<Mesh>();
    m->append(*Mesh::cylinder(0.25f, 2.0f, trunkSegments, Color::bytes(104, 78, 52)));
    m->append(*Mesh::cone(1.6f, 4.5f, crownSegments, Color::bytes(58, 112, 52)),
              glm::translate(Matrix4(1), Vector3(0, 1.6f, 0)));
    return m;
}

// The far level of detail: the crown alone, without the base nobody sees from the line.
MeshPtr farTreeMesh() {
    auto cone = Mesh::cone(1.6f, 4.5f, 6, Color::bytes(58, 112, 52));
    // The copy keeps the cone's vertices and normals; only the index list is rebuilt, so the
    // base's vertices stay in the arrays without being drawn.
    auto m = std::make_shared<Mesh>(*cone);
    m->indices.clear();
    for (size_t i = 0; i + 2 < cone->indices.size(); i += 3) {
        uint32_t a = cone->indices[i], b = cone->indices[i + 1], c = cone->indices[i + 2];
        // One corner is enough to tell the base, whose normals point straight down, from the
        // sloping side.
        if (cone->normals[a].y < -0.99f) continue; // the base
        m->indices.insert(m->indices.end(), {a, b, c});
    }
    // The same lift as in treeMesh, so the crown stays at its height when the far mesh takes over.
    Matrix4 lift = glm::translate(Matrix4(1), Vector3(0, 1.6f, 0));
    for (auto& p : m->positions)
        p = Vector3(lift * Vector4(p, 1));
    m->touch();
    return m;
}

// A driver's view along a line through a wooded valley with houses, fog and sky, and a HUD.
void buildScene() {
    clearScene();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Exponential;
    RenderSettings::fogDensity = 0.006f;
    RenderSettings::fogColor = Color::bytes(188, 204, 222);
    auto sky = Material::make(Color::bytes(70, 122, 196), false);
    sky->emission = Color::bytes(196, 214, 232);
    RenderSettings::skybox = sky;

    auto* camGo = GameObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform.setPosition({0, 3.2f, -400});
    camGo->transform.LookAt({0, 2.5f, 0});
    auto* cam = camGo->AddComponent<Camera>();
    // Beyond both cull distances used below, 450 for trees and 350 for houses, so those limits
    // drop the objects before the far plane does.
    cam->farClipPlane = 600;
    cam->clearFlags = CameraClear::Skybox;

    auto* sunGo = GameObject::Create("Directional light");
    sunGo->transform.setEulerAngles({40, 30, 0});
    sunGo->AddComponent<Light>()->intensity = 0.9f;

    place("Ground", Mesh::plane({1200, 1200}, 1, 1, {200, 200}), Material::make(Color::bytes(92, 140, 64)),
          {0, 0, 0});

    // The fixed seed repeats the layout from run to run, which keeps results comparable. An extra
    // draw from it shifts everything placed afterwards.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-1, 1);
    // Trees: one shared mesh and material, the crown alone beyond 90 m, none beyond 450 m.
    auto near = treeMesh(8, 10), far = farTreeMesh();
    auto treeMat = Material::make(Color::white());
    for (int i = 0; i < kTrees; ++i) {
        float x = u(rng) * 500, z = u(rng) * 500;
        // Pushes outwards on the tree's own side: 3 becomes 11 and -3 becomes -11.
        if (std::abs(x) < 8) x += x < 0 ? -8 : 8; // keep the line clear
        // The draw lies between -1 and 1, so the scale runs from 0.8 to 1.4.
        auto* r = place("Tree", near, treeMat, {x, 0, z}, u(rng) * 180, 0.8f + 0.3f * (u(rng) + 1));
        r->lodMesh = far;
        r->lodDistance = 90;
        r->cullDistance = 450;
    }
    // Houses: every one its own mesh (a body and a roof of its own size), sharing two materials.
    auto wall = Material::make(Color::bytes(214, 200, 180));
    for (int i = 0; i < kDistinctMeshes; ++i) {
        auto m = std::make_shared<Mesh>();
        // Bodies come out 6 to 14 wide, 4 to 8 high and 6 to 12 deep.
        Vector3 size(6 + 4 * (u(rng) + 1), 4 + 2 * (u(rng) + 1), 6 + 3 * (u(rng) + 1));
        m->append(*Mesh::box(size), glm::translate(Matrix4(1), Vector3(0, size.y / 2, 0)));
        // The roof is half a unit thick and overhangs the body by half a unit on each side. Its
        // centre is a quarter above the wall top, so it rests on the walls.
        m->append(*Mesh::box({size.x + 1, 0.5f, size.z + 1}, Color::bytes(150, 70, 60)),
                  glm::translate(Matrix4(1), Vector3(0, size.y + 0.25f, 0)));
        float x = u(rng) * 480, z = u(rng) * 480;
        if (std::abs(x) < 20) x += x < 0 ? -20 : 20;
        place("House " + std::to_string(i), m, wall, {x, 0, z}, u(rng) * 180)->cullDistance = 350;
    }
    // The HUD: a canvas of small panels.
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    for (int i = 0; i < kWidgets; ++i) {
        auto* w = GameObject::Create("Panel " + std::to_string(i), canvasGo);
        auto* rt = w->AddComponent<RectTransform>();
        // Anchors and pivot share one corner, which makes the position below a plain offset from
        // the canvas's corner to the panel's.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        // Twenty panels to a row, five rows, with the integer division giving the row: panel 37 is
        // in column 17 of row 1, at (1040, 50). Steps of 60 by 30 leave gaps between panels of 50
        // by 22.
        rt->anchoredPosition = {20.0f + float(i % 20) * 60.0f, 20.0f + float(i / 20) * 30.0f};
        rt->sizeDelta = {50, 22};
        w->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.12f, 0.7f);
    }
}

// Interface draws are counted by their own system, apart from RenderSystem's; without that system
// the count is zero.
int uiDrawCalls() {
    auto* ui = Engine::instance().system<UIRenderSystemGL>();
    return ui ? ui->lastStats().drawCalls : 0;
}

void BM_EmptyFrame(benchmark::State& state) {
    if (!start()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    buildEmpty();
    // Takes the cost of first use out of the measured loop.
    timedFrame();
    for (auto _ : state)
        timedFrame();
    state.counters["draw_calls"] = RenderSystem::current()->stats().drawCalls + uiDrawCalls();
}

// Measures the empty frame first and the full scene after it, with the same clock, so their ratio
// depends less on the machine than the times do. The library may call this several times with
// growing iteration counts, so both scenes are rebuilt on each call while the engine is started
// only once.
void BM_SceneFrame(benchmark::State& state) {
    if (!start()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    buildEmpty();
    double emptyMs = meanFrameMs(60);
    buildScene();
    timedFrame();
    double sum = 0;
    long n = 0;
    for (auto _ : state) {
        sum += timedFrame();
        ++n;
    }
    // VELMORA_BENCH_SHOT=file.png keeps a picture of the measured frame.
    if (const char* shot = std::getenv("VELMORA_BENCH_SHOT")) saveScreenshot(shot);
    const RenderStats& st = RenderSystem::current()->stats();
    // Guards the division when the loop has not run.
    double sceneMs = n ? sum / double(n) : 0;
    state.counters["empty_ms"] = emptyMs;
    state.counters["scene_ms"] = sceneMs;
    state.counters["frame_ratio"] = emptyMs > 0 ? sceneMs / emptyMs : 0;
    state.counters["draw_calls"] = st.drawCalls + uiDrawCalls();
    state.counters["draw_calls_3d"] = st.drawCalls;
    state.counters["triangles"] = double(st.triangles);
    state.counters["visible"] = st.visibleRenderers;
    state.counters["lod"] = st.lodSwitches;
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

// Written out instead of using the library's macro because the engine has to be stopped after the
// last benchmark and before the world is freed. If a filter selects no benchmark, no world exists
// and there is nothing to stop.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (session().world) {
        stopEngine();
        session().world.reset();
    }
    return 0;
}
