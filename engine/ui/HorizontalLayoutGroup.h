#pragma once
#include "engine/ui/LayoutGroup.h"

namespace velmora {

// Children side by side, left first, in sibling order.
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlHeight = false; // children get the full inner height

    void arrange(const Rect& area) override;
    Vector2 contentSize(Vector2 areaSize) const override;
    int fitAxis() const override { return 0; }
};

} // namespace velmora
