/*
 * Switches the scene between its night and day look. markGlow stores a glow colour in a material's
 * floats, and apply later copies it to the emission or sets black, so the colour survives each
 * switch. Lights are picked by object name or tag.
 */
#include "game/world/NightLights.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include <unordered_set>

namespace velmora::game {

void NightLights::markGlow(Material& m, Color c) {
    m.SetFloat(kGlow, 1);
    m.SetFloat(kGlowR, c.r);
    m.SetFloat(kGlowG, c.g);
    m.SetFloat(kGlowB, c.b);
    m.emission = Color::black();
}

void NightLights::apply(bool night) {
    // Materials are shared: each is switched once, whether its renderer shows or not.
    std::unordered_set<Material*> seen;
    MeshRenderer::forEachInstance([&](MeshRenderer& r) {
        for (const MaterialPtr& m : r.materials) {
            // The insert comes last, so only marked materials enter the set, and a material met
            // again through another renderer is skipped.
            if (!m || m->GetFloat(kGlow) <= 0 || !seen.insert(m.get()).second) continue;
            m->emission =
                night ? Color(m->GetFloat(kGlowR), m->GetFloat(kGlowG), m->GetFloat(kGlowB)) : Color::black();
        }
    });
    Light::forEachInstance([&](Light& l) {
        GameObject* go = l.gameObject();
        if (!go) return;
        if (go->name == kLampName) l.setEnabled(night);
        if (go->CompareTag(kHeadlightTag)) l.intensity = night ? kHeadlightNight : kHeadlightDay;
    });
}

} // namespace velmora::game
