#pragma once
// Pointer, touches and keys as seen by the game during one frame. The platform (or a script in
// headless runs) queues events; the engine applies them at the start of each frame, so the
// "down" and "up" edges hold for exactly one frame. Screen positions are pixels with the origin
// at the bottom left, y up. The mouse is touch 0.
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Plus,
    Minus,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "Escape", "O", "Alpha1", "F11" ... and back; None for an unknown name.
KeyCode keyFromName(std::string_view name);
std::string keyName(KeyCode k);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};
    Vector2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, TouchDown, TouchMove, TouchUp, Scroll };
    Type type;
    Vector2 position{0};
    int button = 0; // pointer button, 0 = primary
    int finger = 0; // touch id
    KeyCode key = KeyCode::None;
    float scroll = 0;
};

class Input {
  public:
    // ---- read by the game
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static float mouseScrollDelta();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode k);
    static bool GetKey(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKeyDown();

    // ---- fed by the platform or a script
    static void queue(const InputEvent& e);
    static void pointerDown(Vector2 p, int button = 0) { queue({InputEvent::PointerDown, p, button}); }
    static void pointerMove(Vector2 p) { queue({InputEvent::PointerMove, p}); }
    static void pointerUp(Vector2 p, int button = 0) { queue({InputEvent::PointerUp, p, button}); }
    static void keyDown(KeyCode k) { queue({InputEvent::KeyDown, {}, 0, 0, k}); }
    static void keyUp(KeyCode k) { queue({InputEvent::KeyUp, {}, 0, 0, k}); }
    // A key pressed for one frame and released in the next.
    static void tapKey(KeyCode k) {
        keyDown(k);
        keyUp(k);
    }

    // Engine: applies the queued events for the new frame.
    static void beginFrame();
    static void resetStatics();
};

} // namespace velmora
