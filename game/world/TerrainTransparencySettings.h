#pragma once
// On the route's terrain: sets the scene-wide alpha thresholds of the terrain's cut-out
// materials every frame ("_CutoutModeHideAlpha" and "_CutoutModeHideAlpha2", read through
// Material::cutoffGlobal): `m_cutoutModeHideAlpha` in cut-out mode, else 9 and -1 (nothing
// kept, nothing cut). The base-map distance is an editing aid only: the engine always plays, so
// `m_disableBasemap` never acts here.
#include "engine/core/Component.h"

namespace velmora::game {

class TerrainTransparencySettings : public Component {
  public:
    bool m_disableBasemap = true;
    bool m_cutoutMode = true;
    float m_cutoutModeHideAlpha = 0.5f;

    static constexpr const char* kHideAlpha = "_CutoutModeHideAlpha";
    static constexpr const char* kHideAlpha2 = "_CutoutModeHideAlpha2";
    // Off: a threshold no alpha reaches, and one every alpha passes.
    static constexpr float kOffHideAlpha = 9, kOffHideAlpha2 = -1;

    void Update() override;
    // The global values for the current fields.
    void apply() const;
};

} // namespace velmora::game
