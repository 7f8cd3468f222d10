#pragma once
// The X server going away under a running window (the server killed, the session ended).
//
// Xlib's own answer is exit() from inside whichever call noticed it; that exit destroys the
// window, whose destruction waits for the dead server's reply for ever, spinning, and the drive's
// report is never written. Instead, once the window is open: Xlib's I/O error handler records the
// loss (Application::Fail, so the frame loop ends and the executable exits with a failing
// status), and its exit handler returns to the frame instead of exiting. From then on the window
// makes no call on the connection and is left to the process's end.
//
// While the window is being made, SDL cannot cope with a connection that fails under it; a loss
// then ends the process at once (Xlib's exit) with the same message: no drive has begun.
// Should SDL ever be inside one of its blocking waits for the server when the loss comes,
// control would not come back; a watchdog then ends the process after a second.
struct SDL_Window;

namespace velmora {

class DisplayConnection {
  public:
    static constexpr const char* kLost = "the display connection was lost";

    // Reports a loss of the X connection behind the window; nothing for other video drivers.
    static void watch(SDL_Window* window);
    // The window is open: a loss from now on returns to the frame, which ends the game.
    static void returnToFrameOnLoss();
    // The window is closed and SDL's connection is about to go.
    static void forget();
    // True once the connection is gone: no further call into SDL's video code may be made.
    static bool lost();
    // The window's code is running again after the call that noticed the loss.
    static void acknowledge();
};

} // namespace velmora
