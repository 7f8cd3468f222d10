/*
 * Turns one half profile and a row of scaled cross-sections into a flat-sided shell. build joins
 * neighbouring sections with quads on both sides, asks the paint callback for each face's colour
 * and closes the ends through cap where asked; all corners come from point, so ends and sides meet
 * exactly. Sections have to be added before build, which does nothing with fewer than two sections
 * or profile points.
 */
#include "authoring/trains/BodyLoft.h"

#include <algorithm>
#include <cmath>

namespace velmora::authoring {

BodyLoft::BodyLoft(std::vector<Point> halfProfile, float baseY)
    : profile_(std::move(halfProfile)), baseY_(baseY) {}

void BodyLoft::addSection(float z, float width, float height, float lift) {
    sections_.push_back({z, width, height, lift});
}

float BodyLoft::halfWidthAt(float y) const {
    float best = 0;
    for (size_t i = 0; i + 1 < profile_.size(); ++i) {
        const Point& a = profile_[i];
        const Point& b = profile_[i + 1];
        // An end point counts as part of the edge, while level edges are skipped because they
        // would divide by zero. A height outside the profile leaves 0.
        if ((y - a.y) * (y - b.y) <= 0 && a.y != b.y) {
            float t = (y - a.y) / (b.y - a.y);
            best = std::max(best, a.x + (b.x - a.x) * t);
        }
    }
    return best;
}

Vector3 BodyLoft::point(const Section& s, int i, float side) const {
    const Point& p = profile_[size_t(i)];
    // The lift fades out linearly towards the roof. With the base at 1, the top at 4, height 0.5
    // and lift 0.25, the bottom moves up to 1.25 while the top lies at 2.5, just as without lift.
    float y = baseY_ + s.lift + (p.y - baseY_) * s.height -
              s.lift * (p.y - baseY_) / std::max(1e-3f, profile_.back().y - baseY_);
    return {side * p.x * s.width, y, s.z};
}

void BodyLoft::build(Mesh& out, const Paint& paint, bool capRear, bool capFront) const {
    if (sections_.size() < 2 || profile_.size() < 2) return;
    int n = int(profile_.size());
    for (size_t k = 0; k + 1 < sections_.size(); ++k) {
        const Section& s0 = sections_[k];
        const Section& s1 = sections_[k + 1];
        float zMid = (s0.z + s1.z) * 0.5f;
        for (int i = 0; i + 1 < n; ++i) {
            for (float side : {1.0f, -1.0f}) {
                Vector3 a = point(s0, i, side), b = point(s0, i + 1, side);
                Vector3 c = point(s1, i + 1, side), d = point(s1, i, side);
                Vector3 centre = (a + b + c + d) * 0.25f;
                // Only a quad whose two profile edges both have no length is dropped; with one of
                // them collapsed it stays as a triangle.
                if (glm::distance(a, b) < 1e-4f && glm::distance(c, d) < 1e-4f) continue;
                // Outward: away from the body's axis line at the face's height band.
                float axisY = baseY_ + (profile_.back().y - baseY_) * 0.45f * (s0.height + s1.height) * 0.5f;
                Vector3 outward = centre - Vector3(0, axisY, zMid);
                Color col =
                    paint(profile_[size_t(i)].band, {side * std::abs(centre.x), centre.y, zMid}, false);
                addQuad(out, a, b, c, d, col, outward);
            }
        }
    }
    if (capRear) cap(out, sections_.front(), -1, paint);
    if (capFront) cap(out, sections_.back(), 1, paint);
    out.touch();
}

void BodyLoft::cap(Mesh& out, const Section& s, float facing, const Paint& paint) const {
    // Horizontal strips between each profile point and its mirror image.
    int n = int(profile_.size());
    for (int i = 0; i + 1 < n; ++i) {
        Vector3 a = point(s, i, 1), b = point(s, i + 1, 1);
        Vector3 c = point(s, i + 1, -1), d = point(s, i, -1);
        // Level strips, such as a flat underside, have no area on an upright cap.
        if (std::abs(a.y - b.y) < 1e-4f) continue;
        Band band = profile_[size_t(i)].band;
        Vector3 dir(0, 0, facing);
        // Split each strip in three so that a front can have corner pillars around its glass.
        float f = 0.8f;
        // The middle pane takes 80% of the width: at a half-width of 1 it runs from -0.8 to 0.8.
        // It is painted with x exactly 0, which lets the paint callback tell it from the corners.
        Vector3 a2 = glm::mix(d, a, 0.5f + 0.5f * f), b2 = glm::mix(c, b, 0.5f + 0.5f * f);
        Vector3 d2 = glm::mix(d, a, 0.5f - 0.5f * f), c2 = glm::mix(c, b, 0.5f - 0.5f * f);
        Vector3 mid = (a + b + c + d) * 0.25f;
        addQuad(out, a2, a, b, b2, paint(band, {std::abs(a.x), mid.y, s.z}, true), dir);
        addQuad(out, d2, a2, b2, c2, paint(band, {0, mid.y, s.z}, true), dir);
        addQuad(out, d, d2, c2, c, paint(band, {-std::abs(a.x), mid.y, s.z}, true), dir);
    }
}

} // namespace velmora::authoring
