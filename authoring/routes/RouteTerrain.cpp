/*
 * Computes ground height, position and colour at a distance u along the line and d beside it. The
 * height starts from the land as it would lie without the railway, is blended into the level bed
 * of the track, and is then raised over tunnels and lowered under bridges. Noise is sampled at
 * world x and z from flatPoint, so hills and field plots are fixed in the world instead of bending
 * with the line. The layout, its data and its alignment are held by reference and must outlive the
 * object.
 */
#include "authoring/routes/RouteTerrain.h"

#include <algorithm>
#include <cmath>

namespace velmora::authoring {
namespace {
float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// Falls from 1 at t = 0 to 0 at t = 1 and stays there; callers pass a distance, so t is not
// negative.
float bell(float t) {
    return t >= 1 ? 0 : (1 - t * t) * (1 - t * t);
}
Color mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
Color scale(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, 1};
}
} // namespace

RouteTerrain::RouteTerrain(const TrackLayout& layout)
    : layout_(layout), data_(layout.data()), line_(layout.alignment()), noise_(layout.data().terrain.seed) {}

Vector3 RouteTerrain::flatPoint(float u, float d) const {
    Vector3 near = line_.offsetPoint(u, d);
    float t = smooth(120, 500, std::abs(d));
    if (t <= 0) return near;
    Vector3 far = line_.smoothPoint(u) + line_.smoothRight(u) * d;
    Vector3 p = near + (far - near) * t;
    // The blend moves the point sideways only; its height stays that of the unsmoothed line.
    p.y = near.y;
    return p;
}

Vector3 RouteTerrain::point(float u, float d) const {
    Vector3 p = flatPoint(u, d);
    p.y = height(u, d);
    return p;
}

float RouteTerrain::tunnelFactor(float u) const {
    float f = 0;
    for (const Range& t : data_.tunnels)
        f = std::max(f, smooth(t.from - 0.5f, t.from + 0.5f, u) * (1 - smooth(t.to - 0.5f, t.to + 0.5f, u)));
    return f;
}

// Both 12 m ramps lie inside the bridge and are multiplied, so a bridge shorter than 24 m never
// reaches 1: at the middle of a 12 m one each ramp gives 0.5 and the result is 0.25.
float RouteTerrain::bridgeFactor(float u) const {
    float f = 0;
    for (const Range& b : data_.bridges)
        f = std::max(f, smooth(b.from, b.from + 12, u) * (1 - smooth(b.to - 12, b.to, u)));
    return f;
}

float RouteTerrain::riverLevel(float u) const {
    return line_.point(u).y - data_.terrain.riverDepth + 0.5f;
}

float RouteTerrain::natural(float u, float d, Vector3 world) const {
    const TerrainData& t = data_.terrain;
    float rail = line_.point(u).y;
    float left = layout_.corridorLeft(u), right = layout_.corridorRight(u);
    float outside = d < left ? left - d : (d > right ? d - right : 0);
    float n = noise_.fractal(world.x / t.scale, world.z / t.scale, 5);
    float h = rail - 1.5f + n * t.amplitude * smooth(8, 260, outside);
    // Mountains rising on either side of the valley, rugged at the top.
    float rug = 0.7f + 0.6f * noise_.fractal(world.x / 420 + 31, world.z / 420 - 17, 4);
    if (d < 0)
        h += t.mountainLeft * std::pow(smooth(60, 1700, -d), 1.3f) * rug;
    else
        h += t.mountainRight * std::pow(smooth(60, 1700, d), 1.3f) * rug;
    if (t.riverDepth > 0) {
        float r = (d - t.riverOffset) / 60;
        h -= t.riverDepth * std::exp(-r * r) * smooth(8, 60, outside);
    }
    // Valleys under the bridges, running across the line.
    for (const Range& b : data_.bridges) {
        float c = (b.from + b.to) * 0.5f, half = (b.to - b.from) * 0.5f;
        // For a 200 m bridge half is 100, so the valley is 18 m deep and runs out 140 m from the
        // middle. The 45 m cap is reached at a length of 875 m.
        float depth = std::min(45.0f, 10 + half * 0.08f);
        float k = bell(std::abs(u - c) / (half + 40));
        float floor = (1 - smooth(half * 0.3f, half + 40, std::abs(u - c))) * depth;
        h -= std::max(k * depth, floor) * (1 - 0.5f * smooth(300, 1200, std::abs(d)));
    }
    // Hills over the tunnels.
    for (const Range& tr : data_.tunnels) {
        float c = (tr.from + tr.to) * 0.5f, half = (tr.to - tr.from) * 0.5f;
        float k = bell(std::abs(u - c) / (half + 140));
        // Adds a share of the missing height only, so ground already above the target is left
        // alone. It must follow the valleys, because it measures from the h they leave.
        float cover = std::max(0.0f, rail + 22 + half * 0.04f - h);
        h += cover * k * std::exp(-(d / 260) * (d / 260));
    }
    return h;
}

