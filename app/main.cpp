// velmora: the game in a window, or headless for tests, demos and the autopilot.
#include "app/drive/DriveSession.h"
#include "app/drive/Options.h"
#include "authoring/RenderTestScene.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/GameData.h"
#include "engine/platform/Window.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace velmora;

namespace {
constexpr float kHeadlessFrame = 1.0f / 30.0f;
// A headless drive that has not ended after this much game time is stopped as unfinished.
constexpr double kHeadlessDriveCap = 4 * 3600;

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

int main(int argc, char** argv) {
    app::Options opt;
    std::string error;
    if (!app::Options::parse(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(app::Options::usage(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("velmora %s\n", Application::version().c_str());
        return 0;
    }
    if (!opt.dataDir.empty()) Application::setPersistentDataPath(opt.dataDir);
    // No scene builds without the game data; the log has named every place looked in.
    if (GameData::folder().empty()) return 1;
    if (opt.hasSeed) Random::InitState(opt.seed);

    if (!opt.headless && !haveDisplay()) {
        Log::info(opt.screenshot.empty() ? "No display found: running headless."
                                         : "No display found: drawing offscreen for the screenshot.");
        opt.headless = true;
    }
    EngineOptions eo;
    eo.headless = opt.headless && opt.screenshot.empty();
    eo.offscreen = opt.headless && !opt.screenshot.empty();
    eo.mute = opt.mute || opt.headless;
    eo.width = opt.width;
    eo.height = opt.height;
    eo.fullscreen = opt.fullscreen;
    if (!startEngine(eo)) {
        Log::error("could not open a window with OpenGL 3.3; running headless");
        eo.headless = true;
        eo.offscreen = false;
        opt.headless = true;
        if (!startEngine(eo)) return 1;
    }
    Application::targetFrameRate = 30;
    // A window swaps its frames away: keep a copy of each for the screenshot at the end.
    if (!opt.screenshot.empty() && Window::current()) Window::current()->setRetainFrames(true);

    app::DriveSession::registerContent();
    authoring::registerRenderTestScene();
    app::DriveSession session;
    bool driving = false;
    if (!opt.scene.empty()) {
        if (!SceneManager::hasBuilder(opt.scene)) {
            std::fprintf(stderr, "velmora: no scene named %s\n", opt.scene.c_str());
            stopEngine();
            return 2;
        }
        SceneManager::LoadScene(opt.scene);
    } else {
        if (!opt.drive) {
            // No menu yet: a window starts the first quick drive; no display, the autopilot demo.
            std::string ignored;
            app::DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", opt.run.setup, ignored);
            opt.run.autopilot = opt.headless;
        }
        if (!session.start(opt.run, error)) {
            std::fprintf(stderr, "velmora: %s\n", error.c_str());
            stopEngine();
            return 2;
        }
        driving = true;
    }

    Engine& engine = Engine::instance();
    const long firstFrame = Time::frameCount;
    auto keepGoing = [&] {
        long frames = Time::frameCount - firstFrame;
        if (opt.frames > 0 && frames >= opt.frames) return false;
        if (driving && session.over()) {
            // In a window the result stays on screen until the player closes it.
            if (opt.headless || !opt.screenshot.empty() || opt.run.maxSeconds > 0) return false;
            std::string e;
            if (!session.finish(e)) Log::error(e);
        }
        if (driving && opt.headless && opt.run.maxSeconds <= 0 && Time::time > kHeadlessDriveCap)
            return false;
        if (!driving && opt.headless && opt.frames <= 0 && !opt.screenshot.empty() && frames >= 1)
            return false;
        return true;
    };
    if (opt.headless) {
        while (!Application::quitRequested && keepGoing())
            engine.tick(kHeadlessFrame);
    } else {
        engine.runRealtime(keepGoing);
    }

    int status = 0;
    if (!opt.screenshot.empty()) {
        if (saveScreenshot(opt.screenshot)) {
            Log::info("screenshot written to " + opt.screenshot);
        } else {
            Log::error("could not write the screenshot " + opt.screenshot);
            status = 1;
        }
    }
    if (driving && !session.finish(error)) {
        Log::error(error);
        status = 1;
    }
    if (!Application::fatalError.empty()) status = 1;
    stopEngine();
    return status;
}
