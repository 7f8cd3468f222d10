#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {

// Something a canvas draws and the pointer can hit: the base of Image and Text.
class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true; // pointer presses over it reach the widget it belongs to

    // Colour a Selectable lays over `color` (pressed, disabled); drawn as color * tint.
    Color tint = Color::white();
    Color drawColor() const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
};

} // namespace velmora
