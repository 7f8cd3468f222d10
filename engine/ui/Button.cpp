/*
 * Turns a press and release on one button into a run of its handlers.
 */
#include "engine/ui/Button.h"

namespace velmora {

void Button::click() {
    invoke(onClick, where("onClick"));
}

void Button::handlePointerUp(const PointerEvent& e, bool over) {
    // Read before the base class handles the release, which may clear the pressed state.
    bool wasPressed = isPressed();
    Selectable::handlePointerUp(e, over);
    if (over && wasPressed && isInteractable()) click();
}

} // namespace velmora
