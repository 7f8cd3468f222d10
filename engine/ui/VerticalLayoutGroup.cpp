/*
 * Lays children out along one vertical line; measuring and arranging pass the same settings to
 * shared line helpers.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace velmora {

Vector2 VerticalLayoutGroup::contentSize(Vector2 areaSize) const {
    return lineContentSize(areaSize, 1, spacing, childControlWidth);
}

void VerticalLayoutGroup::arrange(const Rect& area) {
    arrangeLine(area, 1, spacing, childControlWidth);
}

} // namespace velmora
