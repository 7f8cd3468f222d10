#pragma once
// Starting the engine for a real run: the window backend (an SDL2 window or offscreen GL
// surface, or the null window) and the engine systems in frame order. Tests that need no window
// use HeadlessWorld alone.
//
// Systems, in the order startEngine adds them (the engine calls each hook in that order):
//   1. window events -> Input and Screen (beginFrame)
//   2. Bootstrap::extraSystems, in the order they were registered; then physics contacts and
//      audio (installPhysicsSystem, installAudioSystem)
//   3. the 3-D render system: every camera by depth (render)
//   4. Bootstrap::extraRenderSystems (the UI draws over the 3-D frame here)
//   5. present: shows the frame, then takes the events that came in meanwhile
// A module registers its factory once, before startEngine, e.g. from its own start-up code:
//   Bootstrap::extraRenderSystems.push_back([](const EngineOptions& o) { return
//   std::make_unique<UiSystem>(o); });
// During every render() hook the GL context is current on the main thread when
// Window::current() && Window::current()->hasGL(); the default framebuffer is bound.
// A render system sets all GL state it relies on (the 3-D renderer does the same) and
// leaves no program, vertex array or framebuffer bound that it deletes.
#include "engine/core/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Texture;

struct EngineOptions {
    bool headless = false;  // no window, no GL, null renderer
    bool offscreen = false; // real GL drawing into an offscreen surface
    bool mute = false;
    int width = 1280, height = 720;
    int minWidth = 0, minHeight = 0; // the smallest window (0: any), see WindowConfig
    bool fullscreen = false;
    std::string title = "Velmora";
};

class Bootstrap {
  public:
    using SystemFactory = std::function<std::unique_ptr<EngineSystem>(const EngineOptions&)>;
    // Added after the window events, before rendering.
    static inline std::vector<SystemFactory> extraSystems;
    // Added after the 3-D render system, before present.
    static inline std::vector<SystemFactory> extraRenderSystems;
    // The options of the running engine.
    static const EngineOptions& options();
};

// Creates the window and adds the systems. False when the window or GL context could not be
// made, with the reason in *error (the engine is then left without systems).
bool startEngine(const EngineOptions& options, std::string* error = nullptr);
// Shuts the engine down (systems first, while the GL context still exists), then the window.
void stopEngine();

// The frame drawn last, RGBA rows bottom to top; false without GL.
bool captureFrame(Texture& out);
// The frame drawn last, as a PNG file.
bool saveScreenshot(const std::string& path);

} // namespace velmora
