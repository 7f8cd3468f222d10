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

    // Nine-slice: sprite pixels at the left, bottom, right and top edges that keep their size
    // while the middle stretches, so a rounded sprite fits any rectangle without bending its
    // corners. Drawn `sliceScale` reference pixels per sprite pixel (0.5 for a sprite painted at
    // twice the reference size); a rectangle smaller than its borders shrinks them in proportion.
    // Horizontal and vertical fills cut the sliced image; a radial fill ignores the slice.
    Vector4 slice{0, 0, 0, 0};
    float sliceScale = 1;
    bool isSliced() const { return sprite && (slice.x > 0 || slice.y > 0 || slice.z > 0 || slice.w > 0); }
};

} // namespace velmora
