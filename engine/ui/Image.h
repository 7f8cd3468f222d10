#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace velmora {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// A coloured rectangle or a sprite, optionally filled part-way.
class Image : public Component {
public:
    Color color = Color::white();
    TexturePtr sprite;
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool raycastTarget = true;
};

} // namespace velmora
