#pragma once
// On a camera: when it clears to the skybox, it clears with the sky itself, drawn over the whole
// view before anything else (Camera::clearWithSkybox), instead of leaving the sky to the pixels
// nothing covered. Taken off, the camera clears as before.
#include "engine/core/Component.h"

namespace velmora::game {

class SkyboxClearFix : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace velmora::game
