#pragma once
// Whether a terrain's transparent places are drawn cut out, and the alpha below which they are
// hidden. The terrain's transparency settings publish the threshold as the shader value
// "_CutoutModeHideAlpha", a value above 1 when cut-out mode is off; that value is read here.
#include "engine/render/RenderSettings.h"

namespace velmora {
class GameObject;
}

namespace velmora::game {

inline bool terrainCutout(const GameObject& /*terrain*/, float& hideAlpha) {
    auto it = RenderSettings::globalFloats.find("_CutoutModeHideAlpha");
    if (it == RenderSettings::globalFloats.end() || it->second > 1) return false;
    hideAlpha = it->second;
    return true;
}

} // namespace velmora::game
