/*
 * Holds the press state, tint and handler calls that widgets share: a press or release updates
 * `pressed_` and the tint first, then runs the handlers, which therefore see the new state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace velmora {

GameObject* Selectable::part(const std::string& path) const {
    if (path.empty()) return gameObject();
    Transform* t = transform().Find(path);
    return t ? t->gameObject() : nullptr;
}

Graphic* Selectable::tinted() const {
    GameObject* go = part(targetGraphic);
    return go ? go->GetComponent<Graphic>() : nullptr;
}

void Selectable::refreshTint() {
    // Disabled outranks pressed, so a widget switched off while held shows as disabled.
    if (Graphic* g = tinted())
        g->tint = !isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::handlePointerDown(const PointerEvent&) {
    pressed_ = true;
    refreshTint();
    invoke(onPointerDown, where("onPointerDown"));
}

// The release handlers run whether or not the pointer is still over the widget.
void Selectable::handlePointerUp(const PointerEvent&, bool) {
    pressed_ = false;
    refreshTint();
    invoke(onPointerUp, where("onPointerUp"));
}

std::string Selectable::where(const char* event) const {
    return typeName() + "." + event + " (" + gameObject()->name + ")";
}

void Selectable::report(const std::string& what, const std::string& where) {
    Engine::reportException(what, where);
}

} // namespace velmora
