#pragma once
// A hidden SDL window with a GL 3.3 core context on the offscreen video driver, for drawing a
// frame and reading its pixels back. Tests skip when no GL context can be had.
// One per test program, kept open to the end: closing SDL unloads the GL driver, and the small
// leaks the driver keeps could then no longer be told apart from ours.
#include "engine/platform/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::uitest {

class GLTestContext {
  public:
    static GLTestContext& shared() {
        static GLTestContext* c = new GLTestContext(320, 240);
        c->makeCurrent();
        return *c;
    }
    void makeCurrent() {
        if (!context_) return;
        SDL_GL_MakeCurrent(window_, context_);
        Screen::width = w_;
        Screen::height = h_;
    }

    GLTestContext(int w, int h) : w_(w), h_(h) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("ui-test", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window_, context_);
        Screen::width = w;
        Screen::height = h;
    }
    ~GLTestContext() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

    void clear(float r, float g, float b) {
        glViewport(0, 0, w_, h_);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // RGBA rows from the bottom.
    std::vector<uint8_t> read() {
        glFinish();
        std::vector<uint8_t> px(static_cast<size_t>(w_) * h_ * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    int w_, h_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
};

} // namespace velmora::uitest
