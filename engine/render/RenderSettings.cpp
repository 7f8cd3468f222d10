/*
 * Returns the static scene look to its starting values, which repeat the header's initialisers and
 * must change with them.
 */
#include "engine/render/RenderSettings.h"

namespace velmora {

void RenderSettings::resetStatics() {
    ambientLight = Color::bytes(90, 90, 100);
    fog = false;
    fogMode = FogMode::Exponential;
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogColor = Color::bytes(128, 128, 128);
    skybox.reset();
    skyKind = SkyKind::Day;
    globalFloats.clear();
}

} // namespace velmora
