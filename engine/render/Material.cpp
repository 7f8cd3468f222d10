/*
 * Builds shared materials and picks the alpha cut-off, where the material's own value is the
 * fallback for a named global one.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderSettings.h"

namespace velmora {

std::shared_ptr<Material> Material::make(Color c, bool lit) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = lit;
    return m;
}

float Material::effectiveCutoff() const {
    if (cutoffGlobal.empty()) return cutoff;
    return RenderSettings::GetGlobalFloat(cutoffGlobal, cutoff);
}

} // namespace velmora
