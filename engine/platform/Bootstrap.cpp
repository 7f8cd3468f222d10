#include "engine/platform/Bootstrap.h"

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"

namespace velmora {

namespace {

std::unique_ptr<Platform> gPlatform;
EngineOptions gOptions;

// 1. SDL events -> Input, once at the start of the frame.
class PlatformEventSystem : public EngineSystem {
  public:
    explicit PlatformEventSystem(Platform& p) : platform_(p) {}
    void beginFrame() override { platform_.pumpEvents(); }

  private:
    Platform& platform_;
};

// 5. Shows the frame, then pumps at once: events that arrive while the frame waits for the
// display are queued before the next frame applies its input, a frame earlier than otherwise.
class PresentSystem : public EngineSystem {
  public:
    explicit PresentSystem(Platform& p) : platform_(p) {}
    void render() override {
        platform_.present();
        platform_.pumpEvents();
    }

  private:
    Platform& platform_;
};

} // namespace

const EngineOptions& Bootstrap::options() {
    return gOptions;
}

bool startEngine(const EngineOptions& options) {
    if (gPlatform) stopEngine();
    gOptions = options;
    PlatformConfig cfg;
    cfg.mode = options.headless    ? PlatformMode::None
               : options.offscreen ? PlatformMode::Offscreen
                                   : PlatformMode::Window;
    cfg.width = options.width;
    cfg.height = options.height;
    cfg.fullscreen = options.fullscreen;
    cfg.title = options.title;
    gPlatform = Platform::create(cfg);
    if (!gPlatform) return false;

    Engine& engine = Engine::instance();
    engine.addSystem(std::make_unique<PlatformEventSystem>(*gPlatform));
    for (auto& make : Bootstrap::extraSystems)
        if (auto s = make(options)) engine.addSystem(std::move(s));
    // Contacts after Update; audio after LateUpdate, silent when muted or headless.
    installPhysicsSystem();
    installAudioSystem(options.mute || options.headless);
    engine.addSystem(RenderSystem::createForCurrentContext(gPlatform->hasGL()));
    for (auto& make : Bootstrap::extraRenderSystems)
        if (auto s = make(options)) engine.addSystem(std::move(s));
    engine.addSystem(std::make_unique<PresentSystem>(*gPlatform));
    return true;
}

void stopEngine() {
    Engine::shutdown();
    gPlatform.reset();
}

bool captureFrame(Texture& out) {
    Platform* p = Platform::current();
    return p && p->captureFrame(out);
}

bool saveScreenshot(const std::string& path) {
    Platform* p = Platform::current();
    return p && p->saveScreenshot(path);
}

} // namespace velmora
