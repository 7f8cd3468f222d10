#pragma once
// The operating system as the engine sees it: the SDL2 window with its OpenGL 3.3 core context
// (or an offscreen GL surface, or nothing at all in headless runs), the event pump that feeds
// Input and Screen, and the few services the game asks of the device (open a URL, network
// reachability). One Platform is open at a time; Bootstrap creates it.
//
// The GL context is current on the main thread from create() until destruction: every
// EngineSystem may issue GL calls from its render() when hasGL() is true.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace velmora {

class Texture;

enum class PlatformMode {
    None,      // no window, no GL: the null renderer draws nothing
    Offscreen, // a real GL context on an offscreen surface (SDL's "offscreen" video driver)
    Window,    // a resizable, high-DPI aware desktop window
};

struct PlatformConfig {
    PlatformMode mode = PlatformMode::Window;
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::string title = "Velmora";
    bool vsync = true;
};

class Platform {
  public:
    // Null when the window or the GL context cannot be made (the reason is logged).
    static std::unique_ptr<Platform> create(const PlatformConfig& config);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The open platform, if any.
    static Platform* current();

    PlatformMode mode() const { return mode_; }
    bool hasGL() const { return glContext_ != nullptr; }
    // Drawable size in pixels (what Screen::width/height hold).
    int width() const { return width_; }
    int height() const { return height_; }

    // ---- once per frame
    // SDL events -> Input (pointer y flipped, touches in pixels), window size -> Screen,
    // window close -> Application::Quit(), F11 or Alt+Enter -> fullscreen, Screen::fullScreen
    // written by the game -> the window.
    void pumpEvents();
    // Shows the frame. Offscreen nothing is swapped, so the frame stays readable.
    void present();

    // ---- window
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Modules that need raw SDL events (an immediate-mode GUI) listen here; called for every
    // event before the engine's own handling.
    static inline std::vector<std::function<void(const SDL_Event&)>> eventListeners;

    // ---- the drawn frame
    // Window mode: keep a copy of each frame before it is swapped, for captureFrame.
    void setRetainFrames(bool on) { retainFrames_ = on; }
    // The last drawn frame, RGBA rows bottom to top, alpha 255. False without GL.
    bool captureFrame(Texture& out);
    // The last drawn frame as a PNG file.
    bool saveScreenshot(const std::string& path);

    // ---- device services (work without an open platform)
    // Starts the desktop's URL handler (xdg-open) on http(s) and mailto links; false for any
    // other scheme, for control characters, or when the handler could not be started.
    static bool OpenURL(const std::string& url);
    static bool isOpenableURL(const std::string& url);
    // The program OpenURL starts (tests replace it).
    static inline std::string urlOpener = "xdg-open";
    // 0 not reachable, 1 reachable: an interface other than loopback is up with a default
    // route (IPv4 or IPv6). Only reads the routing tables; never sends anything.
    static int internetReachability();
    // The same decision from the text of /proc/net/route, and of /proc/net/ipv6_route.
    static int reachabilityFromRouteTable(const std::string& routeTable);
    static int reachabilityFromIpv6RouteTable(const std::string& routeTable);

  private:
    Platform() = default;
    void updateSize();
    void handle(const SDL_Event& e);
    bool readBackBuffer(Texture& out);
    int touchIdFor(long long sdlFinger, bool create);

    PlatformMode mode_ = PlatformMode::None;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool sdlVideo_ = false;
    bool leakChecksPaused_ = false;
    int width_ = 0, height_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0; // SDL window units (differ from pixels on high DPI)
    bool fullscreen_ = false;
    bool retainFrames_ = false;
    bool haveRetained_ = false;
    std::vector<unsigned char> retained_;
    int retainedW_ = 0, retainedH_ = 0;
    // SDL finger ids -> small touch ids (0, 1, ...); the first finger down drives the pointer.
    std::vector<long long> fingers_;
    long long pointerFinger_ = -1;
    bool pointerFingerSet_ = false;
};

} // namespace velmora
