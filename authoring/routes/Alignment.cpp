/*
 * Turns a route's chain of straights and arcs into tables of position and heading at a fixed step,
 * then answers queries along the line by interpolating in them. The constructor does all the
 * walking, and the queries only read, turning u into a table index as (u - beginU()) / kStep. The
 * route data is kept by reference for rail heights, so it must outlive the object.
 */
#include "authoring/routes/Alignment.h"

#include <algorithm>
#include <cmath>

namespace velmora::authoring {

Alignment::Alignment(const RouteData& data) : data_(data) {
    float total = 0;
    for (const AlignmentSegment& s : data.segments)
        total += s.length;
    endU_ = total + kApron;
    // With 1000 m of segments the table spans u = -2000 to 3000, which gives 2501 points.
    size_t n = size_t((endU_ - beginU()) / kStep) + 1;
    pts_.resize(n);
    heading_.resize(n);
    // Walk from the start backwards over the apron, then forwards through the segments.
    float h0 = data.heading * math::kDeg2Rad;
    Vector3 dir0{std::sin(h0), 0, std::cos(h0)};
    size_t startIndex = size_t(kApron / kStep);
    for (size_t i = 0; i <= startIndex; ++i) {
        float back = float(startIndex - i) * kStep;
        pts_[i] = data.start - dir0 * back;
        heading_[i] = h0;
    }
    float h = h0;
    Vector3 p = data.start;
    size_t seg = 0;
    float intoSeg = 0;
    for (size_t i = startIndex + 1; i < n; ++i) {
        float left = kStep;
        // A step that crosses a joint is split there, so each part gets its own segment's
        // curvature; past the last segment the curvature stays 0 and the line runs straight.
        while (left > 1e-6f) {
            float curvature = 0;
            float avail = left;
            if (seg < data.segments.size()) {
                const AlignmentSegment& s = data.segments[seg];
                avail = std::min(left, s.length - intoSeg);
                if (s.radius > 0) curvature = (s.angle > 0 ? 1.0f : -1.0f) / s.radius;
            }
            // Exact arc step: chord along the mean heading.
            float dh = curvature * avail;
            float hm = h + dh * 0.5f;
            // The chord of an arc is 2R sin(dh / 2); a straight has no R to divide by, so its
            // plain length is used.
            float chord =
                std::abs(dh) > 1e-9f ? 2.0f * std::sin(std::abs(dh) * 0.5f) / std::abs(curvature) : avail;
            p += Vector3(std::sin(hm), 0, std::cos(hm)) * chord;
            h += dh;
            left -= avail;
            if (seg < data.segments.size()) {
                intoSeg += avail;
                if (intoSeg >= data.segments[seg].length - 1e-5f) {
                    ++seg;
                    intoSeg = 0;
                }
            }
        }
        pts_[i] = p;
        heading_[i] = h;
    }
    for (size_t i = 0; i < n; ++i)
        pts_[i].y = data.start.y + data.railHeight(beginU() + float(i) * kStep);

    // Moving average over +-600 m for the far scenery frame.
    const int half = int(600 / kStep);
    smooth_.resize(n);
    // Running sums make each average one subtraction. Heights are averaged too, so they must be
    // filled in first; near the ends the window shrinks to the points that exist.
    std::vector<Vector3> prefix(n + 1, Vector3(0));
    for (size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + pts_[i];
    for (size_t i = 0; i < n; ++i) {
        int a = std::max(0, int(i) - half), b = std::min(int(n) - 1, int(i) + half);
        smooth_[i] = (prefix[size_t(b) + 1] - prefix[size_t(a)]) / float(b - a + 1);
    }
}

Vector3 Alignment::sample(const std::vector<Vector3>& pts, float u) const {
    float f = (u - beginU()) / kStep;
    // Outside the table the first or last pair of points is extended in a straight line.
    if (f <= 0) return pts.front() + (pts[1] - pts[0]) * f;
    size_t n = pts.size();
    if (f >= float(n - 1)) return pts.back() + (pts[n - 1] - pts[n - 2]) * (f - float(n - 1));
    size_t i = size_t(f);
    float t = f - float(i);
    return pts[i] + (pts[i + 1] - pts[i]) * t;
}

Vector3 Alignment::point(float u) const {
    Vector3 p = sample(pts_, u);
    // The height comes from the profile itself, not from a linear blend between samples.
    p.y = data_.start.y + data_.railHeight(u);
    return p;
}

float Alignment::heading(float u) const {
    float f = std::clamp((u - beginU()) / kStep, 0.0f, float(heading_.size() - 1));
    // Stopping at the last entry but one keeps i + 1 in range at the far end.
    size_t i = std::min(size_t(f), heading_.size() - 2);
    float t = f - float(i);
    return (heading_[i] + (heading_[i + 1] - heading_[i]) * t) * math::kRad2Deg;
}

Vector3 Alignment::tangent(float u) const {
    float h = heading(u) * math::kDeg2Rad;
    return {std::sin(h), 0, std::cos(h)};
}

Vector3 Alignment::right(float u) const {
    float h = heading(u) * math::kDeg2Rad;
    return {std::cos(h), 0, -std::sin(h)};
}

float Alignment::curvature(float u) const {
    float a = heading(u - kStep), b = heading(u + kStep);
    // A central difference over 4 m: on a sample where a straight meets a 400 m curve it gives
    // 1/800.
    return (b - a) * math::kDeg2Rad / (2 * kStep);
}

Vector3 Alignment::smoothPoint(float u) const {
    return sample(smooth_, u);
}

Vector3 Alignment::smoothRight(float u) const {
    Vector3 t = sample(smooth_, u + 20) - sample(smooth_, u - 20);
    t.y = 0;
    float len = glm::length(t);
    if (len < 1e-5f) return right(u);
    t /= len;
    return {t.z, 0, -t.x};
}

// Works in plan, ignoring heights. The scan picks the nearest sample, the offset along its tangent
// then shifts u, and what remains sideways from the shifted point is d, positive to the right.
Vector2 Alignment::project(Vector3 world, float guessU, float window) const {
    float best = guessU, bestD = 1e30f;
    for (float u = guessU - window; u <= guessU + window; u += kStep) {
        Vector3 p = sample(pts_, u);
        float d = (p.x - world.x) * (p.x - world.x) + (p.z - world.z) * (p.z - world.z);
        if (d < bestD) {
            bestD = d;
            best = u;
        }
    }
    // Refine on the segment around the best sample.
    Vector3 p = sample(pts_, best);
    Vector3 t = tangent(best);
    Vector3 off = world - p;
    off.y = 0;
    float du = glm::dot(off, t);
    best += du;
    Vector3 q = sample(pts_, best);
    Vector3 r = right(best);
    Vector3 o2 = world - q;
    o2.y = 0;
    return {best, glm::dot(o2, r)};
}

} // namespace velmora::authoring
