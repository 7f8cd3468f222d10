#pragma once
// The SDL2 backend of Window: a desktop window (or SDL's "offscreen" surface) with an OpenGL 3.3
// core context. A desktop window larger than the display's usable area is made to fit it. When
// the X server goes away under the window, the loss ends the game through Application::Fail
// and the window makes no further call on the dead connection (DisplayConnection.h).
#include "engine/platform/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace velmora {

class SdlGamepads;

class SdlWindow final : public Window {
  public:
    // Null when SDL video, the window or the GL context cannot be made, with the reason.
    static std::unique_ptr<SdlWindow> create(const WindowConfig& config, std::string* error = nullptr);
    ~SdlWindow() override;

    bool hasGL() const override { return glContext_ != nullptr; }
    void pumpEvents() override;
    void present() override;
    void setFullscreen(bool on) override;
    bool captureFrame(Texture& out) override;
    bool saveScreenshot(const std::string& path) override;

    SDL_Window* sdlWindow() const { return window_; }
    // Raw SDL events for modules inside the backend folders; called for every event before the
    // window's own handling.
    static inline std::vector<std::function<void(const SDL_Event&)>> eventListeners;

    // Cuts a window size down to the display's usable area, axis by axis; false when it already
    // fits or the area is unknown (0).
    static bool fitToUsableArea(int& width, int& height, int usableWidth, int usableHeight);

  private:
    explicit SdlWindow(WindowMode mode);
    bool open(const WindowConfig& config, std::string& why);
    void updateSize();
    void handle(const SDL_Event& e);
    bool readBackBuffer(Texture& out);
    int touchIdFor(long long sdlFinger, bool create);
    // After every call into SDL's video code: true once the display is gone.
    bool displayLost();

    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    void* frameFence_ = nullptr; // offscreen: the last presented frame's fence (a GLsync)
    bool sdlVideo_ = false;
    bool leakChecksPaused_ = false;
    bool lost_ = false;
    int windowWidth_ = 0, windowHeight_ = 0; // SDL window units (differ from pixels on high DPI)
    bool haveRetained_ = false;
    std::vector<unsigned char> retained_;
    int retainedW_ = 0, retainedH_ = 0;
    // SDL finger ids -> small touch ids (0, 1, ...); the first finger down drives the pointer.
    std::vector<long long> fingers_;
    long long pointerFinger_ = -1;
    bool pointerFingerSet_ = false;
    std::unique_ptr<SdlGamepads> pads_; // a desktop window only
};

} // namespace velmora
