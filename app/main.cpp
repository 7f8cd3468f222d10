// velmora: the game in a window, or headless for tests, demos and the autopilot.
//
// In a window the game opens on the menu (a drive chosen on the command line first), and every
// drive returns to it. Headless, a drive from the command line ends the run at its end; a menu
// script (--menu-script) plays the menu and the drives it launches, then ends the run.
//
// Exit status: 0 done, 1 an error ended the run (or a file could not be written), 2 a bad
// command line, 128+N ended by signal N.
#include "app/drive/DriveSession.h"
#include "app/drive/MenuRun.h"
#include "app/drive/Options.h"
#include "app/drive/Printable.h"
#include "authoring/RenderTestScene.h"
#include "authoring/ui/MenuPictureRenderer.h"
#include "authoring/ui/MenuPictures.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Bootstrap.h"
#include "engine/platform/GameData.h"
#include "engine/platform/Process.h"
#include "engine/platform/Window.h"
#include "game/control/InputController.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace velmora;

namespace {
constexpr float kHeadlessFrame = 1.0f / 30.0f;
// A headless drive that has not ended after this much game time is stopped as unfinished.
constexpr double kHeadlessDriveCap = 4 * 3600;
constexpr int kBadCommandLine = 2;

volatile std::sig_atomic_t gSignal = 0;

// The frame loop reads the flag and ends the run at the next frame, with the files written. A
// second signal while that is under way ends the program at once.
extern "C" void onEndSignal(int signal) {
    if (gSignal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gSignal = signal;
}

void installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sa.sa_flags = SA_RESTART; // a log line written to a pipe is not cut short
    sigemptyset(&sa.sa_mask);
    // Installed before the platform starts: SDL then leaves these signals to us.
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaction(s, &sa, nullptr);
}

bool haveDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void printError(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", app::printable(message).c_str());
}

// The files asked for can be written, before anything runs.
bool checkFiles(const app::Options& opt, std::string& error) {
    if (!opt.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt.dataDir, ec);
        if (!std::filesystem::is_directory(opt.dataDir, ec)) {
            error = "--data-dir: cannot make the folder " + opt.dataDir + (ec ? ": " + ec.message() : "");
            return false;
        }
    }
    if (!opt.screenshot.empty() && !AtomicFile::checkWritable(opt.screenshot, error)) {
        error = "--screenshot: " + error;
        return false;
    }
    return app::DriveSession::checkOutputs(opt.run, error);
}
} // namespace

