#pragma once
// Lamps and lit windows after dark. The scene marks what glows at night on the materials (lamp
// heads, lit windows, lenses) and on the lamps' light objects; `apply` switches them for the
// drive's time of day, once at the start, with the rest of the time's look.
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace velmora::game {

class NightLights {
  public:
    // A material with the float `kGlow` > 0 glows with the colour in `kGlowR/G/B` at night and
    // not at all by day.
    static constexpr const char* kGlow = "nightGlow";
    static constexpr const char* kGlowR = "nightGlowR";
    static constexpr const char* kGlowG = "nightGlowG";
    static constexpr const char* kGlowB = "nightGlowB";
    // Light objects of this name are lit at night only (platform lamps).
    static constexpr const char* kLampName = "NightLamp";
    // The head-light's object carries this tag: strong at night, a small share beside the sun by
    // day (it would otherwise wash the masts next to the train out).
    static constexpr const char* kHeadlightTag = "Headlight";
    static constexpr float kHeadlightNight = 1.6f;
    static constexpr float kHeadlightDay = 0.3f;

    // Marks `m` to glow with `c` at night; it starts unlit, as by day.
    static void markGlow(Material& m, Color c);
    // Switches every marked material, lamp and head-light of the scene for night or day.
    static void apply(bool night);
};

} // namespace velmora::game
