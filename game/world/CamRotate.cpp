/*
 * Turns finger drags into a yaw and pitch held within limits. The yaw limits follow an anchor, so
 * moving them also pulls the current yaw back inside.
 */
#include "game/world/CamRotate.h"

#include <algorithm>

namespace velmora::game {

// With limits -15 to 15, 365 becomes 5, not 15.
float CamRotate::clampAngle(float angle, float lo, float hi) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, lo, hi);
}

void CamRotate::drag(Vector2 delta, float step) {
    touch = delta;
    x += delta.x * xSpeed * 0.5f * step;
    y -= delta.y * ySpeed * 0.5f * step;
    x = clampAngle(x, xMinLimit, xMaxLimit);
    y = clampAngle(y, yMinLimit, yMaxLimit);
}

void CamRotate::limitYawAround(float anchorYaw) {
    xMinLimit = anchorYaw - 15;
    xMaxLimit = anchorYaw + 15;
    x = clampAngle(x, xMinLimit, xMaxLimit);
}

} // namespace velmora::game
