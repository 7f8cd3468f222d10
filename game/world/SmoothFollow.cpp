/*
 * Places a chase camera and turns a standing one. SmoothFollow::start sets the eased yaw and
 * height straight to their goals, and each apply then moves them part of the way to the target's
 * current values before placing and aiming the camera. SmoothLookAt only turns its camera and
 * leaves the position alone.
 */
#include "game/world/SmoothFollow.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace velmora::game {
namespace {
constexpr float kMinAim = 10;
} // namespace

float yawOf(const Quaternion& q) {
    const Vector3 f = q * Vector3(0, 0, 1);
    return std::atan2(f.x, f.z) * math::kRad2Deg;
}

float lerpAngle(float from, float to, float t) {
    // From 350 to 10 the difference is -340, which becomes 20, so half way gives 360. The result
    // is not wrapped back into one turn.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return from + d * std::clamp(t, 0.0f, 1.0f);
}

void SmoothFollow::start(Transform* t, float dist, float h) {
    target = t;
    distance = dist;
    height = h;
    enabled = t != nullptr;
    if (!t) return;
    currentRotationAngle = wantedRotationAngle = yawOf(t->rotation()) + b;
    currentHeight = wantedHeight = t->position().y + height + a;
}

Vector3 SmoothFollow::position(Vector3 at) const {
    const Vector3 back = currentRotation * Vector3(0, 0, 1) * distance;
    // The height comes from the eased currentHeight, not from the target's own.
    return {at.x - back.x, currentHeight, at.z - back.z};
}

void SmoothFollow::apply(Transform& camera, float dt) {
    if (!enabled || !target) return;
    wantedRotationAngle = yawOf(target->rotation());
    wantedHeight = target->position().y + height;
    currentRotationAngle = lerpAngle(currentRotationAngle, wantedRotationAngle + b, rotationDamping * dt);
    currentHeight = math::lerp(currentHeight, wantedHeight + a, std::clamp(heightDamping * dt, 0.0f, 1.0f));
    // position reads currentRotation, so it must be updated before the call below.
    currentRotation = math::euler({0, currentRotationAngle, 0});
    const Vector3 at = target->position();
    const Vector3 from = position(at);
    camera.setPosition(from);
    // Close behind its target (the close and rear chase) a few centimetres of eased height
    // would tip the view up or down by degrees: the aim keeps the slope of a target ten metres
    // away at least.
    Vector3 aim = at - from;
    const float ground = std::hypot(aim.x, aim.z);
    // At 4 metres behind and 2 above, the ground part is stretched to 10 while the drop stays 2,
    // so the view tips down about 11 degrees instead of 27.
    if (ground > 1e-4f && ground < kMinAim) {
        aim.x *= kMinAim / ground;
        aim.z *= kMinAim / ground;
    }
    camera.LookAt(from + aim);
}

void SmoothLookAt::apply(Transform& camera, float dt) const {
    if (!enabled || !target) return;
    const Vector3 to = target->position() - camera.position();
    // A target at the camera's own place gives no direction to normalize, so the camera keeps its
    // rotation.
    if (glm::length(to) < 1e-4f) return;
    const Quaternion wanted = math::lookRotation(glm::normalize(to));
    camera.setRotation(smooth ? glm::slerp(camera.rotation(), wanted, std::clamp(damping * dt, 0.0f, 1.0f))
                              : wanted);
}

} // namespace velmora::game
