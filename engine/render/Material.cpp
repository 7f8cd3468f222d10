#include "engine/render/Material.h"

namespace velmora {

std::shared_ptr<Material> Material::make(Color c, bool lit) {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->lit = lit;
    return m;
}

} // namespace velmora
