#pragma once
#include "engine/render/Registered.h"
#include "engine/ui/PointerTarget.h"

#include <string>

namespace velmora {

class Scrollbar;

// A view onto content larger than itself, moved by dragging (also a drag that starts on a button
// inside it), by the mouse wheel, or by its scroll bars. Normalised positions are 0-1: 0 left or
// bottom, 1 right or top. Content never moves past its ends.
class ScrollRect : public PointerTarget, public Registered<ScrollRect> {
  public:
    std::string content;             // path from this object to the moved content
    std::string viewport;            // path to the visible area, "" this object
    std::string horizontalScrollbar; // paths from this object, "" none
    std::string verticalScrollbar;
    bool horizontal = false, vertical = true;
    float scrollSensitivity = 40; // reference pixels per wheel step

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float n);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float n);
    // Moves the content by `delta` reference pixels of the viewport, within its ends.
    void scrollBy(Vector2 delta);
    // Scrolls the least that brings `child` (an object inside the content) wholly into view.
    void scrollToShow(const GameObject& child);
    // Keeps the scroll bars and the content in step (the UI system does so each frame).
    void sync();

    bool draggable() const override { return true; }
    void handlePointerDown(const PointerEvent& e) override;
    void handleDrag(const PointerEvent& e) override;

  private:
    struct Extent {
        Vector2 contentMin{0}, contentMax{0}, viewMin{0}, viewMax{0};
        bool valid = false;
    };
    Extent extent() const;
    float normalized(int axis) const;
    void setNormalized(int axis, float n);
    Scrollbar* bar(int axis) const;
    float lastBar_[2] = {-1, -1}; // bar values as last written by the view
};

} // namespace velmora
