/*
 * Runs a frame from the cameras to the backend and adds up what was drawn. drawFrame either draws
 * at once or, when the backend makes no pixels, only notes the surface size; stats() then does the
 * postponed counting through the same drawCameras path. One CameraFrame is refilled for each
 * camera, so a backend must finish with it before drawCamera returns.
 */
#include "engine/render/RenderSystem.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/null/NullRenderer.h"

namespace velmora {

namespace {
// Frames between sweeps of unused GPU copies (a few seconds at 60 fps).
constexpr long kSweepFrames = 300;
} // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullRenderer>();
}

std::unique_ptr<RenderSystem> RenderSystem::createForCurrentContext(bool haveGL) {
    if (haveGL) {
        auto gl = std::make_unique<gl::GLRenderer>();
        if (gl->ok()) return std::make_unique<RenderSystem>(std::move(gl));
    }
    return std::make_unique<RenderSystem>(std::make_unique<NullRenderer>());
}

RenderSystem* RenderSystem::current() {
    return Engine::exists() ? Engine::instance().system<RenderSystem>() : nullptr;
}

void RenderSystem::drawFrame() {
    ++frames_;
    int w = Screen::width, h = Screen::height;
    backend_->beginFrame(w, h);
    if (backend_->drawsPixels()) {
        drawCameras(w, h, true);
    } else {
        // Headless: nothing to draw; the counts are made when someone asks for them.
        countsPending_ = true;
        pendingW_ = w;
        pendingH_ = h;
    }
    backend_->endFrame();
    if (frames_ % kSweepFrames == 0) backend_->releaseUnused();
}

const RenderStats& RenderSystem::stats() {
    if (countsPending_) {
        // Cleared before counting, so further calls return the stored result until the next
        // drawFrame.
        countsPending_ = false;
        drawCameras(pendingW_, pendingH_, false);
    }
    return stats_;
}

void RenderSystem::drawCameras(int w, int h, bool draw) {
    stats_ = {};
    queue_.gather();
    for (Camera* cam : Camera::allCameras()) {
        queue_.build(*cam, w, h, frame_);
        // A viewport that rounds to no pixels adds nothing to the statistics, not even its culled
        // renderers.
        if (frame_.viewportW <= 0 || frame_.viewportH <= 0) continue;
        if (draw) backend_->drawCamera(frame_);
        ++stats_.cameras;
        stats_.visibleRenderers += frame_.visibleRenderers;
        stats_.culledRenderers += frame_.culledRenderers;
        stats_.lodSwitches += frame_.lodSwitches;
        for (const auto* list : {&frame_.opaque, &frame_.transparent})
            for (const DrawBatch& b : *list) {
                ++stats_.drawCalls;
                // 36 indices drawn for 10 instances count as 120 triangles.
                stats_.triangles += static_cast<long>(b.indexCount / 3) * b.instanceCount;
                if (b.instanceCount > 1) ++stats_.instancedBatches;
            }
        if (cam->clearFlags == CameraClear::Skybox) {
            ++stats_.drawCalls;
            // The sky is a single triangle covering the viewport.
            ++stats_.triangles;
        }
    }
    // Drop this frame's references: a mesh no renderer holds must be free to go.
    frame_.opaque.clear();
    // The pixel vectors keep their capacity, so the next frame can refill them without allocating.
    frame_.transparent.clear();
}

} // namespace velmora
