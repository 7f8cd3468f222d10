#pragma once
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace velmora {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// A coloured rectangle or a sprite, optionally filled part-way.
class Image : public Graphic {
  public:
    TexturePtr sprite;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool preserveAspect = false; // the sprite keeps its proportions, centred in the rectangle
};

} // namespace velmora
