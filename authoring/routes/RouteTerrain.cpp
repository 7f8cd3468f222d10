/*
 * Gives the ground beside the line its height and colour, for places named by metres along the
 * line (u) and metres sideways (d). A place is first turned into a world position, which feeds the
 * noise; from that comes the untouched land with its mountains, river, valleys and tunnel hills.
 * The height then pulls this land down or up to a flat bed under the track and corrects it again
 * at tunnels and bridges. Colouring is a separate step that takes the finished height and slope
 * from its caller.
 */
#include "authoring/routes/RouteTerrain.h"

#include "authoring/routes/StructureBuilder.h"

#include <algorithm>
#include <cmath>

namespace velmora::authoring {
namespace {
// Eases from 0 at e0 to 1 at e1, level at both ends; e0 and e1 must differ, as their difference is
// the divisor.
float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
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

// Offsets from the true curve fold over each other on the inside of a bend, so beyond 120 m the
// point drifts to the smoothed line, halfway at 310 m and wholly from 500 m. The y stays at rail
// height.
Vector3 RouteTerrain::flatPoint(float u, float d) const {
    Vector3 near = line_.offsetPoint(u, d);
    float t = smooth(120, 500, std::abs(d));
    if (t <= 0) return near;
    Vector3 far = line_.smoothPoint(u) + line_.smoothRight(u) * d;
    Vector3 p = near + (far - near) * t;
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
    for (const Range& t : data_.tunnels) {
        // The ground closes over the tube at the portals' faces.
        const float a = t.from - StructureBuilder::kPortalSetBack,
                    b = t.to + StructureBuilder::kPortalSetBack;
        f = std::max(f, smooth(a - 0.5f, a + 0.5f, u) * (1 - smooth(b - 0.5f, b + 0.5f, u)));
    }
    return f;
}

// Both ramps lie inside the bridge, so one shorter than 24 m never reaches 1: 12 m long, it peaks
// at 0.5 * 0.5 = 0.25.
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
    // The hills fade in from 8 to 260 m outside the corridor, which leaves the land by the track
    // close to rail height.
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
        // A 200 m bridge has half = 100 and so a valley 18 m deep; the cap of 45 m is reached at
        // 875 m.
        float depth = std::min(45.0f, 10 + half * 0.08f);
        float k = bell(std::abs(u - c) / (half + 40));
        float floor = (1 - smooth(half * 0.3f, half + 40, std::abs(u - c))) * depth;
        h -= std::max(k * depth, floor) * (1 - 0.5f * smooth(300, 1200, std::abs(d)));
    }
    // A hill over each tunnel, rising out of the land around it.
    for (const Range& tr : data_.tunnels) {
        const float hill = tunnelHill(tr, u, d, world);
        // Far from this tunnel the hill is only a marker value, which must not enter the blend.
        if (hill <= -1e8f) continue;
        // A soft maximum, so that the hill's foot runs into the land without a crease.
        constexpr float k = 6;
        // Where land and hill are equally high the blend adds 36 / 24 = 1.5 m; once they differ by
        // 6 m or more it is the plain maximum.
        const float m = std::max(h, hill), gap = std::max(0.0f, k - std::abs(h - hill));
        h = m + gap * gap / (4 * k);
    }
    return h;
}

float RouteTerrain::tunnelHill(const Range& tr, float u, float d, Vector3 world) const {
    const float face0 = tr.from - StructureBuilder::kPortalSetBack,
                face1 = tr.to + StructureBuilder::kPortalSetBack;
    if (u < face0 - 150 || u > face1 + 150) return -1e9f;
    const float mid = (tr.from + tr.to) * 0.5f, half = (tr.to - tr.from) * 0.5f;
    const float cx = (layout_.corridorLeft(mid) + layout_.corridorRight(mid)) * 0.5f;
    const float hw = (layout_.corridorRight(mid) - layout_.corridorLeft(mid)) * 0.5f + 0.4f;
    // The portal's top line, then higher towards the middle.
    const float top = StructureBuilder::portalTop(hw) + kPortalCover;
    // A 400 m tunnel gets 16 m of extra height, reached 64 m inside its ends.
    const float extra = std::clamp(half * 0.08f, 4.0f, 30.0f);
    const float inside = std::max(0.0f, std::min(u - tr.from, tr.to - u));
    const float crest = top + extra * smooth(0, std::min(half, extra * 4), inside);
    // Flat across the portal's face wall, then falling away to the sides and out in front of the
    // portals, eased in over a few metres so that the hill has no edge on top.
    auto fall = [](float x, float r) { return x <= 0 ? 0 : (x < r ? x * x / (2 * r) : x - r / 2); };
    // The fall starts as a parabola and goes on as a straight line of the same slope: 10 m past
    // the wing it is 5 / 2.2, about 2.3 m.
    const float across = fall(std::abs(d - cx) - (hw + StructureBuilder::kPortalWing), 10) / 2.2f;
    const float out = fall(std::max(face0 - u, u - face1), 6) / 1.5f;
    // Clamped so that the ground in front of a portal follows the rail height at the tunnel's end,
    // not the gradient beyond it.
    const float rail = line_.point(std::clamp(u, tr.from, tr.to)).y;
    float hill = rail + crest - std::sqrt(across * across + out * out);
    // Bumps on its flanks, none over the portals.
    const float rough = smooth(4, 30, std::abs(d - cx) - hw) * smooth(0, 60, inside);
    hill += rough * 4 * noise_.fractal(world.x / 70 + 13, world.z / 70 - 9, 3);
    return hill;
}

