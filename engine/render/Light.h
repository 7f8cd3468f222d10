#pragma once
// A directional light (the sun, shining along the object's forward axis), a point light, or a
// spot light (a point light shining in a cone along the object's forward axis: a lamp's beam).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Registered.h"

#include <cstdint>
#include <vector>

namespace velmora {

enum class LightType { Directional, Point, Spot };

class Light : public Component, public Registered<Light> {
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;       // point and spot lights: nothing is lit beyond it
    float spotAngle = 40;   // spot lights: the cone's full angle, degrees
    float spotInner = 0.6f; // spot lights: the share of the cone lit fully, softening to its edge
    uint32_t cullingMask = 0xFFFFFFFFu;

    static std::vector<Light*> allLights();

    // How much of a point or spot light's strength reaches `distance`: 1 at the lamp, falling
    // like (1 - x^2)^2 / (1 + 4 x^2) with x = distance / range, so that it is smooth and reaches 0
    // at the range (no edge where the light ends) and most of the light stays near the lamp.
    static float falloff(float distance, float range);
    // Of a spot light, at an angle whose cosine is `cosAngle` off its axis: 1 inside the inner
    // cone, 0 outside the cone, smooth in between.
    static float coneFactor(float cosAngle, float cosOuter, float cosInner);
};

} // namespace velmora
