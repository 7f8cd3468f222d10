#pragma once
// A directional light (the sun, shining along the object's forward axis) or a point light.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Registered.h"

#include <cstdint>
#include <vector>

namespace velmora {

enum class LightType { Directional, Point };

class Light : public Component, public Registered<Light> {
  public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10; // point lights
    uint32_t cullingMask = 0xFFFFFFFFu;

    static std::vector<Light*> allLights();
};

} // namespace velmora
