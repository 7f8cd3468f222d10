/*
 * Collects the active lights and computes how lamp light fades with distance and angle.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace velmora {

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    forEachInstance([&](Light& l) {
        if (l.isActiveAndEnabled()) out.push_back(&l);
    });
    return out;
}

// The shader computes the same (kSurfaceFragment).
float Light::falloff(float distance, float range) {
    if (range <= 0) return 0;
    const float x2 = (distance * distance) / (range * range);
    // Beyond the range 1 - x2 is negative; squared unclamped, it would light again.
    const float w = std::clamp(1.0f - x2, 0.0f, 1.0f);
    // At half the range: 0.5625 / 2, about 0.28.
    return w * w / (1.0f + 4.0f * x2);
}

float Light::coneFactor(float cosAngle, float cosOuter, float cosInner) {
    // Cosines shrink as angles widen; equal ones would divide by zero below, so the edge is hard.
    if (cosInner <= cosOuter) return cosAngle >= cosOuter ? 1.0f : 0.0f;
    const float t = std::clamp((cosAngle - cosOuter) / (cosInner - cosOuter), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

} // namespace velmora