float RouteTerrain::portalNearness(float u) const {
    float f = 0;
    for (const Range& t : data_.tunnels) {
        const float out = std::max(t.from - StructureBuilder::kPortalSetBack - u,
                                   u - t.to - StructureBuilder::kPortalSetBack);
        // The value drops from 1 to 0 two metres inside the face. This does not show, because the
        // tunnel factor is already 1 there and overrides the cutting's width.
        if (out > -2) f = std::max(f, 1 - smooth(0, 40, out));
    }
    return f;
}

float RouteTerrain::height(float u, float d) const {
    float rail = line_.point(u).y;
    float formation = rail - 0.62f;
    Vector3 world = flatPoint(u, d);
    float nat = natural(u, d, world);
    float left = layout_.corridorLeft(u), right = layout_.corridorRight(u);
    float outside = d < left ? left - d : (d > right ? d - right : 0);
    // The cutting's sides: steep in front of a portal, whose face holds the hill back.
    const float batter = 1.6f - 1.2f * portalNearness(u);
    // Land 10 m above the bed gives a side 16 m wide, or 4 m at a portal. The lower limit also
    // keeps the width from being zero.
    float slope = std::clamp(std::abs(nat - formation) * batter, 3.0f, 70.0f);
    float w = smooth(0, slope, outside);
    float tunnel = tunnelFactor(u);
    float bridge = bridgeFactor(u);
    // In tunnels and on bridges the natural land replaces the flat bed, even within the corridor.
    w = std::max({w, tunnel, bridge});
    float h = formation + (nat - formation) * w;
    if (tunnel > 0) {
        // Keep rock over the tube.
        float over = rail + 9.5f;
        float k = tunnel * (1 - smooth(14, 40, std::abs(d - (left + right) * 0.5f)));
        // Only raises ground that is too low, fully within 14 m of the corridor's middle and not
        // at all beyond 40 m.
        if (h < over) h = h + (over - h) * k;
    }
    if (bridge > 0) {
        float under = rail - 7;
        float k = bridge * (1 - smooth(right - left, right - left + 20, std::abs(d - (left + right) * 0.5f)));
        // Only lowers, so that a valley already deeper than 7 m below the rails keeps its depth.
        if (h > under) h = h + (under - h) * k;
    }
    return h;
}

// Layers are laid in order, later ones covering earlier: ground, fields, cess, rock, snow, water.
// The palette must hold at least five colours.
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
            // About 30% of plots take the full field colour, 25% a half blend, and the rest stay
            // plain ground.
            c = pick < 0.3f ? scale(pal[2], shadeBy) : scale(mix(pal[0], pal[2], 0.5f), shadeBy);
        }
    }
    if (outside < 1 && tunnelFactor(u) < 0.5f) c = mix(c, Color::bytes(120, 112, 100), 0.6f); // the cess
    c = mix(c, pal[3], smooth(0.55f, 1.0f, slope) + smooth(300, 520, above) * 0.6f);
    // The noise makes the snow line ragged: n = 0.5 counts as 20 m more height.
    c = mix(c, pal[4], smooth(470, 620, above + 40 * n));
    if (data_.terrain.riverDepth > 0 && h < riverLevel(u)) c = Color::bytes(70, 110, 130);
    return c;
}

} // namespace velmora::authoring
