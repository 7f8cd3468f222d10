/*
 * Publishes both cut-out thresholds again on each update, so a changed field reaches the materials
 * without any other call.
 */
#include "game/world/TerrainTransparencySettings.h"

#include "engine/render/RenderSettings.h"

namespace velmora::game {

void TerrainTransparencySettings::Update() {
    apply();
}

void TerrainTransparencySettings::apply() const {
    RenderSettings::SetGlobalFloat(kHideAlpha, m_cutoutMode ? m_cutoutModeHideAlpha : kOffHideAlpha);
    RenderSettings::SetGlobalFloat(kHideAlpha2, m_cutoutMode ? m_cutoutModeHideAlpha : kOffHideAlpha2);
}

} // namespace velmora::game
