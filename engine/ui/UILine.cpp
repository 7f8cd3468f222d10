#include "engine/ui/UILine.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Sharper corners than this (|miter| > kMiterLimit half widths) are bevelled, so a hairpin
// does not throw a spike far beyond the line.
constexpr float kMiterLimit = 4;

Vector2 normalOf(Vector2 a, Vector2 b) {
    Vector2 d = glm::normalize(b - a);
    return {-d.y, d.x};
}

} // namespace

void UILine::strip(const std::vector<Vector2>& in, float width, std::vector<Piece>& out) {
    if (width <= 0) return;
    // Repeated points have no direction: drop them.
    std::vector<Vector2> pts;
    pts.reserve(in.size());
    for (const Vector2& p : in)
        if (pts.empty() || glm::length(p - pts.back()) > 1e-4f) pts.push_back(p);
    if (pts.size() < 2) return;
    const float h = width / 2;
    const size_t n = pts.size();

    // Each segment's quad runs from its start's left/right to its end's left/right; at an
    // interior point both segments share the mitred pair, so nothing opens between them.
    Vector2 startL = pts[0] + normalOf(pts[0], pts[1]) * h;
    Vector2 startR = pts[0] - normalOf(pts[0], pts[1]) * h;
    for (size_t i = 0; i + 1 < n; ++i) {
        Vector2 a = pts[i], b = pts[i + 1];
        Vector2 nA = normalOf(a, b);
        Vector2 endL = b + nA * h, endR = b - nA * h;
        Vector2 nextL{0}, nextR{0};
        Piece corner;
        corner.count = 0;
        if (i + 2 < n) {
            Vector2 nB = normalOf(b, pts[i + 2]);
            Vector2 sum = nA + nB;
            float len = glm::length(sum);
            float cosHalf = len > 1e-6f ? glm::dot(sum / len, nA) : 0.0f;
            if (cosHalf > 1 / kMiterLimit) {
                Vector2 miter = sum / len * (h / cosHalf);
                endL = nextL = b + miter;
                endR = nextR = b - miter;
            } else {
                // Bevel: each segment ends square; a triangle fills the outer side of the turn.
                nextL = b + nB * h;
                nextR = b - nB * h;
                bool turnsLeft = nA.x * nB.y - nA.y * nB.x > 0; // the outer side is the right
                corner.count = 3;
                corner.p[0] = b;
                corner.p[1] = turnsLeft ? endR : endL;
                corner.p[2] = turnsLeft ? nextR : nextL;
            }
        }
        out.push_back({{startR, startL, endL, endR}, 4});
        if (corner.count) out.push_back(corner);
        startL = nextL;
        startR = nextR;
    }
}

void UILine::build(const Rect& r, std::vector<Piece>& out) const {
    if (points.size() < 2 || width <= 0) return;
    std::vector<Vector2> pts;
    pts.reserve(points.size());
    for (const Vector2& p : points)
        pts.emplace_back(r.x + p.x * r.width, r.y + p.y * r.height);
    if (dash <= 0) {
        strip(pts, width, out);
        return;
    }
    // Dashes: walk the line, cutting it into runs `dash` long with `gap` between; a dash that
    // crosses a corner keeps its join.
    const float off = gap > 0 ? gap : dash;
    std::vector<Vector2> run;
    bool on = true;
    float left = dash; // of the current dash or gap
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector2 a = pts[i], b = pts[i + 1];
        float len = glm::length(b - a);
        if (len <= 0) continue;
        Vector2 dir = (b - a) / len;
        float at = 0;
        if (on && run.empty()) run.push_back(a);
        while (len - at > left) {
            at += left;
            Vector2 p = a + dir * at;
            if (on) {
                run.push_back(p);
                strip(run, width, out);
                run.clear();
            } else {
                run.assign(1, p);
            }
            on = !on;
            left = on ? dash : off;
        }
        left -= len - at;
        if (on) run.push_back(b);
    }
    if (on && run.size() >= 2) strip(run, width, out);
}

} // namespace velmora
