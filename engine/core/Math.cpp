/*
 * Rotation and scalar helpers on top of glm. euler multiplies three axis turns, and eulerAngles
 * reads the angles back from the matrix of that same product, so the order in one must match the
 * other.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace velmora::math {

Quaternion angleAxis(float degrees, Vector3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion euler(Vector3 d) {
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative such as -0.00001 has just become about 360; this brings it to 0.
    if (a >= 359.9999f) a = 0;
    return a;
}

Vector3 eulerAngles(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // R = Ry * Rx * Rz; element (1,2) of R (row 1, column 2) is -sin(pitch).
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sp = -m[2][1];
    // Rounding can push the value just past 1, where asin gives NaN.
    sp = std::clamp(sp, -1.0f, 1.0f);
    // asin covers only -90 to 90, so a pitch of 100 comes back as pitch 80 with yaw and roll 180.
    float pitch = std::asin(sp);
    float yaw, roll;
    if (std::abs(sp) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrap360(pitch * kRad2Deg), wrap360(yaw * kRad2Deg), wrap360(roll * kRad2Deg)};
}

Quaternion lookRotation(Vector3 forward, Vector3 up) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // With forward parallel to up the cross product vanishes, so Z stands in for up, and X serves
    // as the right axis if that fails too.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
float repeat(float t, float length) {
    // floor keeps negatives in range: repeat(-1, 3) is -1 + 3 = 2.
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    // For pingPong(5, 3), t stays 5 and the result is 3 - 2 = 1.
    return length - std::abs(t - length);
}

} // namespace velmora::math
