#pragma once
// The HUD signal lamp in three shapes, one per aspect, so the aspect reads without its colour:
// green a disc, yellow a triangle standing on its base, red a square. Painted white (the lamp
// is tinted by the aspect's colour) and registered as "hudLampGreen", "hudLampYellow" and
// "hudLampRed".
#include "engine/render/Texture.h"

namespace velmora::authoring {

class SignalLampSprites {
  public:
    // Registers the three lamps (again after the resources were reset); painted once per run.
    static void registerAll();
    // The lamp of an aspect: 0 green, 1 yellow, 2 red.
    static TexturePtr lamp(int aspect);
};

} // namespace velmora::authoring
