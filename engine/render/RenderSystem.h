#pragma once
// The engine system that draws the 3-D scene once per frame: every enabled camera by depth,
// each through the RenderQueue into a backend (GL, or null in headless runs). It also keeps
// the frame's statistics and, every few seconds and on each scene change, frees GPU copies of
// meshes and textures that nothing uses any more. Headless, no draw lists are made per frame:
// stats() makes them when asked, from the scene as it stands after the frame.
#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderStats.h"

#include <memory>

namespace velmora {

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    // The GL backend when a GL context is current and its shaders compile, else the null one.
    static std::unique_ptr<RenderSystem> createForCurrentContext(bool haveGL);

    void render() override { drawFrame(); }
    void sceneChanged() override { backend_->releaseUnused(); }

    // Draws all cameras now into a surface of Screen::width x Screen::height.
    void drawFrame();
    // What the last frame drew.
    const RenderStats& stats();
    RenderBackend& backend() { return *backend_; }
    long frames() const { return frames_; }

    // The engine's render system, if one was added.
    static RenderSystem* current();

  private:
    void drawCameras(int w, int h, bool draw);

    std::unique_ptr<RenderBackend> backend_;
    RenderQueue queue_;
    CameraFrame frame_;
    RenderStats stats_;
    long frames_ = 0;
    bool countsPending_ = false;
    int pendingW_ = 0, pendingH_ = 0;
};

} // namespace velmora
