#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"

#include <functional>
#include <vector>

namespace velmora {

// Clickable; tints its object's Image while pressed or not interactable. A click is a press
// and a release over the same button.
class Button : public Selectable {
  public:
    std::vector<std::function<void()>> onClick;
    void click(); // runs the handlers (used by tests and the keyboard)

    void handlePointerUp(const PointerEvent& e, bool over) override;
};

} // namespace velmora