int main(int argc, char** argv) {
    const auto startedAt = std::chrono::steady_clock::now();
    installSignalHandlers();
    app::Options opt;
    std::string error;
    if (!app::Options::parse(std::vector<std::string>(argv + 1, argv + argc), opt, error)) {
        printError(error);
        return kBadCommandLine;
    }
    if (opt.help) {
        std::fputs(app::Options::usage(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("velmora %s\n", Application::version().c_str());
        return 0;
    }
    if (!checkFiles(opt, error)) {
        printError(error);
        return kBadCommandLine;
    }
    // The menu's picture renderer, started by the menu: its log stays in the pictures' folder.
    if (!opt.renderPictures.empty()) {
        Application::setPersistentDataPath(opt.renderPictures);
        if (GameData::folder().empty()) return 1;
        const int status = authoring::MenuPictureRenderer::run(opt.renderPictures, opt.pictures,
                                                               [] { return gSignal == 0; });
        return gSignal != 0 ? 128 + gSignal : status;
    }
    app::MenuRunScript menuScript;
    if (!opt.menuScript.empty() && !app::MenuRunScript::load(opt.menuScript, menuScript, error)) {
        printError("--menu-script: " + error);
        return kBadCommandLine;
    }
    if (!opt.dataDir.empty()) Application::setPersistentDataPath(opt.dataDir);
    // No scene builds without the game data; the log has named every place looked in.
    if (GameData::folder().empty()) return 1;
    if (opt.hasSeed) Random::InitState(opt.seed);

    // The menu's pictures are drawn by this program, for a game that is seen, never for a run
    // asked to be headless.
    authoring::MenuPictures::rendererCommand = {Process::selfExecutable(), "--render-pictures"};
    if (opt.headless)
        authoring::MenuPictures::rendererPolicy = authoring::MenuPictures::RendererPolicy::never;
    // Headless only when asked or when there is no display at all: a display whose window will
    // not open is an error, not a reason to play without one.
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
    // Smaller, the HUD would no longer keep its layout.
    eo.minWidth = velmora::game::InputController::minScreenWidth;
    eo.minHeight = velmora::game::InputController::minScreenHeight;
    eo.fullscreen = opt.fullscreen;
    if (!startEngine(eo)) {
        printError(eo.headless    ? "could not start the engine"
                   : eo.offscreen ? "could not draw offscreen with OpenGL 3.3 (the reason is logged above)"
                                  : "could not open a window with OpenGL 3.3 (the reason is logged above)");
        stopEngine();
        return 1;
    }
    Application::targetFrameRate = 30;
    // A window swaps its frames away: keep a copy of each for the screenshot at the end.
    if (!opt.screenshot.empty() && Window::current()) Window::current()->setRetainFrames(true);

    app::DriveSession::registerContent();
    authoring::registerRenderTestScene();
    app::DriveSession session;
    bool driving = false;
    // The menu's run: its drives get the player's driver and their records. Without a drive or
    // a scene to run, a window opens on the menu; headless, that takes a menu script.
    Ref<app::MenuRun> menuRun;
    const bool menuFirst = opt.scene.empty() && !opt.drive && (!opt.menuScript.empty() || !opt.headless);
    auto startMenuRun = [&] {
        app::MenuRun* r = app::MenuRun::create();
        r->startedAt = startedAt;
        r->script = std::move(menuScript);
        r->scriptPath = opt.menuScript;
        r->scripted = !opt.menuScript.empty();
        menuRun = r;
    };
    if (!opt.scene.empty()) {
        if (!SceneManager::hasBuilder(opt.scene)) {
            printError("no scene named " + opt.scene);
            stopEngine();
            return kBadCommandLine;
        }
        SceneManager::LoadScene(opt.scene);
    } else if (menuFirst) {
        startMenuRun();
        SceneManager::LoadScene("MainMenu");
    } else {
        if (!opt.drive) {
            // No display: the autopilot demo.
            std::string ignored;
            app::DriveSetup::parseQuick("route=1,train=1,cars=3,from=1,to=3", opt.run.setup, ignored);
            opt.run.autopilot = true;
        }
        if (!session.start(opt.run, error)) {
            printError(error);
            stopEngine();
            return kBadCommandLine;
        }
        driving = true;
    }
    // A screenshot alone pictures the drive's first frame (or the menu's, once it takes input);
    // with anything that says how long the run goes, its last.
    const bool firstFrameShot = !opt.screenshot.empty() && opt.frames <= 0 && opt.run.maxSeconds <= 0 &&
                                !opt.run.autopilot && opt.run.inputScript.empty() && opt.menuScript.empty();

    Engine& engine = Engine::instance();
    const long firstFrame = Time::frameCount;
    auto keepGoing = [&] {
        if (gSignal != 0 || !Application::fatalError.empty()) return false;
        long frames = Time::frameCount - firstFrame;
        if (opt.frames > 0 && frames >= opt.frames) return false;
        if (driving && firstFrameShot && session.onScreen()) return false;
        if (driving && session.over()) {
            // In a window the game goes on in the menu the drive returned to.
            if (opt.headless || !opt.screenshot.empty() || opt.run.maxSeconds > 0 || session.failed())
                return false;
            std::string e;
            if (!session.finish(e)) Log::error(e);
            driving = false;
            startMenuRun();
        }
        if (driving && opt.headless && opt.run.maxSeconds <= 0 && Time::time > kHeadlessDriveCap)
            return false;
        if (menuRun && (menuRun->failed() || menuRun->done())) return false;
        if (menuRun && menuFirst && firstFrameShot && app::MenuRun::menuReady()) return false;
        if (!driving && !menuRun && !opt.screenshot.empty() && opt.frames <= 0 && frames >= 1) return false;
        return true;
    };
    if (opt.headless) {
        // Offscreen, a drive that nothing plays by pointer keeps only its last picture: the
        // frames before it are stepped undrawn (software GL would spend minutes on them).
        const bool lastPictureOnly =
            eo.offscreen && driving && !firstFrameShot && opt.run.inputScript.empty();
        engine.drawFrames = !lastPictureOnly;
        while (!Application::quitRequested && keepGoing())
            engine.tick(kHeadlessFrame);
        if (!engine.drawFrames) {
            engine.drawFrames = true;
            engine.drawOnly();
        }
    } else {
        engine.runRealtime(keepGoing);
    }

    const int signal = gSignal;
    int status = 0;
    std::string failure; // what ended the run, said once
    if (signal != 0) {
        Log::info("ended by signal " + std::to_string(signal));
        session.interrupt(signal);
        if (menuRun) menuRun->interrupt(signal);
    } else if (!Application::fatalError.empty()) {
        session.fail(Application::fatalError);
        if (menuRun) menuRun->fail(Application::fatalError);
        failure = Application::fatalError;
    }
    if (driving && session.failed()) failure = session.failure();
    if (menuRun && menuRun->failed()) failure = menuRun->failure();
    if (!failure.empty()) {
        printError(failure);
        status = 1;
    }
    // An interrupted or failed run has no frame worth keeping.
    if (!opt.screenshot.empty() && signal == 0 && failure.empty()) {
        if (saveScreenshot(opt.screenshot)) {
            Log::info("screenshot written to " + opt.screenshot);
        } else {
            printError("could not write the screenshot " + opt.screenshot);
            status = 1;
        }
    }
    if (driving && !session.finish(error)) {
        printError(error);
        status = 1;
    }
    // The menu's run reports when it was the run (not after a drive that wrote its own).
    if (menuRun && menuFirst) {
        menuRun->endDrive();
        if (!opt.run.reportPath.empty() &&
            !AtomicFile::writeWhole(opt.run.reportPath, menuRun->report().dump(2) + "\n", error)) {
            printError(error);
            status = 1;
        }
    }
    if (!Application::fatalError.empty()) status = 1;
    stopEngine();
    return signal != 0 ? 128 + signal : status;
}
