#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>

namespace velmora {

class Canvas;

// Where a widget is: its rectangle in local reference pixels around its pivot, and the mapping
// from there to screen pixels (canvas scale, positions, the object's rotation about z, scales).
struct WidgetPlacement {
    Rect local;               // relative to the pivot point, before scale and rotation
    glm::mat3 toScreen{1.0f}; // local reference pixels -> screen pixels
    Canvas* canvas = nullptr; // the root canvas above, if any
    Vector2 toScreenPoint(Vector2 p) const { return Vector2(toScreen * glm::vec3(p, 1)); }
    // Bottom left, top left, top right, bottom right, in screen pixels.
    std::array<Vector2, 4> screenCorners() const;
    Rect screenBounds() const; // axis-aligned box around the corners
};

// Placement of a widget inside its parent's rectangle, in reference pixels of its Canvas.
// The object's own Transform adds to it: its local position (x, y) moves the widget by that many
// reference pixels, its local scale multiplies `localScale`, its rotation about z turns it round
// the pivot. So code may move or shrink a widget through either. An object under a canvas that
// has no RectTransform fills its parent's rectangle.
class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};

    // The widget's rectangle in screen pixels (origin bottom left); the bounding box when turned.
    Rect screenRect() const;
    // In the canvas's reference pixels, relative to the bottom left of the parent's rectangle,
    // before this widget's scale and rotation.
    Rect rect() const;
    Vector2 size() const; // width and height in reference pixels

    // Fills the parent's rectangle, inset by `inset` reference pixels on every side.
    void stretch(float inset = 0);
    // Anchors and pivot both at `point` of the parent (0-1 each way), at `position` from there.
    void place(Vector2 point, Vector2 position, Vector2 size);

    static WidgetPlacement placementOf(const GameObject& go);
    // A child's placement from its parent's, without walking up again.
    static WidgetPlacement childPlacement(const WidgetPlacement& parent, const GameObject& child);
};

} // namespace velmora
