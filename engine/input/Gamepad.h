#pragma once
// Game controllers as keys. The platform reports each controller's buttons and left stick (SDL's
// game-controller mapping names them as on an Xbox pad, whatever the make); they reach the game
// as the keys of `Gamepad::keys`, so menus, the drive and headless scripts see one kind of input.
// Held keys are counted over every button and stick of every pad: Up held by the d-pad and the
// stick, or by two pads, is let go when the last of them lets go.
// The left stick presses the arrow of its main direction past kStickPress of its travel and
// lets go below kStickRelease; a held arrow repeats in the menus like a held keyboard key.
#include "engine/input/Input.h"

#include <array>
#include <functional>
#include <map>

namespace velmora {

// In the order of SDL's game-controller buttons.
enum class GamepadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

class Gamepad {
  public:
    static constexpr float kStickPress = 0.5f, kStickRelease = 0.35f;
    using KeyTable = std::array<KeyCode, static_cast<size_t>(GamepadButton::Count)>;
    // The key each button presses (None: nothing). The game may change rows.
    static KeyTable defaultKeys();
    static inline KeyTable keys = defaultKeys();
    static KeyCode keyFor(GamepadButton b);
    static void resetStatics() { keys = defaultKeys(); } // with the engine's, at Engine::shutdown
};

// Turns one program's controller events into key presses and releases.
class GamepadKeys {
  public:
    // Where the keys go: Input's queue unless told otherwise.
    std::function<void(KeyCode, bool down)> emit = [](KeyCode k, bool down) {
        if (down)
            Input::keyDown(k);
        else
            Input::keyUp(k);
    };

    void button(int pad, GamepadButton b, bool down);
    // The left stick, each axis -1..1, x right, y up.
    void stick(int pad, float x, float y);
    // A pad unplugged: whatever it held is let go.
    void removed(int pad);

  private:
    // What one source (a button, or the stick after them) of a pad holds, None nothing.
    static constexpr size_t kStick = static_cast<size_t>(GamepadButton::Count);
    using Sources = std::array<KeyCode, kStick + 1>;
    void hold(int pad, size_t source, KeyCode k);
    std::map<int, Sources> held_;
    std::array<int, static_cast<size_t>(KeyCode::Count)> count_{}; // sources holding each key
};

} // namespace velmora
