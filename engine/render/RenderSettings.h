#pragma once
// Scene-wide look: ambient light, fog and the sky. Written by the scene builder and the weather.
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <map>
#include <string>

namespace velmora {

enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class SkyKind { Day, Night };

struct RenderSettings {
    static inline Color ambientLight = Color::bytes(90, 90, 100);
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Exponential;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline Color fogColor = Color::bytes(128, 128, 128);
    // The skybox: a gradient sky; its colours are the material's colour (zenith) and emission
    // (horizon); `SkyKind::Night` adds stars; the material's float "sunDisc" at 0 hides the sun's
    // disc (clouds).
    static inline MaterialPtr skybox;
    static inline SkyKind skyKind = SkyKind::Day;
    // Shader values shared by every material ("_CutoutModeHideAlpha" ...).
    static inline std::map<std::string, float> globalFloats;
    static void SetGlobalFloat(const std::string& name, float v) { globalFloats[name] = v; }
    static float GetGlobalFloat(const std::string& name, float fallback = 0) {
        auto it = globalFloats.find(name);
        return it == globalFloats.end() ? fallback : it->second;
    }
    static void resetStatics();
};

} // namespace velmora
