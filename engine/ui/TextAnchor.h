/*
 * Ordered row by row, three each: TextLayout::layout() computes row and column from the value.
 */
#pragma once

namespace velmora {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

} // namespace velmora
