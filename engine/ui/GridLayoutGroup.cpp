/*
 * Lays out children in equal cells. The column count comes first, contentSize derives the block's
 * size from it, and arrange aligns that block and writes each child's cell.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace velmora {

int GridLayoutGroup::columnCount(float areaWidth) const {
    if (columns > 0) return columns;
    float inner = areaWidth - padding.left - padding.right;
    // n cells need only n - 1 gaps, so one gap is added to the width: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3.
    int fit = int(std::floor((inner + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
    // At least one column, since callers divide by the result.
    return std::max(1, fit);
}

Vector2 GridLayoutGroup::contentSize(Vector2 areaSize) const {
    int n = static_cast<int>(layoutChildren().size());
    int cols = columnCount(areaSize.x);
    // Rounds up: 7 children in 3 columns take 3 rows, and none take 0.
    int rows = (n + cols - 1) / cols;
    int usedCols = std::min(n, cols);
    float w = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
    float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {w + padding.left + padding.right, h + padding.top + padding.bottom};
}

void GridLayoutGroup::arrange(const Rect& area) {
    Vector2 areaSize{area.width, area.height};
    auto kids = layoutChildren();
    int cols = columnCount(area.width);
    Vector2 content = contentSize(areaSize);
    Vector2 align = alignmentFactors();
    float innerW = area.width - padding.left - padding.right;
    float innerH = area.height - padding.top - padding.bottom;
    // Spare width goes left of the block by the alignment factor. A short last row still starts at
    // x0.
    float x0 = padding.left + (innerW - (content.x - padding.left - padding.right)) * align.x;
    float y0 = padding.top + (innerH - (content.y - padding.top - padding.bottom)) * align.y;
    for (size_t i = 0; i < kids.size(); ++i) {
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        placeChild(*kids[i], area, x0 + c * (cellSize.x + spacing.x), y0 + r * (cellSize.y + spacing.y),
                   cellSize);
    }
}

} // namespace velmora
