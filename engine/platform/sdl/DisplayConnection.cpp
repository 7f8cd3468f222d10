#include "engine/platform/sdl/DisplayConnection.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

namespace velmora {

namespace {

std::atomic<bool> gLost{false};
std::atomic<bool> gAcknowledged{false};
Display* gWatched = nullptr;
bool gReturning = false;

// How long the frame may take to come back out of the call that noticed the loss.
constexpr int kWatchdogSteps = 100;
constexpr auto kWatchdogStep = std::chrono::milliseconds(10);

void watchdog() {
    for (int i = 0; i < kWatchdogSteps && !gAcknowledged.load(); ++i)
        std::this_thread::sleep_for(kWatchdogStep);
    if (gAcknowledged.load()) return;
    // Stuck inside the display library: nothing of the game's state can be touched from here.
    static const char kMessage[] = "ERROR: the display connection was lost while the window waited for it\n";
    ssize_t ignored = ::write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
    (void)ignored;
    _exit(1);
}

int onIOError(Display*) {
    if (!gLost.exchange(true)) {
        Log::error(std::string(DisplayConnection::kLost) + "; the game ends");
        Application::Fail(DisplayConnection::kLost);
    }
    return 0; // Xlib goes on to the exit handler
}

void onIOErrorExit(Display*, void*) {
    static std::atomic<bool> started{false};
    if (!started.exchange(true)) std::thread(watchdog).detach();
}

// SDL loads Xlib itself at run time; it is reached the same way, so the game links no X library
// and runs where there is none.
void* xlibFunction(const char* name) {
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) {
        Log::error(std::string("the display connection cannot be watched: ") + dlerror());
        return nullptr;
    }
    void* f = dlsym(xlib, name);
    dlclose(xlib); // SDL keeps it loaded
    return f;
}

} // namespace

void DisplayConnection::watch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    if (!display || display == gWatched) return;
    if (auto set = reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(xlibFunction("XSetIOErrorHandler")))
        set(&onIOError);
    gWatched = display;
    gReturning = false;
}

void DisplayConnection::returnToFrameOnLoss() {
    if (!gWatched || gReturning) return;
    // Xlib before 1.7 has no exit handler: it still exits, but the window, seeing the loss, no
    // longer waits for the server while the process ends.
    using SetExit = void (*)(Display*, XIOErrorExitHandler, void*);
    if (auto set = reinterpret_cast<SetExit>(xlibFunction("XSetIOErrorExitHandler"))) {
        set(gWatched, &onIOErrorExit, nullptr);
        gReturning = true;
    }
}

void DisplayConnection::forget() {
    gWatched = nullptr;
    gReturning = false;
}

bool DisplayConnection::lost() {
    return gLost.load();
}

void DisplayConnection::acknowledge() {
    gAcknowledged.store(true);
}

} // namespace velmora
