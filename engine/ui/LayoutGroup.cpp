#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace velmora {

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& ch : gameObject()->children())
        if (ch->activeSelf() && !ch->isPendingDestroy())
            if (auto* rt = ch->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

Vector2 LayoutGroup::childSize(const RectTransform& rt, Vector2 areaSize) {
    return (rt.anchorMax - rt.anchorMin) * areaSize + rt.sizeDelta;
}

void LayoutGroup::placeChild(RectTransform& rt, const Rect& area, float x, float y, Vector2 size) {
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = size;
    rt.anchoredPosition = {x + rt.pivot.x * size.x, -(y + (1 - rt.pivot.y) * size.y)};
    (void)area;
}

Vector2 LayoutGroup::alignmentFactors() const {
    int i = static_cast<int>(childAlignment);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f}; // x: left 0 .. right 1; y: upper 0 .. lower 1
}

} // namespace velmora
