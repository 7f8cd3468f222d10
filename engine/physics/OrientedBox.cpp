/*
 * Builds a box from a transform and tests it against points, rays and other boxes. fromLocal()
 * folds the matrix's scale into the half sizes and leaves unit axes, and the tests depend on this:
 * a dot product with an axis is then a distance that can be compared with a half size directly.
 */
#include "engine/physics/OrientedBox.h"

#include <cmath>
#include <limits>

namespace velmora {

OrientedBox OrientedBox::fromLocal(const Matrix4& m, Vector3 localCenter, Vector3 localSize) {
    OrientedBox b;
    b.center = Vector3(m * Vector4(localCenter, 1));
    for (int k = 0; k < 3; ++k) {
        // A matrix column carries the scale, so its length after this is the world half size: size
        // 2 under scale 3 gives 3. A negative size covers the same box as a positive one.
        Vector3 col = Vector3(m[k]) * (std::abs(localSize[k]) * 0.5f);
        float len = glm::length(col);
        b.half[k] = len;
        if (len > 0) {
            b.axis[k] = col / len;
        } else {
            // A flat side: keep the axis direction of the transform if there is one.
            Vector3 dir = Vector3(m[k]);
            float dl = glm::length(dir);
            b.axis[k] = dl > 0 ? dir / dl : Vector3(k == 0, k == 1, k == 2);
        }
    }
    return b;
}

Bounds OrientedBox::bounds() const {
    Vector3 ext(0);
    for (int k = 0; k < 3; ++k)
        ext += glm::abs(axis[k]) * half[k];
    return {center - ext, center + ext};
}

bool OrientedBox::contains(Vector3 p) const {
    Vector3 d = p - center;
    constexpr float eps = 1e-5f;
    for (int k = 0; k < 3; ++k)
        if (std::abs(glm::dot(d, axis[k])) > half[k] + eps) return false;
    return true;
}

bool OrientedBox::overlaps(const OrientedBox& o) const {
    // Ericson, Real-Time Collision Detection 4.4.1: 15 candidate axes in this box's frame.
    constexpr float eps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(axis[i], o.axis[j]);
            AbsR[i][j] = std::abs(R[i][j]) + eps; // parallel edges make the cross axes degenerate
        }
    Vector3 tw = o.center - center;
    float t[3] = {glm::dot(tw, axis[0]), glm::dot(tw, axis[1]), glm::dot(tw, axis[2])};
    const Vector3& a = half;
    const Vector3& b = o.half;
    // First the three face axes of this box, then the three of the other, then the nine cross
    // products. A single axis with a gap proves the boxes apart; the strict comparison lets
    // touching boxes overlap.
    for (int i = 0; i < 3; ++i) {
        float rb = b[0] * AbsR[i][0] + b[1] * AbsR[i][1] + b[2] * AbsR[i][2];
        if (std::abs(t[i]) > a[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = a[0] * AbsR[0][j] + a[1] * AbsR[1][j] + a[2] * AbsR[2][j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a[i1] * AbsR[i2][j] + a[i2] * AbsR[i1][j];
            float rb = b[j1] * AbsR[i][j2] + b[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

float OrientedBox::raycast(const Ray& r, Vector3* normal) const {
    Vector3 d = r.origin - center;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 1;
    for (int k = 0; k < 3; ++k) {
        float o = glm::dot(d, axis[k]);
        float dir = glm::dot(r.direction, axis[k]);
        // Parallel to this pair of faces: the ray misses if it starts outside them, otherwise they
        // set no limit.
        if (std::abs(dir) < 1e-12f) {
            if (std::abs(o) > half[k]) return -1;
            continue;
        }
        // Distances to the two faces. For half 0.5, a start at -3 and direction +1 they are 2.5
        // and 3.5, so the ray enters at 2.5 and the normal points along -axis.
        float t1 = (-half[k] - o) / dir, t2 = (half[k] - o) / dir;
        float sign = -1; // entering through the -axis face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = k;
            enterSign = sign;
        }
        tmax = std::min(tmax, t2);
        // The ray is inside the box only where all three intervals overlap, so an empty
        // intersection is a miss.
        if (tmin > tmax) return -1;
    }
    if (enterAxis < 0 || tmin < 0) return -1; // starts inside (or behind)
    if (normal) *normal = axis[enterAxis] * enterSign;
    return tmin;
}

} // namespace velmora
