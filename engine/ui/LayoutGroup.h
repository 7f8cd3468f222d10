#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

#include <vector>

namespace velmora {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Places the active children of its object (those with a RectTransform) in a list or a grid.
// The placement is worked out whenever a child's rectangle is asked for, so it is never stale:
// add, remove, show or hide children and the next look at the screen is laid out already.
// The children's anchors, positions and sizes are written, as a game engine's layout does.
class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // The group's own rectangle follows its content along the list's direction (a scrolled list).
    bool fitToContent = false;

    // Lays out the children inside `area` (the group's rectangle, in its local reference pixels).
    virtual void arrange(const Rect& area) = 0;
    // Width and height the children need, padding included, inside an area of `areaSize`.
    virtual Vector2 contentSize(Vector2 areaSize) const = 0;
    // The axis `fitToContent` resizes: 0 width, 1 height.
    virtual int fitAxis() const { return 1; }

  protected:
    std::vector<RectTransform*> layoutChildren() const;
    // A child's size before layout, against the group's area.
    static Vector2 childSize(const RectTransform& rt, Vector2 areaSize);
    // Puts a child at (x, y) from the area's top left (y down), `size` wide and high.
    static void placeChild(RectTransform& rt, const Rect& area, float x, float y, Vector2 size);
    // 0, 0.5 or 1: where along each axis `childAlignment` puts spare room's content.
    Vector2 alignmentFactors() const;
    // The list groups' shared work: one line of children along `axis` (0 across, 1 down),
    // `fillCross` giving each child the full inner size across the line.
    Vector2 lineContentSize(Vector2 areaSize, int axis, float spacing, bool fillCross) const;
    void arrangeLine(const Rect& area, int axis, float spacing, bool fillCross);
};

} // namespace velmora
