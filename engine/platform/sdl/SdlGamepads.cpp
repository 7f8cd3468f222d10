/*
 * Opens and closes SDL controllers as they come and go, and turns their buttons and left stick
 * into calls on keys. Nothing is opened until start has succeeded; after that handle drives
 * everything from the event stream. The map of open pads is the shared state: it is keyed by
 * joystick instance id, and a button or axis event from a pad not in it is consumed without
 * effect.
 */
#include "engine/platform/sdl/SdlGamepads.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace velmora {

// Controllers are closed while their SDL subsystem is still up. SDL counts subsystem starts, so
// the quit is issued only if start made one that succeeded.
SdlGamepads::~SdlGamepads() {
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::info(std::string("game controllers unavailable: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    // Pads already plugged in arrive as "added" events too, with the first poll.
    return true;
}

GamepadButton SdlGamepads::buttonFromSdl(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return GamepadButton::DpadRight;
    default:
        return GamepadButton::Count; // paddles, touchpad, misc: nothing
    }
}

KeyCode SdlGamepads::keyForSdlButton(int b) {
    return Gamepad::keyFor(buttonFromSdl(b));
}

// SDL axes run from -32768 to 32767, so the lowest reading divides to slightly below -1 and the
// clamp brings it back: -32768 gives -1, 0 gives 0, 32767 gives 1.
float SdlGamepads::axisValue(int v) {
    return std::clamp(float(v) / 32767.0f, -1.0f, 1.0f);
}

void SdlGamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A negative id means SDL no longer knows the device. A pad already in the map is skipped
    // because SDL counts opens, and close would undo only one of them.
    if (id < 0 || pads_.count(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::info(std::string("a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // Device indices shift as pads come and go, so the map key is read from the opened controller
    // itself; it has to match the id that later events carry.
    id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    pads_[id].controller = c;
    const char* name = SDL_GameControllerName(c);
    Log::info(std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void SdlGamepads::close(int id) {
    // An id that was never opened, or is already closed, ends here, so keys hears only of pads
    // that were in the map.
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    keys.removed(id);
    if (it->second.controller)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    pads_.erase(it);
    Log::info("game controller disconnected");
}

bool SdlGamepads::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (started_) open(e.cdevice.which); // a device index
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(e.cdevice.which); // an instance id
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (pads_.count(e.cbutton.which))
            keys.button(e.cbutton.which, buttonFromSdl(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    // Each event carries one axis, so the pad keeps the other's last value: x at 0.5 followed by a
    // y reading of -32768 calls stick with (0.5, 1). The right stick and the triggers leave before
    // that call.
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return true;
        Pad& p = it->second;
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            p.x = axisValue(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            p.y = -axisValue(e.caxis.value); // SDL's y points down
        else
            return true;
        keys.stick(e.caxis.which, p.x, p.y);
        return true;
    }
    default:
        return false;
    }
}

} // namespace velmora
