/*
 * Collects the lights that are active and enabled, in registry order, afresh on each call.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace velmora {

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    forEachInstance([&](Light& l) {
        if (l.isActiveAndEnabled()) out.push_back(&l);
    });
    return out;
}

} // namespace velmora
