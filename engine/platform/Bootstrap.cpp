#include "engine/platform/Bootstrap.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

namespace velmora {

namespace {

std::unique_ptr<Window> gWindow;
EngineOptions gOptions;

// 1. Window events -> Input, once at the start of the frame.
class WindowEventSystem : public EngineSystem {
  public:
    explicit WindowEventSystem(Window& w) : window_(w) {}
    void beginFrame() override { window_.pumpEvents(); }

  private:
    Window& window_;
};

// 5. Shows the frame, then pumps at once: events that arrive while the frame waits for the
// display are queued before the next frame applies its input, a frame earlier than otherwise.
class PresentSystem : public EngineSystem {
  public:
    explicit PresentSystem(Window& w) : window_(w) {}
    void render() override {
        window_.present();
        window_.pumpEvents();
    }

  private:
    Window& window_;
};

} // namespace

const EngineOptions& Bootstrap::options() {
    return gOptions;
}

bool startEngine(const EngineOptions& options, std::string* error) {
    if (gWindow) stopEngine();
    gOptions = options;
    WindowConfig cfg;
    cfg.mode = options.headless    ? WindowMode::None
               : options.offscreen ? WindowMode::Offscreen
                                   : WindowMode::Window;
    cfg.width = options.width;
    cfg.height = options.height;
    cfg.minWidth = options.minWidth;
    cfg.minHeight = options.minHeight;
    cfg.fullscreen = options.fullscreen;
    cfg.title = options.title;
    gWindow = Window::create(cfg, error);
    if (!gWindow) return false;

    Engine& engine = Engine::instance();
    engine.addSystem(std::make_unique<WindowEventSystem>(*gWindow));
    for (auto& make : Bootstrap::extraSystems)
        if (auto s = make(options)) engine.addSystem(std::move(s));
    // Contacts after Update; audio after LateUpdate, silent when muted or headless.
    installPhysicsSystem();
    installAudioSystem(options.mute || options.headless);
    engine.addSystem(RenderSystem::createForCurrentContext(gWindow->hasGL()));
    for (auto& make : Bootstrap::extraRenderSystems)
        if (auto s = make(options)) engine.addSystem(std::move(s));
    engine.addSystem(std::make_unique<PresentSystem>(*gWindow));
    return true;
}

void stopEngine() {
    Engine::shutdown();
    gWindow.reset();
}

bool captureFrame(Texture& out) {
    Window* w = Window::current();
    return w && w->captureFrame(out);
}

bool saveScreenshot(const std::string& path) {
    Window* w = Window::current();
    return w && w->saveScreenshot(path);
}

} // namespace velmora
