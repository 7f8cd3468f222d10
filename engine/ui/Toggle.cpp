/*
 * Flips a switch when a press ends over it and mirrors the new state onto the check mark's
 * graphics before listeners hear of it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace velmora {

void Toggle::setIsOn(bool on) {
    if (on == on_) return;
    on_ = on;
    refreshCheckmark();
    invoke(onValueChanged, where("onValueChanged"), on_);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    on_ = on;
    refreshCheckmark();
}

void Toggle::refreshCheckmark() {
    if (graphic.empty()) return;
    if (GameObject* go = part(graphic))
        for (Graphic* g : go->GetComponents<Graphic>())
            g->setEnabled(on_);
}

void Toggle::handlePointerUp(const PointerEvent& e, bool over) {
    // Taken before the base handler runs, because that call may end the press.
    bool wasPressed = isPressed();
    Selectable::handlePointerUp(e, over);
    if (over && wasPressed && isInteractable()) setIsOn(!on_);
}

} // namespace velmora
