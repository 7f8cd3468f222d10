#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace velmora {

// Clickable; tints its object's Image while pressed or not interactable.
class Button : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color pressedColor = Color::bytes(200, 200, 200);
    Color disabledColor = Color::bytes(200, 200, 200, 128);
    std::vector<std::function<void()>> onClick;
    void click(); // runs the handlers (used by tests and the keyboard)
};

} // namespace velmora
