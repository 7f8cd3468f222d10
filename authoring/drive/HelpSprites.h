#pragma once
// The help's sprites: the arrow that points at the widget a help message talks about, painted
// pointing up (the help turns it), its tip at the top edge's middle. Registered as the Texture
// resource "hudHelpArrow".
#include "engine/render/Texture.h"

namespace velmora::authoring {

class HelpSprites {
  public:
    static constexpr float arrowWidth = 32, arrowHeight = 40; // reference pixels

    static void registerAll();
    static TexturePtr arrow();
};

} // namespace velmora::authoring
