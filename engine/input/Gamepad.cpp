#include "engine/input/Gamepad.h"

#include <cmath>

namespace velmora {

Gamepad::KeyTable Gamepad::defaultKeys() {
    KeyTable t;
    t.fill(KeyCode::None);
    auto set = [&](GamepadButton b, KeyCode k) { t[static_cast<size_t>(b)] = k; };
    set(GamepadButton::DpadUp, KeyCode::Up);
    set(GamepadButton::DpadDown, KeyCode::Down);
    set(GamepadButton::DpadLeft, KeyCode::Left);
    set(GamepadButton::DpadRight, KeyCode::Right);
    set(GamepadButton::A, KeyCode::Return);     // press the focused button
    set(GamepadButton::B, KeyCode::Escape);     // back, as Escape is on the keyboard
    set(GamepadButton::Start, KeyCode::Escape); // pause in a drive, back in the menus
    set(GamepadButton::Back, KeyCode::Tab);     // next widget
    set(GamepadButton::LeftShoulder, KeyCode::PageUp);
    set(GamepadButton::RightShoulder, KeyCode::PageDown);
    return t;
}

KeyCode Gamepad::keyFor(GamepadButton b) {
    size_t i = static_cast<size_t>(b);
    return i < keys.size() ? keys[i] : KeyCode::None;
}

void GamepadKeys::hold(int pad, size_t source, KeyCode k) {
    auto [it, added] = held_.try_emplace(pad);
    if (added) it->second.fill(KeyCode::None);
    KeyCode& was = it->second[source];
    if (was == k) return;
    if (was != KeyCode::None && --count_[static_cast<size_t>(was)] == 0) emit(was, false);
    was = k;
    if (k != KeyCode::None && ++count_[static_cast<size_t>(k)] == 1) emit(k, true);
}

void GamepadKeys::button(int pad, GamepadButton b, bool down) {
    size_t source = static_cast<size_t>(b);
    if (source >= kStick) return;
    hold(pad, source, down ? Gamepad::keyFor(b) : KeyCode::None);
}

void GamepadKeys::stick(int pad, float x, float y) {
    auto it = held_.find(pad);
    KeyCode current = it == held_.end() ? KeyCode::None : it->second[kStick];
    float ax = std::abs(x), ay = std::abs(y);
    KeyCode want = KeyCode::None;
    if (std::max(ax, ay) >= Gamepad::kStickPress) {
        want = ax > ay ? (x > 0 ? KeyCode::Right : KeyCode::Left) : (y > 0 ? KeyCode::Up : KeyCode::Down);
    } else if (current != KeyCode::None) {
        // Between the two marks the held arrow stays held, so a stick resting near the press
        // mark does not flicker; it goes below the release mark, or to another direction.
        bool horizontal = current == KeyCode::Left || current == KeyCode::Right;
        float along = horizontal ? x : y;
        bool positive = current == KeyCode::Right || current == KeyCode::Up;
        if ((positive ? along : -along) >= Gamepad::kStickRelease) want = current;
    }
    hold(pad, kStick, want);
}

void GamepadKeys::removed(int pad) {
    auto it = held_.find(pad);
    if (it == held_.end()) return;
    for (size_t s = 0; s <= kStick; ++s)
        hold(pad, s, KeyCode::None);
    held_.erase(pad);
}

} // namespace velmora
