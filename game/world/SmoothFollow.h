#pragma once
// The chase behaviours: follow stands `distance` behind a target along its heading and `height`
// above it, easing its heading and height so curves and slopes swing the camera gently; look-at
// turns a standing camera towards a moving target.
#include "engine/core/Math.h"

namespace velmora {
class Transform;
}

namespace velmora::game {

struct SmoothFollow {
    Transform* target = nullptr;
    float distance = 40, height = 15;
    float heightDamping = 2, rotationDamping = 3;
    float wantedRotationAngle = 0, wantedHeight = 0;
    float currentRotationAngle = 0, currentHeight = 0;
    Quaternion currentRotation{1, 0, 0, 0};
    float a = 0, b = 0; // added to the wanted height and yaw
    bool enabled = false;

    // Follows `t` from now on, starting at the wanted place (no swoop in from the last view).
    void start(Transform* t, float distance, float height);
    // One frame of `dt` seconds: eases, then places and aims `camera`.
    void apply(Transform& camera, float dt);
    // Where the camera stands for the current yaw and height behind a target at `at`.
    Vector3 position(Vector3 at) const;
};

struct SmoothLookAt {
    Transform* target = nullptr;
    float damping = 6;
    bool smooth = true;
    bool enabled = false;

    void apply(Transform& camera, float dt) const;
};

// Yaw of a rotation, degrees in (-180, 180]: the heading of its forward axis on the ground.
float yawOf(const Quaternion& q);
// Angle interpolation the short way round.
float lerpAngle(float from, float to, float t);

} // namespace velmora::game
