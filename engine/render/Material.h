#pragma once
// How a surface is drawn: colour, texture, lit or not, cut-out or transparent, and named values.
// Materials are shared; renderers with the same material and mesh are drawn instanced.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace velmora {

class Material {
  public:
    std::string name;
    Color color = Color::white();
    TexturePtr mainTexture; // none: white
    Vector2 textureScale{1, 1};
    Vector2 textureOffset{0, 0};
    bool lit = true; // false: colour * texture only, no light, still fogged
    bool fog = true;
    bool cutout = false; // alpha below `cutoff` is discarded
    float cutoff = 0.5f;
    // When set and a global shader value of this name exists (RenderSettings::globalFloats),
    // that value is the cut-off instead (terrain cut-out thresholds set scene-wide).
    std::string cutoffGlobal;
    bool transparent = false; // alpha-blended, drawn after opaque, back to front
    bool doubleSided = false;
    Color emission = Color::black(); // added after lighting (lamps, lit windows, signal lenses)
    // The emission times the texture's colour: only the bright parts of the texture glow.
    bool emissionByTexture = false;
    // Fog dims the emission by visibility ^ emissionFog: 1 like the surface, below 1 a light
    // that carries further through the fog than what it stands on.
    float emissionFog = 1;
    std::map<std::string, float> floats;

    void SetFloat(const std::string& key, float v) { floats[key] = v; }
    float GetFloat(const std::string& key, float fallback = 0) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    float effectiveCutoff() const;
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    static std::shared_ptr<Material> make(Color c, bool lit = true);
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace velmora
