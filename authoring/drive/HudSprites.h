#pragma once
// The driving HUD's sprites, painted at start-up: rounded panels and buttons in white (the
// layouts tint them), the speed-limit sign, the signal lamp, the message plate, and the door and
// direction button faces that the cab controls swap by state. Each is registered as a Texture
// resource under the name the layouts use.
#include "engine/render/Texture.h"

namespace velmora::authoring {

class HudSprites {
  public:
    // Registers every sprite (again after the resources were reset); painted once per run.
    static void registerAll();
    // Starts painting them on worker threads, so that the painting goes on beside other work
    // (a drive's start calls it before the route is built); registerAll waits for it.
    static void prepare();

    // Door button faces: closed, moving, open.
    static TexturePtr door(int state);
    // Direction button faces: [0] the train runs backwards, [1] forwards.
    static TexturePtr direction(int forward);
};

} // namespace velmora::authoring
