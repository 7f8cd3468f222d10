/*
 * Shared measuring and placing for layout groups. Sizes are read from the children's anchors and
 * sizeDelta, and placeChild writes both back in a form that measures the same next time, so
 * repeated layouts are stable.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace velmora {

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& ch : gameObject()->children())
        if (ch->activeSelf() && !ch->isPendingDestroy())
            if (auto* rt = ch->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

Vector2 LayoutGroup::childSize(const RectTransform& rt, Vector2 areaSize) {
    // Anchors 0 to 1 in an area 300 wide with a delta of -20 give 280; coinciding anchors give
    // sizeDelta itself.
    return (rt.anchorMax - rt.anchorMin) * areaSize + rt.sizeDelta;
}

void LayoutGroup::placeChild(RectTransform& rt, const Rect& area, float x, float y, Vector2 size) {
    // Pinned to the top-left corner, the child no longer stretches with the area.
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = size;
    // Anchored positions refer to the pivot with y up: y = 10, height 40 and pivot 0.5 give -30.
    rt.anchoredPosition = {x + rt.pivot.x * size.x, -(y + (1 - rt.pivot.y) * size.y)};
    (void)area;
}

Vector2 LayoutGroup::alignmentFactors() const {
    // The nine alignments run row by row: x left 0 .. right 1; y upper 0 .. lower 1.
    int i = static_cast<int>(childAlignment);
    // Value 7 gives column 1, row 2, so factors 0.5 and 1.
    int column = i % 3, row = i / 3;
    return {float(column) * 0.5f, float(row) * 0.5f};
}

Vector2 LayoutGroup::lineContentSize(Vector2 areaSize, int axis, float spacing, bool fillCross) const {
    const int cross = 1 - axis;
    const Vector2 pad{padding.left + padding.right, padding.top + padding.bottom};
    float along = 0, across = 0;
    auto kids = layoutChildren();
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = childSize(*kids[i], areaSize);
        across = std::max(across, fillCross ? areaSize[cross] - pad[cross] : s[cross]);
        // Gaps fall only between children: three of 50 with spacing 10 make 170, and none make 0.
        along += s[axis] + (i ? spacing : 0);
    }
    Vector2 out;
    out[axis] = along + pad[axis];
    out[cross] = across + pad[cross];
    return out;
}

void LayoutGroup::arrangeLine(const Rect& area, int axis, float spacing, bool fillCross) {
    const int cross = 1 - axis;
    const Vector2 areaSize{area.width, area.height};
    const Vector2 lead{padding.left, padding.top};
    const Vector2 pad{padding.left + padding.right, padding.top + padding.bottom};
    const Vector2 inner = areaSize - pad;
    const Vector2 content = lineContentSize(areaSize, axis, spacing, fillCross);
    const Vector2 align = alignmentFactors();
    // Spare length before the first child: inner 300 and content 170, centred, start 65 after the
    // padding. Overflowing content makes this negative.
    float along = lead[axis] + (inner[axis] - (content[axis] - pad[axis])) * align[axis];
    for (RectTransform* rt : layoutChildren()) {
        Vector2 s = childSize(*rt, areaSize);
        if (fillCross) s[cross] = inner[cross];
        Vector2 at;
        at[axis] = along;
        // A child filling the cross axis leaves no spare room, so alignment has no effect there.
        at[cross] = lead[cross] + (inner[cross] - s[cross]) * align[cross];
        placeChild(*rt, area, at.x, at.y, s);
        along += s[axis] + spacing;
    }
}

} // namespace velmora
