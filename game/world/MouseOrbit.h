#pragma once
// The orbit: the camera circles a target at a fixed distance, always looking at it; a drag of
// one finger (or the mouse) turns it around, the pitch within limits.
#include "engine/core/Math.h"

namespace velmora {
class Transform;
}

namespace velmora::game {

struct MouseOrbit {
    Transform* Target = nullptr;
    float Distance = 10;
    float xSpeed = 80, ySpeed = 40;
    float yMinLimit = 0, yMaxLimit = 80;   // pitch, degrees; positive looks down
    float xMinLimit = -30, xMaxLimit = 30; // yaw limits, used only in the cab view
    Vector2 touch{0};
    float x = 0, y = 0; // current yaw and pitch
    bool enabled = false;

    // Starts the orbit on `target` with the camera standing in the direction `from` of it (a
    // world offset; only its direction counts), the pitch kept within the limits.
    void start(Transform* target, float distance, Vector3 from);
    void drag(Vector2 delta, float step, bool limitYaw);
    Quaternion rotation() const { return math::euler({y, x, 0}); }
    // Where the camera stands for a target at `at`.
    Vector3 position(Vector3 at) const { return at + rotation() * Vector3(0, 0, -Distance); }
    // Places `camera` (after the target has moved this frame).
    void apply(Transform& camera) const;
};

} // namespace velmora::game
