#pragma once
// The cab look-around: a drag of one finger (or the mouse) turns the camera within limits. The
// camera is a child of the cab anchor, so the angles are the anchor's own.
#include "engine/core/Math.h"

namespace velmora::game {

struct CamRotate {
    float xSpeed = 80, ySpeed = 40;
    float yMinLimit = -15, yMaxLimit = 5;  // pitch, degrees; positive looks down
    float xMinLimit = -15, xMaxLimit = 15; // yaw, degrees
    Vector2 touch{0};                      // the last drag read, pixels
    float x = 0, y = 0;                    // current yaw and pitch
    bool enabled = false;

    // Wraps a full turn away, then clamps.
    static float clampAngle(float angle, float lo, float hi);
    // Whether a drag at `at` belongs to the camera: the throttle and brake levers take the right
    // sixth of the screen.
    static bool dragsCamera(Vector2 at, float screenWidth) { return at.x < screenWidth / 1.2f; }

    // One frame of a drag of `delta` pixels (screen y up); `step` is the fixed time step.
    void drag(Vector2 delta, float step);
    // Yaw limits around the anchor's own yaw.
    void limitYawAround(float anchorYaw);
    Quaternion localRotation() const { return math::euler({y, x, 0}); }
};

} // namespace velmora::game
