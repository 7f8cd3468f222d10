#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {

// Placement of a widget inside its parent's rectangle, in reference pixels of its Canvas.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};

    // The widget's rectangle in screen pixels (origin bottom left).
    Rect screenRect() const;
    Rect rect() const; // in the canvas's reference pixels, relative to the parent
};

} // namespace velmora
