/*
 * Chooses the backend for a window and keeps the rule that one is open at a time. The base
 * constructor registers the object in gCurrent and the destructor clears it, so a backend is
 * current even while it is still opening.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/null/NullWindow.h"
#include "engine/platform/sdl/SdlWindow.h"

#include <algorithm>

namespace velmora {

namespace {
Window* gCurrent = nullptr;
}

Window* Window::current() {
    return gCurrent;
}

bool Window::mayOpen(std::string* error) {
    if (!gCurrent) return true;
    const std::string why = "a window is already open";
    Log::error("Window::create: " + why);
    if (error) *error = why;
    return false;
}

std::unique_ptr<Window> Window::create(const WindowConfig& config, std::string* error) {
    // Must come before anything is constructed, because the constructor overwrites gCurrent.
    if (!mayOpen(error)) return nullptr;
    if (config.mode == WindowMode::None) return std::make_unique<NullWindow>(config);
    return SdlWindow::create(config, error);
}

bool Window::raiseToMinimum(int& width, int& height, int minWidth, int minHeight) {
    const bool raised = width < minWidth || height < minHeight;
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
    return raised;
}

Window::Window(WindowMode mode) : mode_(mode) {
    gCurrent = this;
}

Window::~Window() {
    if (gCurrent == this) gCurrent = nullptr;
}

void Window::setSize(int width, int height) {
    // At least one pixel per axis, so code dividing by the size never meets zero.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Screen::width = width_;
    Screen::height = height_;
}

} // namespace velmora
