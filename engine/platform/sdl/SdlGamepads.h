#pragma once
// Game controllers through SDL's game-controller mapping (its built-in database, plus any
// SDL_GAMECONTROLLERCONFIG the player sets): every pad plugged in is opened, at start and while
// the game runs, and closed when unplugged. Buttons and the left stick become key presses through
// GamepadKeys (engine/input/Gamepad.h). Only a desktop window opens pads; the offscreen surface
// of tests and screenshots leaves them alone.
#include "engine/input/Gamepad.h"

#include <map>

union SDL_Event;

namespace velmora {

class SdlGamepads {
  public:
    ~SdlGamepads();
    // Starts SDL's game-controller part; false (logged) when it cannot, and the game goes on.
    bool start();
    // Takes the controller events; false for any other event.
    bool handle(const SDL_Event& e);

    // SDL_GameControllerButton -> our button; Count for none.
    static GamepadButton buttonFromSdl(int sdlButton);
    // The key an SDL controller button presses (None: nothing).
    static KeyCode keyForSdlButton(int sdlButton);
    // An SDL axis reading as -1..1.
    static float axisValue(int sdlValue);

    GamepadKeys keys;

  private:
    struct Pad {
        void* controller = nullptr; // SDL_GameController
        float x = 0, y = 0;         // left stick, y up
    };
    void open(int deviceIndex);
    void close(int instance);
    std::map<int, Pad> pads_; // by SDL joystick instance id
    bool started_ = false;
};

} // namespace velmora
