/*
 * Runs one SDL window with its OpenGL context: it opens it, feeds SDL events to Input, presents
 * frames and reads them back as pictures. create calls open, which acquires SDL video, pads,
 * window and context in that order; the destructor releases whatever was reached, so a failed open
 * needs no cleanup of its own. Each frame then goes through pumpEvents and present. Two sizes are
 * kept, window units for incoming mouse positions and pixels for everything else, and updateSize
 * refreshes both. displayLost is asked around calls into SDL's video code, and once it is true the
 * window stops making them.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Screen.h"
#include "engine/platform/sdl/DisplayConnection.h"
#include "engine/platform/sdl/SdlGamepads.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace velmora {

namespace {

// Mesa keeps allocations for the life of the process from context creation and from compiling
// shaders on the first draws, in code the leak checker cannot unwind (so suppressions cannot
// name it). Leak checking is therefore off on the main thread while a GL context is open;
// tests of the CPU side (null renderer, headless runs) keep it.
void pauseLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer counts these calls per thread, so each disable needs one enable on the same
    // thread.
    __lsan_disable();
#endif
}
void resumeLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

// Letters, digits and function keys are mapped by offset, which needs those KeyCode runs to be
// consecutive and in SDL's order: SDLK_c is SDLK_a + 2 and so becomes KeyCode::A + 2. A key with
// no match gives None, which handle drops.
KeyCode keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_PLUS:
    case SDLK_EQUALS: // the plus key without shift on most layouts
    case SDLK_KP_PLUS:
        return KeyCode::Plus;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return KeyCode::Minus;
    default:
        return KeyCode::None;
    }
}

// SDL picks the pixel format when the window is created, so this has to run before each
// SDL_CreateWindow. The reset clears what an earlier attempt asked for.
bool setGLAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    return true;
}

// Mesa's CPU rasterisers.
bool isSoftwareRenderer() {
    const GLubyte* r = glGetString(GL_RENDERER);
    // GL gives null when no context is current; that counts as not software.
    if (!r) return false;
    std::string name = reinterpret_cast<const char*>(r);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos;
}

// What the game may tell about the graphics device, read with the context current.
void readGraphicsDevice() {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    // Stays 0 when neither extension is present. Both report kilobytes, so 8388608 becomes 8192
    // MB.
    int memoryMB = 0;
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kb);
        memoryMB = kb / 1024;
    } else if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        // The query writes four values, so the array must hold four even though only the first,
        // the total free, is used.
        GLint free[4] = {0, 0, 0, 0}; // only the free texture memory is told
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, free);
        memoryMB = free[0] / 1024;
    }
    // readBackBuffer judges its own success by glGetError, so an error left pending here would
    // make a good read look failed.
    glGetError(); // a driver that lists an extension it does not serve must not leave an error
    DeviceInfo::setGraphicsDevice(str(GL_RENDERER), str(GL_VERSION), memoryMB);
}

} // namespace

// Each axis is cut by itself and the proportions are not kept: 1920x1080 in an area of 1600x1200
// becomes 1600x1080 and returns true.
bool SdlWindow::fitToUsableArea(int& width, int& height, int usableWidth, int usableHeight) {
    bool cut = false;
    if (usableWidth > 0 && width > usableWidth) {
        width = usableWidth;
        cut = true;
    }
    if (usableHeight > 0 && height > usableHeight) {
        height = usableHeight;
        cut = true;
    }
    return cut;
}

std::unique_ptr<SdlWindow> SdlWindow::create(const WindowConfig& config, std::string* error) {
    if (!mayOpen(error)) return nullptr;
    // Any mode other than Offscreen is opened as a desktop window. When open fails, the returning
    // function destroys this half-made object, so the destructor must cope with every stage open
    // can stop at.
    std::unique_ptr<SdlWindow> w(
        new SdlWindow(config.mode == WindowMode::Offscreen ? WindowMode::Offscreen : WindowMode::Window));
    std::string why;
    if (!w->open(config, why)) {
        Log::error(why);
        if (error) *error = why;
        return nullptr;
    }
    return w;
}

bool SdlWindow::open(const WindowConfig& cfg, std::string& why) {
    // The size goes through three stages: what the config asks, raised to its minimum here; cut to
    // the display further down; and finally the drawable's real pixels, read by updateSize.
    int asked = cfg.width, askedHeight = cfg.height;
    if (raiseToMinimum(asked, askedHeight, cfg.minWidth, cfg.minHeight))
        Log::info("a window of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) +
                  " is below the smallest of " + std::to_string(cfg.minWidth) + "x" +
                  std::to_string(cfg.minHeight) + ": opening it at " + std::to_string(asked) + "x" +
                  std::to_string(askedHeight));
    setSize(asked, askedHeight);
    // SDL chooses its video driver during SDL_InitSubSystem, so this hint has to be set before it.
    if (mode_ == WindowMode::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches arrive as finger events only; we make the pointer from the first finger ourselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The other direction is off as well; otherwise a mouse click would also arrive as a finger
    // and be queued as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    pauseLeakChecks();
    // Recorded before anything can fail, so the destructor turns the checks back on after a failed
    // open too.
    leakChecksPaused_ = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    sdlVideo_ = true;
    if (mode_ == WindowMode::Window) {
        pads_ = std::make_unique<SdlGamepads>();
        // Missing controller support is not fatal. With pads_ empty, handle skips the pads and
        // treats each event itself.
        if (!pads_->start()) pads_.reset();
    }
    // With the desktop's display unreachable SDL quietly settles for a surface nobody sees; a
    // game asked for a window must say so instead of running unseen (unless that driver was
    // asked for by name, as the tests do).
    if (mode_ == WindowMode::Window) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        std::string name = driver ? driver : "";
        // SDL_VIDEODRIVER=dummy with the dummy driver running passes; the same driver with the
        // variable unset is refused.
        if ((name == "offscreen" || name == "dummy") && !(asked && name == asked)) {
            const char* display = std::getenv("DISPLAY");
            why = "no desktop display could be opened (DISPLAY=" + std::string(display ? display : "") +
                  "; SDL offers only its " + name + " driver)";
            return false;
        }
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    // Local copies, so that the message below can still name the size asked for after
    // fitToUsableArea has cut these.
    int width = width_, height = height_;
    if (mode_ == WindowMode::Window) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_Rect usable{};
        // Fullscreen takes the desktop's size, so only a normal window is fitted. If SDL cannot
        // tell the usable area, the size stays as asked.
        if (!cfg.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
            fitToUsableArea(width, height, usable.w, usable.h))
            Log::info("a window of " + std::to_string(width_) + "x" + std::to_string(height_) +
                      " does not fit the display's usable area of " + std::to_string(usable.w) + "x" +
                      std::to_string(usable.h) + ": opening it at " + std::to_string(width) + "x" +
                      std::to_string(height));
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    // Multisampling smooths the window's edges on a GPU; software GL would pay for it on every
    // pixel, and offscreen frames stay exact for pixel checks. The window stays hidden until
    // its final context exists.
    int samples = mode_ == WindowMode::Window ? 4 : 0;
    // Runs at most twice: a desktop window first tries 4 samples, and if there is no context, or
    // it turns out to be a software one, everything is made again with 0 samples, which cannot ask
    // for another retry.
    for (;;) {
        setGLAttributes(samples);
        window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, flags | SDL_WINDOW_HIDDEN);
        if (window_) {
            // Watched before the context is made, so a connection lost during that step is already
            // reported. A second round watches its new window again.
            DisplayConnection::watch(window_);
            glContext_ = SDL_GL_CreateContext(window_);
        }
        // SDL_GL_CreateContext leaves the new context current, which isSoftwareRenderer needs to
        // read the renderer's name.
        bool retry = samples > 0 && (!glContext_ || isSoftwareRenderer());
        if (!retry) break;
        if (glContext_) SDL_GL_DeleteContext(glContext_);
        if (window_) SDL_DestroyWindow(window_);
        // Cleared so that a second round whose window creation fails does not find the deleted
        // context here and take it for a live one.
        glContext_ = nullptr;
        window_ = nullptr;
        samples = 0;
    }
    // SDL rejects a minimum below 1, so an axis without one gets 1. With a minimum of 800 on a
    // window cut to 640, the limit becomes 640.
    if (window_ && (cfg.minWidth > 0 || cfg.minHeight > 0)) {
        // A display smaller than the minimum keeps the window at what it has room for.
        SDL_SetWindowMinimumSize(window_, std::max(1, std::min(cfg.minWidth, width)),
                                 std::max(1, std::min(cfg.minHeight, height)));
    }
    if (!window_ || !glContext_) {
        why = "no OpenGL 3.3 window of " + std::to_string(width) + "x" + std::to_string(height) + ": " +
              SDL_GetError();
        return false;
    }
    if (mode_ == WindowMode::Window) SDL_ShowWindow(window_);
    SDL_GL_MakeCurrent(window_, glContext_);
    // epoxy gives ten times the major version plus the minor, so 3.3 is 33 and 4.6 is 46. It asks
    // the current context, hence the MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        why = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version());
        return false;
    }
    if (mode_ == WindowMode::Window && cfg.vsync) {
        // Adaptive vsync where the driver has it, plain vsync otherwise.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Screen::fullScreen is also how the game asks for a switch, and pumpEvents acts whenever it
    // differs from fullscreen_. They must start equal, or the first frame would switch modes.
    fullscreen_ = cfg.fullscreen && mode_ == WindowMode::Window;
    Screen::fullScreen = fullscreen_;
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    updateSize();
    readGraphicsDevice();
    // Comes after the last step that can make open fail: until here a lost connection ends the
    // process, from here on it returns to the frame.
    DisplayConnection::returnToFrameOnLoss();
    Log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " + std::to_string(width_) + "x" +
              std::to_string(height_) + " pixels");
    return true;
}

SdlWindow::SdlWindow(WindowMode mode) : Window(mode) {}

SdlWindow::~SdlWindow() {
    // Destroying a window waits for the server to confirm it; a dead server never does. The
    // process is about to end: the window and its context go with it.
    if (lost_ || DisplayConnection::lost()) return;
    // Each release is behind its own check, so a window that stopped halfway through open is taken
    // down correctly. Order matters: the fence needs the context, the context goes before its
    // window, and the connection is forgotten before SDL closes it.
    pads_.reset();
    if (frameFence_) glDeleteSync(static_cast<GLsync>(frameFence_));
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    if (window_) SDL_DestroyWindow(window_);
    DisplayConnection::forget();
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (leakChecksPaused_) resumeLeakChecks();
}

// The first call that sees the loss latches it in lost_ and acknowledges it once, which tells
// DisplayConnection that control came back from SDL. Later calls return true at once.
bool SdlWindow::displayLost() {
    if (lost_) return true;
    if (!DisplayConnection::lost()) return false;
    lost_ = true;
    DisplayConnection::acknowledge();
    return true;
}

// On a display with two pixels per unit, a 1280x720 window has a 2560x1440 drawable: the first
// pair goes to windowWidth_ and windowHeight_, the second to setSize. A drawable of 0 on an axis
// keeps the last size there, so it never drops to nothing.
void SdlWindow::updateSize() {
    if (!window_ || lost_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    setSize(w > 0 ? w : width_, h > 0 ? h : height_);
}

// Every path writes the real state back to Screen::fullScreen. Without that, a refused switch
// would leave the request standing and pumpEvents would try it again each frame.
void SdlWindow::setFullscreen(bool on) {
    if (mode_ != WindowMode::Window || !window_ || displayLost()) {
        Screen::fullScreen = fullscreen_;
        return;
    }
    if (on != fullscreen_ && SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    Screen::fullScreen = fullscreen_;
    // The switch itself may be the call that noticed a lost display, so this is asked again before
    // the sizes are read.
    if (!displayLost()) updateSize();
}

// Ids stay small because lifted fingers free their slot: with fingers 0 and 1 down, lifting 0 and
// touching again gives 0, not 2. The list never shrinks; -1 marks a free slot. Without create, an
// unknown finger gives -1.
int SdlWindow::touchIdFor(long long sdlFinger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == sdlFinger) return static_cast<int>(i);
    if (!create) return -1;
    // Reuse the lowest free slot, as a phone numbers its pointers.
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = sdlFinger;
            return static_cast<int>(i);
        }
    fingers_.push_back(sdlFinger);
    return static_cast<int>(fingers_.size() - 1);
}

void SdlWindow::pumpEvents() {
    if (!sdlVideo_ || displayLost()) return;
    // Applies a switch the game asked for by setting Screen::fullScreen since the last pump.
    if (Screen::fullScreen != fullscreen_) setFullscreen(Screen::fullScreen);
    SDL_Event e;
    while (!displayLost() && SDL_PollEvent(&e)) {
        // Listeners run first and see every polled event, including controller events that handle
        // passes to the pads.
        for (auto& l : eventListeners)
            l(e);
        handle(e);
    }
    // A poll that meets the loss can end the loop by returning nothing, so the loss is picked up
    // here rather than a frame later.
    displayLost();
}

void SdlWindow::handle(const SDL_Event& e) {
    // The pads claim controller events even when they ignore them, so none of these reach the
    // switch below.
    if (pads_ && pads_->handle(e)) return;
    // Window units -> pixels with the origin at the bottom left.
    auto toPixels = [&](float x, float y) {
        float sx = windowWidth_ > 0 ? float(width_) / float(windowWidth_) : 1.0f;
        float sy = windowHeight_ > 0 ? float(height_) / float(windowHeight_) : 1.0f;
        return Vector2(x * sx, float(height_) - y * sy);
    };
    auto mouseButton = [](Uint8 b) {
        // SDL numbers the middle button 2 and the right one 3, while Input gets right as 1 and
        // middle as 2. Other buttons give -1 and are dropped.
        return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
    };
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            updateSize();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::Quit();
        break;
    case SDL_MOUSEMOTION:
        // Mouse events SDL makes from touches are dropped, since the first finger already moves
        // the pointer in the finger cases below.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Input::pointerMove(toPixels(float(e.motion.x), float(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        int b = mouseButton(e.button.button);
        if (b < 0) break;
        Vector2 p = toPixels(float(e.button.x), float(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN)
            Input::pointerDown(p, b);
        else
            Input::pointerUp(p, b);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        InputEvent ev{InputEvent::Scroll};
        ev.scroll = e.wheel.preciseY;
        Input::queue(ev);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are normalised to the window.
        Vector2 p(e.tfinger.x * float(width_), (1.0f - e.tfinger.y) * float(height_));
        long long fid = static_cast<long long>(e.tfinger.fingerId);
        InputEvent ev{InputEvent::TouchMove};
        ev.position = p;
        if (e.type == SDL_FINGERDOWN) {
            ev.type = InputEvent::TouchDown;
            ev.finger = touchIdFor(fid, true);
            Input::queue(ev);
            // Only one finger drives the pointer. When it lifts, fingers still down do not take
            // over; the next one put down does.
            if (!pointerFingerSet_) {
                pointerFingerSet_ = true;
                pointerFinger_ = fid;
                Input::pointerDown(p);
            }
        } else {
            ev.finger = touchIdFor(fid, false);
            // A move or lift of a finger whose press was not seen has no id and is dropped.
            if (ev.finger < 0) break;
            bool isPointer = pointerFingerSet_ && pointerFinger_ == fid;
            if (e.type == SDL_FINGERMOTION) {
                Input::queue(ev);
                if (isPointer) Input::pointerMove(p);
            } else {
                ev.type = InputEvent::TouchUp;
                Input::queue(ev);
                // Freed after the lift is queued with its id; from here the next finger down may
                // get the same number.
                fingers_[static_cast<size_t>(ev.finger)] = -1;
                if (isPointer) {
                    pointerFingerSet_ = false;
                    Input::pointerUp(p);
                }
            }
        }
        break;
    }
    case SDL_TEXTINPUT:
        for (auto& l : textListeners)
            l(e.text.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Dropping auto-repeat gives one keyDown per press, and keeps a held F11 from flipping
        // fullscreen back and forth.
        if (e.key.repeat) break;
        KeyCode k = keyFromSdl(e.key.keysym.sym);
        bool down = e.type == SDL_KEYDOWN;
        // F11 or Alt with either Enter key toggles fullscreen. The key still goes on to Input
        // below as an ordinary press.
        if (down && (e.key.keysym.sym == SDLK_F11 ||
                     ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                      (e.key.keysym.mod & KMOD_ALT))))
            setFullscreen(!fullscreen_);
        if (k == KeyCode::None) break;
        if (down)
            Input::keyDown(k);
        else
            Input::keyUp(k);
        break;
    }
    default:
        break;
    }
}

void SdlWindow::present() {
    if (!glContext_ || displayLost()) return;
    if (mode_ == WindowMode::Window) {
        // The back buffer is undefined after a swap, so a frame to be kept must be read before it.
        // If the read fails, haveRetained_ turns false and captureFrame reads the buffer instead.
        if (retainFrames_) {
            Texture t;
            haveRetained_ = readBackBuffer(t);
            retained_ = std::move(t.pixels);
            retainedW_ = t.width;
            retainedH_ = t.height;
        }
        SDL_GL_SwapWindow(window_);
        displayLost();
    } else {
        // Nothing is swapped offscreen, so nothing waits for a frame: software GL would queue
        // dozens of frames' draws (a few MB each) while a fast headless loop runs ahead. One
        // frame may still draw while the next is built.
        GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Sends the fence and the frame's draws to the driver now, so they progress while the next
        // frame is built.
        glFlush();
        // The wait is for the previous frame's fence, not the one just made; the first frame has
        // none. The timeout is in nanoseconds, so a stalled driver holds the loop for 5 seconds at
        // most, after which the old fence is deleted regardless.
        if (frameFence_) {
            glClientWaitSync(static_cast<GLsync>(frameFence_), GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
            glDeleteSync(static_cast<GLsync>(frameFence_));
        }
        frameFence_ = done;
    }
}

bool SdlWindow::readBackBuffer(Texture& out) {
    if (!glContext_) return false;
    // Reads the window's own framebuffer, whatever target was bound, and leaves it bound
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    out.width = width_;
    out.height = height_;
    out.pixels.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // The framebuffer's alpha is whatever blending left there; the picture is made opaque.
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    out.touch();
    return glGetError() == GL_NO_ERROR;
}

bool SdlWindow::captureFrame(Texture& out) {
    if (!glContext_) return false;
    // A desktop window prefers the copy taken before the last swap. Offscreen nothing is swapped,
    // so the back buffer still holds what was drawn and is read directly.
    if (mode_ == WindowMode::Window && haveRetained_) {
        out.width = retainedW_;
        out.height = retainedH_;
        out.pixels = retained_;
        out.touch();
        return true;
    }
    return readBackBuffer(out);
}

bool SdlWindow::saveScreenshot(const std::string& path) {
    Texture t;
    if (!captureFrame(t) || t.width <= 0 || t.height <= 0) return false;
    // PNG rows run top to bottom; ours bottom to top.
    size_t row = static_cast<size_t>(t.width) * 3;
    std::vector<unsigned char> rgb(row * static_cast<size_t>(t.height));
    // Row 0 is the bottom one and goes last: in a picture 480 high, 0 lands at 479 and 479 at 0.
    // Alpha is dropped on the way, four bytes a pixel becoming three.
    for (int y = 0; y < t.height; ++y) {
        const uint8_t* src = &t.pixels[static_cast<size_t>(y) * static_cast<size_t>(t.width) * 4];
        unsigned char* dst = &rgb[static_cast<size_t>(t.height - 1 - y) * row];
        for (int x = 0; x < t.width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // Encoded in memory and written whole, so a killed run never leaves half a picture.
    std::string png;
    // stb_image_write hands over encoded bytes through this callback; the context pointer is the
    // string being filled.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    std::string error;
    // The file is written only if encoding succeeded. An encoding failure leaves error empty, so
    // the message then carries no reason in brackets.
    if (!stbi_write_png_to_func(append, &png, t.width, t.height, 3, rgb.data(), static_cast<int>(row)) ||
        !AtomicFile::writeWhole(path, png, error)) {
        Log::error("screenshot could not be written: " + path + (error.empty() ? "" : " (" + error + ")"));
        return false;
    }
    return true;
}

} // namespace velmora
