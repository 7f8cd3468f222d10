/*
 * Forwards to the shared line layout with axis 0, so children advance in x and childControlHeight
 * fills y.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace velmora {

Vector2 HorizontalLayoutGroup::contentSize(Vector2 areaSize) const {
    return lineContentSize(areaSize, 0, spacing, childControlHeight);
}

void HorizontalLayoutGroup::arrange(const Rect& area) {
    arrangeLine(area, 0, spacing, childControlHeight);
}

} // namespace velmora
