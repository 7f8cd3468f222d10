#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace velmora {

Vector2 VerticalLayoutGroup::contentSize(Vector2 areaSize) const {
    Vector2 inner{areaSize.x - padding.left - padding.right, 0};
    float width = 0, height = 0;
    auto kids = layoutChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = childSize(*kids[i], areaSize);
        width = std::max(width, childControlWidth ? inner.x : s.x);
        height += s.y + (i ? spacing : 0);
    }
    return {width + padding.left + padding.right, height + padding.top + padding.bottom};
}

void VerticalLayoutGroup::arrange(const Rect& area) {
    Vector2 areaSize{area.width, area.height};
    float innerW = area.width - padding.left - padding.right;
    float innerH = area.height - padding.top - padding.bottom;
    Vector2 content = contentSize(areaSize);
    Vector2 align = alignmentFactors();
    float y = padding.top + (innerH - (content.y - padding.top - padding.bottom)) * align.y;
    for (RectTransform* rt : layoutChildren()) {
        Vector2 s = childSize(*rt, areaSize);
        if (childControlWidth) s.x = innerW;
        float x = padding.left + (innerW - s.x) * align.x;
        placeChild(*rt, area, x, y, s);
        y += s.y + spacing;
    }
}

} // namespace velmora
