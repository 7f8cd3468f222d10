#pragma once
// The line's centre curve: straights and circular curves laid end to end from the route's start,
// sampled every two metres with the rail height of the gradient profile. Position along it is
// "u" (metres); "d" is the sideways offset towards the line's +x side (right of direction 0).
// Beyond both ends the line runs straight on, so scenery can extend past the buffers.
#include "authoring/routes/RouteData.h"

#include <vector>

namespace velmora::authoring {

class Alignment {
  public:
    static constexpr float kStep = 2.0f;
    static constexpr float kApron = 2000.0f; // straight extension before the start and past the end

    explicit Alignment(const RouteData& data);

    float beginU() const { return -kApron; }
    float endU() const { return endU_; }
    // Point on the centre line at rail height.
    Vector3 point(float u) const;
    Vector3 tangent(float u) const; // horizontal unit
    Vector3 right(float u) const;   // horizontal unit, the line's +x side
    Vector3 offsetPoint(float u, float d) const { return point(u) + right(u) * d; }
    float heading(float u) const; // degrees
    // 1 / radius, positive when the line turns towards +x.
    float curvature(float u) const;
    // A heavily smoothed version of the line (for far scenery that must not fold on curves).
    Vector3 smoothPoint(float u) const;
    Vector3 smoothRight(float u) const;
    // Nearest (u, d) of a world point, searching near `guessU` (within `window` metres).
    Vector2 project(Vector3 world, float guessU, float window = 200) const;

  private:
    Vector3 sample(const std::vector<Vector3>& pts, float u) const;
    std::vector<Vector3> pts_;    // XZ and rail height
    std::vector<float> heading_;  // radians
    std::vector<Vector3> smooth_; // smoothed XZ
    float endU_ = 0;
    const RouteData& data_;
};

} // namespace velmora::authoring
