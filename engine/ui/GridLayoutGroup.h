#pragma once
#include "engine/ui/LayoutGroup.h"

namespace velmora {

// Children in cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
  public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int columns = 0; // 0: as many as fit the width

    void arrange(const Rect& area) override;
    Vector2 contentSize(Vector2 areaSize) const override;
    int columnCount(float areaWidth) const;
};

} // namespace velmora
