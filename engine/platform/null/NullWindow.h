#pragma once
// Headless runs: no window, no GL, no events. Screen keeps the configured size.
#include "engine/platform/Window.h"

namespace velmora {

class NullWindow final : public Window {
  public:
    explicit NullWindow(const WindowConfig& config) : Window(WindowMode::None) {
        setSize(config.width, config.height);
    }
    bool hasGL() const override { return false; }
    void pumpEvents() override {}
    void present() override {}
    void setFullscreen(bool) override {}
    bool captureFrame(Texture&) override { return false; }
    bool saveScreenshot(const std::string&) override { return false; }
};

} // namespace velmora
