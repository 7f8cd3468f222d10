#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {

// One pointer (the mouse or a finger) as a widget sees it; positions in screen pixels.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position{0};
    Vector2 pressPosition{0};
    Vector2 delta{0}; // since the previous event of this press
};

// A component that takes pointer presses. A press goes to the topmost raycast-target graphic
// under the pointer, then to the nearest PointerTarget at or above that graphic's object; the
// target keeps the press until the pointer is released, wherever the pointer goes meanwhile.
class PointerTarget : public Component {
  public:
    // Takes presses at all (a target that does not still blocks what lies below it).
    virtual bool acceptsPointer() const { return isActiveAndEnabled(); }
    virtual void handlePointerDown(const PointerEvent&) {}
    virtual void handleDrag(const PointerEvent&) {}
    // `over`: the pointer was released over this same target.
    virtual void handlePointerUp(const PointerEvent&, bool over) { (void)over; }
    // The press is taken away (a scroll view took over the drag).
    virtual void cancelPress() {}
    // Follows drags itself (sliders, scroll bars, scroll views).
    virtual bool draggable() const { return false; }
};

} // namespace velmora
