#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {

// Screen overlay scaled from a reference resolution (matching width and height half and half).
class Canvas : public Component {
public:
    int sortingOrder = 0;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor() const; // screen pixels per reference pixel
};

} // namespace velmora
