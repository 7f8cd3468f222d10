#pragma once
#include "engine/ui/LayoutGroup.h"

namespace velmora {

// Children one under the other, top first, in sibling order.
class VerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false; // children get the full inner width

    void arrange(const Rect& area) override;
    Vector2 contentSize(Vector2 areaSize) const override;
};

} // namespace velmora