float RouteTerrain::height(float u, float d) const {
    float rail = line_.point(u).y;
    float formation = rail - 0.62f;
    Vector3 world = flatPoint(u, d);
    float nat = natural(u, d, world);
    float left = layout_.corridorLeft(u), right = layout_.corridorRight(u);
    float outside = d < left ? left - d : (d > right ? d - right : 0);
    // Banks widen with the height they have to cover: a difference of 10 m is spread over 16 m,
    // within limits of 3 and 70 m.
    float slope = std::clamp(std::abs(nat - formation) * 1.6f, 3.0f, 70.0f);
    float w = smooth(0, slope, outside);
    float tunnel = tunnelFactor(u);
    float bridge = bridgeFactor(u);
    // In tunnels and on bridges the natural ground replaces the bed even inside the corridor; the
    // two blocks below then correct it for cover and clearance.
    w = std::max({w, tunnel, bridge});
    float h = formation + (nat - formation) * w;
    if (tunnel > 0) {
        // Keep rock over the tube.
        float over = rail + 9.5f;
        float k = tunnel * (1 - smooth(14, 40, std::abs(d - (left + right) * 0.5f)));
        if (h < over) h = h + (over - h) * k;
    }
    if (bridge > 0) {
        float under = rail - 7;
        float k = bridge * (1 - smooth(right - left, right - left + 20, std::abs(d - (left + right) * 0.5f)));
        if (h > under) h = h + (under - h) * k;
    }
    return h;
}

Color RouteTerrain::colour(float u, float d, float h, float slope) const {
    const auto& pal = data_.terrain.palette; // low, high, fields, rock, snow
    float rail = line_.point(u).y;
    float above = h - rail;
    Vector3 w = flatPoint(u, d);
    float n = noise_.fractal(w.x / 90 + 5, w.z / 90 + 3, 3);
    Color c = mix(pal[0], pal[1], smooth(-10, 160, above) + 0.25f * n);
    float left = layout_.corridorLeft(u), right = layout_.corridorRight(u);
    float outside = d < left ? left - d : (d > right ? d - right : 0);
    if (outside > 25 && slope < 0.25f && above < 120) {
        // Fields: a patchwork of plots in world cells.
        int cx = int(std::floor(w.x / 150)), cz = int(std::floor(w.z / 85));
        float pick = noise_.cell(cx, cz, 7);
        if (pick < 0.55f) {
            float shadeBy = 0.82f + 0.36f * noise_.cell(cx, cz, 11);
            c = pick < 0.3f ? scale(pal[2], shadeBy) : scale(mix(pal[0], pal[2], 0.5f), shadeBy);
        }
    }
    if (outside < 1 && tunnelFactor(u) < 0.5f) c = mix(c, Color::bytes(120, 112, 100), 0.6f); // the cess
    c = mix(c, pal[3], smooth(0.55f, 1.0f, slope) + smooth(300, 520, above) * 0.6f);
    c = mix(c, pal[4], smooth(470, 620, above + 40 * n));
    // Water comes last so that it replaces field, rock and snow colours alike.
    if (data_.terrain.riverDepth > 0 && h < riverLevel(u)) c = Color::bytes(70, 110, 130);
    return c;
}

} // namespace velmora::authoring
