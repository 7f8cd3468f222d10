#pragma once
// Where a camera's draws go: the GL backend draws them, the null backend only counts frames.
// The render system decides what is drawn (RenderQueue) and counts it; a backend never changes
// what is visible, so headless runs report the same statistics as windowed ones.
#include "engine/render/RenderQueue.h"

namespace velmora {

class Texture;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Starts a frame on a surface of `width` x `height` pixels, cleared to black.
    virtual void beginFrame(int width, int height) = 0;
    virtual void drawCamera(const CameraFrame& frame) = 0;
    virtual void endFrame() {}
    // Frees the GPU copies of meshes and textures nothing refers to any more.
    virtual void releaseUnused() {}
    virtual bool drawsPixels() const = 0;
    // Meshes and textures held on the GPU (0 for the null backend).
    virtual size_t residentMeshes() const { return 0; }
    virtual size_t residentTextures() const { return 0; }
};

} // namespace velmora
