#pragma once
// The game's window as the engine sees it: a drawing surface with its OpenGL 3.3 core context
// (a desktop window or an offscreen surface, or nothing at all in headless runs), and the event
// pump that feeds Input and Screen. One Window is open at a time; Bootstrap creates it.
//
// Backends: engine/platform/sdl/ (SDL2 + OpenGL, Window and Offscreen), engine/platform/null/
// (None). Nothing here names a type of the libraries behind them.
//
// The GL context is current on the main thread from create() until destruction: every
// EngineSystem may issue GL calls from its render() when hasGL() is true.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class Texture;

enum class WindowMode {
    None,      // no window, no GL: the null renderer draws nothing
    Offscreen, // a real GL context on an offscreen surface
    Window,    // a resizable, high-DPI aware desktop window
};

struct WindowConfig {
    WindowMode mode = WindowMode::Window;
    // Window units; a desktop window larger than the display's usable area is made to fit it.
    int width = 1280, height = 720;
    // The smallest size the window takes (0: any): a smaller one asked for opens at this size,
    // and a desktop window cannot be dragged smaller.
    int minWidth = 0, minHeight = 0;
    bool fullscreen = false;
    std::string title = "Velmora";
    bool vsync = true;
};

class Window {
  public:
    // The backend for the mode. Null when the window or its GL context cannot be made, with
    // the reason in *error (also logged); also null while another window is open.
    static std::unique_ptr<Window> create(const WindowConfig& config, std::string* error = nullptr);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window, if any.
    static Window* current();

    WindowMode mode() const { return mode_; }
    virtual bool hasGL() const = 0;
    // Drawable size in pixels (what Screen::width/height hold).
    int width() const { return width_; }
    int height() const { return height_; }

    // ---- once per frame
    // Events -> Input (pointer y flipped, touches in pixels), window size -> Screen, window
    // close -> Application::Quit(), F11 or Alt+Enter -> fullscreen, Screen::fullScreen written by
    // the game -> the window. A lost display connection -> Application::Fail.
    virtual void pumpEvents() = 0;
    // Shows the frame. Offscreen nothing is swapped, so the frame stays readable.
    virtual void present() = 0;

    // ---- window
    virtual void setFullscreen(bool on) = 0;
    bool fullscreen() const { return fullscreen_; }
    // Typed text (UTF-8), for the immediate-mode GUI's text fields; called while events are
    // pumped.
    static inline std::vector<std::function<void(const std::string& utf8)>> textListeners;

    // ---- the drawn frame
    // Window mode: keep a copy of each frame before it is swapped, for captureFrame.
    void setRetainFrames(bool on) { retainFrames_ = on; }
    // The last drawn frame, RGBA rows bottom to top, alpha 255. False without GL.
    virtual bool captureFrame(Texture& out) = 0;
    // The last drawn frame as a PNG file.
    virtual bool saveScreenshot(const std::string& path) = 0;

    // Raises a size to the configured minimum, axis by axis; false when it already fits.
    static bool raiseToMinimum(int& width, int& height, int minWidth, int minHeight);

  protected:
    explicit Window(WindowMode mode);
    // False (with the reason logged and in *error) while another window is open.
    static bool mayOpen(std::string* error);
    // Writes the drawable size and Screen::width/height.
    void setSize(int width, int height);

    WindowMode mode_;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool retainFrames_ = false;
};

} // namespace velmora
