#pragma once
// The headless backend: draws nothing, keeps counts.
#include "engine/render/RenderBackend.h"

namespace velmora {

class NullRenderer : public RenderBackend {
  public:
    void beginFrame(int, int) override { ++frames_; }
    void drawCamera(const CameraFrame& frame) override {
        ++cameras_;
        batches_ += static_cast<long>(frame.opaque.size() + frame.transparent.size());
    }
    bool drawsPixels() const override { return false; }
    long frames() const { return frames_; }
    long cameras() const { return cameras_; }
    long batches() const { return batches_; }

  private:
    long frames_ = 0, cameras_ = 0, batches_ = 0;
};

} // namespace velmora
