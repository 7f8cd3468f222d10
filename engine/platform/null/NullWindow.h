#pragma once
// Headless runs: no window, no GL, no events. Screen keeps the configured size, raised to the
// configured minimum as a window would be.
#include "engine/platform/Window.h"

namespace velmora {

class NullWindow final : public Window {
  public:
    explicit NullWindow(const WindowConfig& config) : Window(WindowMode::None) {
        int w = config.width, h = config.height;
        raiseToMinimum(w, h, config.minWidth, config.minHeight);
        setSize(w, h);
    }
    bool hasGL() const override { return false; }
    void pumpEvents() override {}
    void present() override {}
    void setFullscreen(bool) override {}
    bool captureFrame(Texture&) override { return false; }
    bool saveScreenshot(const std::string&) override { return false; }
};

} // namespace velmora
