#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace velmora {

Vector2 HorizontalLayoutGroup::contentSize(Vector2 areaSize) const {
    float innerH = areaSize.y - padding.top - padding.bottom;
    float width = 0, height = 0;
    auto kids = layoutChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = childSize(*kids[i], areaSize);
        height = std::max(height, childControlHeight ? innerH : s.y);
        width += s.x + (i ? spacing : 0);
    }
    return {width + padding.left + padding.right, height + padding.top + padding.bottom};
}

void HorizontalLayoutGroup::arrange(const Rect& area) {
    Vector2 areaSize{area.width, area.height};
    float innerW = area.width - padding.left - padding.right;
    float innerH = area.height - padding.top - padding.bottom;
    Vector2 content = contentSize(areaSize);
    Vector2 align = alignmentFactors();
    float x = padding.left + (innerW - (content.x - padding.left - padding.right)) * align.x;
    for (RectTransform* rt : layoutChildren()) {
        Vector2 s = childSize(*rt, areaSize);
        if (childControlHeight) s.y = innerH;
        float y = padding.top + (innerH - s.y) * align.y;
        placeChild(*rt, area, x, y, s);
        x += s.x + spacing;
    }
}

} // namespace velmora
