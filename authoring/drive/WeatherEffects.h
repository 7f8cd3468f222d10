#pragma once
// The weather's effects in the drive scene: "Rain" and "Storm" (hidden; the weather shows one),
// each with its loop on an audio source, "FX_Rain1" (the rain beyond the cab, out to some forty
// metres) and "FX_Rain2" (the rain right around the camera, which the cab view hides), and
// "RainOutside" (the rain seen beyond the cover from inside a tunnel or a covered station).
//
// Every field is one mesh of thin streaks drawn in one call: the streaks fall through a box
// around the main camera and wrap within it, so the rain is fixed in the world (the camera moves
// through it) and never runs out; none falls inside a covered place ("Bounds"). The streaks face
// the camera and are about a pixel and a half wide at any distance, fading in and out at the
// box's edges. Their grey follows the scene's light, so a lightning flash lights them too.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/OrientedBox.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace velmora {
class Camera;
class GameObject;
} // namespace velmora

namespace velmora::authoring {

struct RainLook {
    int count = 1000;
    Vector3 half{8, 5, 8};  // half size of the box the streaks wrap in
    float innerRadius = 0;  // no streaks nearer the camera than this, across (the cab)
    float lookAhead = 0;    // the box's centre this far in front of the camera
    float fallSpeed = 9;    // metres per second
    Vector3 wind{0};        // sideways drift, metres per second
    float exposure = 0.05f; // a streak is the way a drop falls in this long
    float pixelWidth = 1.4f;
    float minWidth = 0.003f; // metres, near the camera
    float alpha = 0.35f;
    Color grey = Color::bytes(205, 210, 220);
};

inline constexpr RainLook kRainNear{700, {7, 5, 7}, 0, 2, 9, {0, 0, 0}, 0.05f, 1.4f, 0.003f, 0.32f};
inline constexpr RainLook kRainFar{3200, {40, 22, 40}, 6, 22, 9, {0, 0, 0}, 0.06f, 1.4f, 0.003f, 0.35f};
inline constexpr RainLook kStormNear{1100, {7, 5, 7}, 0, 2, 12, {3.5f, 0, 1.2f}, 0.05f, 1.5f, 0.003f, 0.36f};
inline constexpr RainLook kStormFar{5200,  {40, 22, 40}, 6,      22,  12, {3.5f, 0, 1.2f},
                                    0.06f, 1.5f,         0.003f, 0.4f};
inline constexpr RainLook kRainBeyondCover{3200,  {40, 22, 40}, 0,      22,   10, {1.5f, 0, 0.5f},
                                           0.06f, 1.4f,         0.003f, 0.35f};

class RainStreaks : public Component {
  public:
    RainLook look;
    uint32_t seed = 1;
    // Builds the streaks even when nothing draws the frame (tests; headless runs skip the work).
    bool alwaysBuild = false;

    // Where drop `base` (a point of the box [0, size)) stands at `time`: inside the box around
    // `centre`, wrapped.
    static Vector3 wrapped(Vector3 base, Vector3 velocity, double time, Vector3 centre, Vector3 half);
    Vector3 velocity() const { return {look.wind.x, -look.fallSpeed, look.wind.z}; }
    const std::vector<Vector3>& drops() const { return drops_; }
    const MeshPtr& mesh() const { return mesh_; }
    // Streaks drawn last frame (the rest are folded away).
    int shown() const { return shown_; }

    void Awake() override;
    void LateUpdate() override;
    int executionOrder() const override;

  private:
    void build(const Camera& cam);
    void findCover();
    std::vector<Vector3> drops_;
    std::vector<float> lengths_; // each streak's share of the fall
    MeshPtr mesh_;
    MaterialPtr material_;
    std::vector<OrientedBox> cover_;
    std::vector<Bounds> coverBounds_;
    bool coverFound_ = false;
    int shown_ = 0;
};

// Builds "Rain" and "Storm", hidden until the weather shows one, and "RainOutside", which the
// zones find and hide at the start.
struct WeatherEffects {
    GameObject* rain = nullptr;
    GameObject* storm = nullptr;
    GameObject* outside = nullptr;
};
WeatherEffects buildWeatherEffects();

} // namespace velmora::authoring
