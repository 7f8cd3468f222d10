/*
 * Keeps an orbit as yaw and pitch angles around a target. start derives the angles from an offset,
 * drag changes them, and apply turns them into a camera pose; without a target apply does nothing.
 */
#include "game/world/MouseOrbit.h"

#include "engine/core/Transform.h"
#include "game/world/CamRotate.h"

#include <algorithm>
#include <cmath>

namespace velmora::game {

void MouseOrbit::start(Transform* target, float distance, Vector3 from) {
    Target = target;
    Distance = distance;
    const float l = glm::length(from);
    // An offset of almost no length has no direction, so the camera then stands on the target's -Z
    // side.
    const Vector3 d = l > 1e-4f ? from / l : Vector3(0, 0, -1);
    // The camera looks along -d: yaw from its ground direction, pitch down by its drop.
    x = std::atan2(-d.x, -d.z) * math::kRad2Deg;
    y = CamRotate::clampAngle(std::asin(std::clamp(d.y, -1.0f, 1.0f)) * math::kRad2Deg, yMinLimit, yMaxLimit);
}

void MouseOrbit::drag(Vector2 delta, float step, bool limitYaw) {
    touch = delta;
    // With delta.x 10, xSpeed 80 and step 0.02 the yaw grows by 8 degrees.
    x += delta.x * xSpeed * 0.5f * step;
    y -= delta.y * ySpeed * 0.5f * step;
    if (limitYaw) x = CamRotate::clampAngle(x, xMinLimit, xMaxLimit);
    y = CamRotate::clampAngle(y, yMinLimit, yMaxLimit);
}

void MouseOrbit::apply(Transform& camera) const {
    if (!Target) return;
    camera.setRotation(rotation());
    camera.setPosition(position(Target->position()));
}

} // namespace velmora::game
