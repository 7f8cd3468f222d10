#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace velmora {

std::vector<Light*> Light::allLights() {
    std::vector<Light*> out;
    SceneManager::forEachRoot([&](GameObject& root) {
        for (Light* l : root.GetComponentsInChildren<Light>())
            if (l->isActiveAndEnabled()) out.push_back(l);
    });
    return out;
}

} // namespace velmora
