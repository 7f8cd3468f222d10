/*
 * Sets the camera's clearWithSkybox while enabled and clears it when disabled; without a Camera
 * nothing happens.
 */
#include "game/world/SkyboxClearFix.h"

#include "engine/render/Camera.h"

namespace velmora::game {

void SkyboxClearFix::OnEnable() {
    if (auto* cam = GetComponent<Camera>()) cam->clearWithSkybox = true;
}

void SkyboxClearFix::OnDisable() {
    if (auto* cam = GetComponent<Camera>()) cam->clearWithSkybox = false;
}

} // namespace velmora::game
