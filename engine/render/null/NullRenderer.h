#pragma once
// The headless backend: draws nothing; the render system counts what would be drawn.
#include "engine/render/RenderBackend.h"

namespace velmora {

class NullRenderer : public RenderBackend {
  public:
    void beginFrame(int, int) override { ++frames_; }
    void drawCamera(const CameraFrame&) override {}
    bool drawsPixels() const override { return false; }
    long frames() const { return frames_; }

  private:
    long frames_ = 0;
};

} // namespace velmora
