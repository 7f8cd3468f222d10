#include "authoring/routes/StationBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/people/FigureBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/drive/Game.h"
#include "game/drive/TrainManager.h"
#include "game/route/StationScript.h"
#include "game/world/NightLights.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::authoring {
namespace {

// Metres of platform behind the stopping mark where the crowd waits: a three-car train.
constexpr float kCrowdSpan = 100;

// Warm white, as sodium-free platform lamps.
constexpr Color kLampLight = Color::bytes(255, 222, 176);

// Shared by every platform's lamp heads: pale glass by day, glowing at night.
MaterialPtr lampHeadMaterial() {
    static MaterialPtr m = nightGlowMaterial("Platform lamp", Color::bytes(255, 226, 170), 0.5f);
    return m;
}

// The mesh and material are moved into the renderer, so a caller that still needs its pointer
// passes a copy. Everything built through here is marked static and must not be moved by later
// code.
void addRenderer(GameObject* go, MeshPtr mesh, MaterialPtr material, float cull = 0) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(material));
    r->cullDistance = cull;
    r->isStatic = true;
}

} // namespace

StationBuilder::StationBuilder(const RouteTerrain& terrain) : terrain_(terrain), layout_(terrain.layout()) {}

GameObject* StationBuilder::build(GameObject* parent) const {
    GameObject* root = GameObject::Create("Stations", parent);
    for (const TrackLayout::Platform& p : layout_.platforms())
        buildPlatform(root, p);
    return root;
}

void StationBuilder::buildPlatform(GameObject* parent, const TrackLayout::Platform& p) const {
    const RouteData& data = layout_.data();
    const Alignment& line = layout_.alignment();
    const bool single = data.tracks == 1;
    std::string name = "Platform ";
    int direction = p.track == 1 ? 1 : 0;
    int station = direction == 0 ? p.station : 7 - p.station;
    name += single ? std::to_string(p.station) : std::to_string(direction) + "-" + std::to_string(station);
    if (!p.main) name = "Side Platform " + std::to_string(p.station);
    GameObject* go = GameObject::Create(name, parent);
    auto material = vertexColourMaterial("Platform");

    // Frames along the line; the profile's x is the signed offset from the centre line.
    std::vector<Mesh::Frame> frames;
    for (float u = p.range.from;; u += 8) {
        u = std::min(u, p.range.to);
        frames.push_back({line.point(u), math::lookRotation(line.tangent(u)), u});
        if (u >= p.range.to) break;
    }
    float mid = (p.range.from + p.range.to) * 0.5f;
    float e = p.edge(mid, layout_), b = p.back(mid, layout_);
    float s = float(p.side);
    float h = p.height;
    float lo = std::min(e, b), hi = std::max(e, b);
    auto strip = [&](float x0, float x1, float y, Color c) {
        // A flat strip on top, facing up (counter-clockwise: right to left).
        float a = std::min(x0, x1), z = std::max(x0, x1);
        return Mesh::extrude({{z, y}, {a, y}}, frames, c, false, 0.1f);
    };
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const Color wall = Color::bytes(170, 164, 150), coping = Color::bytes(214, 210, 198);
    const Color paving = data.route == 1 ? Color::bytes(150, 146, 140) : Color::bytes(118, 116, 112);
    mesh->append(*Mesh::extrude({{hi, -0.7f}, {hi, h}}, frames, wall, false, 0.1f));
    mesh->append(*Mesh::extrude({{lo, h}, {lo, -0.7f}}, frames, wall, false, 0.1f));
    // The edge facing the track, a lighter coping, the warning line, then the paving.
    float edge = e;
    mesh->append(*strip(edge, edge + s * 0.5f, h, coping));
    mesh->append(*strip(edge + s * 0.5f, edge + s * 0.62f, h, Color::bytes(236, 206, 40)));
    if (p.island) {
        mesh->append(*strip(edge + s * 0.62f, b - s * 0.62f, h, paving));
        mesh->append(*strip(b - s * 0.62f, b - s * 0.5f, h, Color::bytes(236, 206, 40)));
        mesh->append(*strip(b - s * 0.5f, b, h, coping));
    } else {
        mesh->append(*strip(edge + s * 0.62f, b, h, paving));
    }
    // End walls.
    for (float u : {p.range.from, p.range.to}) {
        Vector3 a = line.offsetPoint(u, lo), c = line.offsetPoint(u, hi);
        Vector3 out = line.tangent(u) * (u == p.range.from ? -1.0f : 1.0f);
        addQuad(*mesh, a + Vector3(0, -0.7f, 0), c + Vector3(0, -0.7f, 0), c + Vector3(0, h, 0),
                a + Vector3(0, h, 0), wall, out);
    }

    // Furniture: lamps, shelters with benches, name boards, a fence at the back.
    auto furniture = std::make_shared<Mesh>();
    furniture->name = name + " furniture";
    const Color metal = Color::bytes(60, 66, 72), glass = Color::bytes(150, 180, 190),
                roof = Color::bytes(90, 96, 104);
    const Color board = data.route == 2 ? Color::bytes(20, 60, 140) : Color::bytes(30, 40, 60);
    const float width = std::abs(b - e);
    auto at = [&](float u, float across, float y) {
        return line.offsetPoint(u, e + s * across) + Vector3(0, h + y, 0);
    };
    auto turn = [&](float u) { return math::lookRotation(line.tangent(u)); };
    const float len = p.range.to - p.range.from;
    const float lampX = p.island ? width * 0.5f : std::min(width - 0.6f, 2.6f);
    // The lamps' heads are one mesh per platform with a material that glows at night; each lamp
    // also lights the platform round it at night (the renderer uses the few nearest the camera).
    auto heads = std::make_shared<Mesh>();
    heads->name = name + " lamps";
    GameObject* lamps = GameObject::Create("Lamps", go);
    for (float u = p.range.from + 12; u < p.range.to - 8; u += 26) {
        appendBar(*furniture, at(u, lampX, 0), at(u, lampX, 4.2f), 0.12f, metal);
        appendBox(*furniture, at(u, lampX - 0.3f, 4.2f), {0.6f, 0.12f, 0.25f}, metal, turn(u));
        appendBox(*heads, at(u, lampX - 0.42f, 4.09f), {0.34f, 0.1f, 0.2f}, Color::bytes(236, 232, 220),
                  turn(u));
        GameObject* lampGo = GameObject::Create(game::NightLights::kLampName, lamps);
        lampGo->transform.setPosition(at(u, lampX - 0.42f, 3.9f));
        auto* light = lampGo->AddComponent<Light>();
        light->type = LightType::Point;
        light->color = kLampLight;
        light->intensity = 1.2f;
        light->range = 16;
        light->setEnabled(false); // lit at night
    }
    heads->touch();
    if (!heads->indices.empty()) addRenderer(lamps, heads, lampHeadMaterial(), 900);
    float shelterX = p.island ? width * 0.5f : std::min(width - 1.2f, 3.6f);
    for (float u = mid - len * 0.25f; u <= mid + len * 0.25f; u += len * 0.25f) {
        Quaternion q = turn(u);
        for (float dz : {-3.5f, 3.5f})
            for (float dx : {-1.0f, 1.0f})
                appendBar(*furniture, at(u + dz, shelterX + dx, 0), at(u + dz, shelterX + dx, 2.7f), 0.1f,
                          metal);
        appendBox(*furniture, at(u, shelterX, 2.8f), {2.8f, 0.14f, 7.8f}, roof, q);
        if (!p.island) appendBox(*furniture, at(u, shelterX + 1.05f, 1.3f), {0.05f, 2.2f, 7.0f}, glass, q);
        appendBox(*furniture, at(u, shelterX + 0.6f, 0.45f), {0.45f, 0.08f, 3.0f}, Color::bytes(150, 110, 70),
                  q);
        appendBox(*furniture, at(u, shelterX + 0.8f, 0.7f), {0.06f, 0.45f, 3.0f}, Color::bytes(150, 110, 70),
                  q);
    }
    for (float u : {p.range.from + len * 0.15f, p.range.to - len * 0.15f}) {
        Quaternion q = turn(u);
        for (float dz : {-1.3f, 1.3f})
            appendBar(*furniture, at(u + dz, shelterX, 0), at(u + dz, shelterX, 2.6f), 0.08f, metal);
        appendBox(*furniture, at(u, shelterX, 2.4f), {0.1f, 0.55f, 3.0f}, board, q);
        appendBox(*furniture, at(u, shelterX - s * 0.055f, 2.4f), {0.02f, 0.3f, 2.6f},
                  Color::bytes(240, 240, 240), q);
        appendBox(*furniture, at(u, shelterX + s * 0.055f, 2.4f), {0.02f, 0.3f, 2.6f},
                  Color::bytes(240, 240, 240), q);
    }
    if (!p.island) {
        for (float u = p.range.from; u <= p.range.to; u += 5)
            appendBar(*furniture, at(u, width - 0.1f, 0), at(u, width - 0.1f, 1.2f), 0.06f, metal);
        std::vector<Mesh::Frame> rail;
        for (float u = p.range.from;; u += 8) {
            u = std::min(u, p.range.to);
            rail.push_back({at(u, width - 0.1f, 0), turn(u), u});
            if (u >= p.range.to) break;
        }
        furniture->append(*Mesh::extrude({{0.03f, 1.2f}, {-0.03f, 1.2f}, {-0.03f, 1.1f}, {0.03f, 1.1f}}, rail,
                                         metal, true));
    }
    // A long canopy over the middle of the high-speed line's platforms.
    if (data.route == 1) {
        for (float u = mid - 70; u <= mid + 70; u += 14) {
            appendBar(*furniture, at(u, width * 0.5f, 0), at(u, width * 0.5f, 4.8f), 0.3f,
                      Color::bytes(230, 230, 228));
            appendBox(*furniture, at(u, width * 0.5f, 4.9f), {width + 1.2f, 0.25f, 14.2f},
                      Color::bytes(236, 236, 232), turn(u));
        }
    }
    furniture->touch();
    GameObject* body = GameObject::Create("Body", go);
    addRenderer(body, mesh, material);
    GameObject* extra = GameObject::Create("Furniture", go);
    addRenderer(extra, furniture, material, 900);

    if (p.main) {
        buildStationCamera(go, p, direction, station);
        // One platform serves both directions: a station camera anchor for each, one crowd.
        if (single) buildStationCamera(go, p, 1, 7 - p.station);
        buildCrowd(go, p, direction, station);
    }
    if (p.main && data.stations[size_t(p.station - 1)].building && !p.island && (p.track == 0 || single))
        buildBuilding(go, p);
}

std::vector<StationBuilder::Roof> StationBuilder::roofs(const TrackLayout& layout,
                                                        const TrackLayout::Platform& p) {
    std::vector<Roof> out;
    const float mid = (p.range.from + p.range.to) * 0.5f, len = p.range.to - p.range.from;
    const float e = p.edge(mid, layout), b = p.back(mid, layout), s = float(p.side), h = p.height;
    const float width = std::abs(b - e);
    auto across = [&](float a0, float a1) {
        const float x0 = e + s * a0, x1 = e + s * a1;
        return std::pair{std::min(x0, x1), std::max(x0, x1)};
    };
    // The canopy: 14.2 m slabs every 14 m over mid - 70 ... mid + 70, 1.2 m wider than the
    // platform, 0.25 m thick at 4.9 m; it reaches over the edge, so its space starts below the rail.
    if (layout.data().route == 1) {
        auto [l, r] = across(width * 0.5f - (width + 1.2f) * 0.5f, width * 0.5f + (width + 1.2f) * 0.5f);
        out.push_back({mid - 77.1f, mid + 77.1f, l, r, -1.0f, h + 4.9f - 0.125f, true});
    }
    // The shelters: 2.8 m by 7.8 m roofs, 0.14 m thick at 2.8 m, at mid - len / 4, mid, mid + len / 4.
    const float shelterX = p.island ? width * 0.5f : std::min(width - 1.2f, 3.6f);
    for (float u = mid - len * 0.25f; u <= mid + len * 0.25f; u += len * 0.25f) {
        auto [l, r] = across(shelterX - 1.4f, shelterX + 1.4f);
        out.push_back({u - 3.9f, u + 3.9f, l, r, h, h + 2.8f - 0.07f, false});
    }
    return out;
}

// The letter in the name keeps the directions apart, so a single-track platform can hold both
// anchors: station 2 gets "StopCamA2" and "StopCamC5".
void StationBuilder::buildStationCamera(GameObject* platform, const TrackLayout::Platform& p, int direction,
                                        int station) const {
    const Alignment& line = layout_.alignment();
    const RouteData& data = layout_.data();
    // The stopping mark of this direction and station, as a position along the line.
    float mark = game::Game::stationPos[data.route][direction][station];
    // With spline1Start at 5000, a reverse mark of 1200 lies at u = 3800. The train's rear is then
    // at larger u, so the anchor moves to 3850 before it is clamped to 3 m inside the platform's
    // ends.
    float markU = direction == 0 ? mark : data.spline1Start - mark;
    float back = direction == 0 ? -1.0f : 1.0f; // towards the stopped train's rear
    float mid = (p.range.from + p.range.to) * 0.5f;
    float e = p.edge(mid, layout_);
    float s = float(p.side);
    Vector3 at =
        line.offsetPoint(std::clamp(markU + back * 50, p.range.from + 3, p.range.to - 3), e + s * 1.5f);
    // The station camera orbits a point beside the middle of the stopped train.
    const char* letter = direction == 0 ? "A" : "C";
    GameObject* cam = GameObject::Create(std::string("StopCam") + letter + std::to_string(station), platform);
    cam->transform.setPosition(at + Vector3(0, p.height + 1.5f, 0));
}

// Points and figures are laid out within one span of u, found first from where trains stop and
// then cut to the platform. The random draws follow a fixed order, so an added or removed draw
// changes everything placed after it.
void StationBuilder::buildCrowd(GameObject* platform, const TrackLayout::Platform& p, int direction,
                                int station) const {
    const Alignment& line = layout_.alignment();
    const RouteData& data = layout_.data();
    const bool single = data.tracks == 1;
    // Where the stopped train stands, as a range along the line: behind its mark (at the first
    // station, in front of the buffer stop, where a drive starts), over a three-car train's length.
    auto standing = [&](int dir, int st) {
        const float buffer = game::TrainManager::bufferDistance[data.route][dir];
        float front = game::Game::stationPos[data.route][dir][st];
        // With the buffer at 10 and a first-station mark at 120, front becomes 110 and rear 14,
        // and after the 6 m taken off the front the crowd waits from 14 to 104. In the reverse
        // direction the ends swap when mirrored, because the front has the smaller u.
        if (st == 1) front = std::min(front, buffer + kCrowdSpan);
        const float rear = std::max(front - kCrowdSpan, buffer + 4);
        front -= 6;
        return dir == 0 ? Range{rear, front} : Range{data.spline1Start - front, data.spline1Start - rear};
    };
    // On a single track the platform's crowd waits where the trains of both directions stand.
    Range span = standing(direction, station);
    if (single) {
        const Range other = standing(1, 7 - station);
        const Range both{std::max(span.from, other.from), std::min(span.to, other.to)};
        // The overlap of both directions' trains is used only if it is at least 30 m long. A
        // shorter or empty one would bunch the crowd, so the span of the platform's own direction
        // stays.
        if (both.to - both.from >= 30) span = both;
    }
    float from = span.from, to = span.to;
    // The start is clamped first so that it is never beyond the upper limit for the end, which
    // std::clamp requires. The platform must be at least 8 m long for the first clamp to be valid.
    from = std::clamp(from, p.range.from + 4, p.range.to - 4);
    to = std::clamp(to, from, p.range.to - 4);

    const float mid = (p.range.from + p.range.to) * 0.5f;
    const float e = p.edge(mid, layout_), b = p.back(mid, layout_);
    const float s = float(p.side);
    const float width = std::abs(b - e);
    // Across the platform, metres from the edge: clear of the warning line, the lamps and the
    // shelters' posts (2.6 m and more in; on an island, its middle).
    const float deepest = p.island ? width * 0.5f - 0.7f : width - 0.8f;
    // The inner maximum keeps the limits in order on a very narrow platform, where everyone then
    // stands 1.3 m from the edge. On an island 6 m wide the deepest place is 2.3 m, so a wish for
    // 2.9 m becomes 2.3 m.
    auto across = [&](float want) { return std::clamp(want, 1.3f, std::max(1.3f, deepest)); };
    auto at = [&](float u, float x) { return line.offsetPoint(u, e + s * x) + Vector3(0, p.height, 0); };
    // The line's right vector, reversed by the platform's side, points from the platform back to
    // the track. The turn is then added about the vertical.
    auto facingTrack = [&](float u, float turn) {
        return math::angleAxis(turn, {0, 1, 0}) * math::lookRotation(-line.right(u) * s);
    };
    // Deterministic variety per platform.
    uint32_t seed = uint32_t(data.route * 1000 + direction * 100 + station * 7 + 1);
    // A linear congruential generator that relies on unsigned wrap-around. The weaker low 8 bits
    // are dropped and the other 24 fit a float exactly, so the result is at least 0 and below 1.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };

    const float centreU = (from + to) * 0.5f;
    // The group's own position only marks the middle of the span. Its children are given full
    // route positions, not offsets from it.
    auto group = [&](const char* name) {
        GameObject* g = GameObject::Create(name, platform);
        g->transform.setPosition(at(centreU, across(2.0f)));
        return g;
    };
    GameObject* idle = group("IdlePoints");
    GameObject* sit = group("SitPoints");
    for (int i = 0; i < 20; ++i) {
        // Spread along the span in two bands either side of the walkway, a little astray.
        float u = from + (to - from) * (float(i) + 0.2f + 0.6f * next()) / 20.0f;
        float x = across((i % 2 == 0 ? 1.35f : 2.2f) + 0.35f * next());
        GameObject* cp = GameObject::Create("cp" + std::to_string(i), idle);
        cp->transform.setPosition(at(u, x));
        cp->transform.setRotation(facingTrack(u, (next() - 0.5f) * 90.0f));
    }
    // Seats: four on each shelter's bench (the builder's three shelters), the rest standing by.
    const float len = p.range.to - p.range.from;
    const float shelterX = p.island ? width * 0.5f : std::min(width - 1.2f, 3.6f);
    for (int i = 0; i < 20; ++i) {
        GameObject* st = GameObject::Create("Sit" + std::to_string(i), sit);
        // The remainder picks the shelter and, for the first twelve, the quotient picks the seat:
        // i = 7 gives the middle shelter and the third seat, 0.36 m past the bench's centre.
        float bench = mid + len * 0.25f * float(i % 3 - 1);
        if (i < 12) {
            float u = bench + (float(i / 3) - 1.5f) * 0.72f;
            st->transform.setPosition(at(u, shelterX + 0.58f));
            st->transform.setRotation(facingTrack(u, 0));
        } else {
            // 5.5 m from the bench's centre is outside the shelter's roof, which reaches 3.9 m
            // each way.
            float u = bench + (i % 2 == 0 ? -5.5f : 5.5f);
            st->transform.setPosition(at(u, across(1.6f)));
            st->transform.setRotation(facingTrack(u, 0));
        }
    }
    // Walking paths 1 and 2 along the walkway and further in; [0] stays empty.
    std::vector<Ref<GameObject>> paths(3);
    for (int path = 1; path <= 2; ++path) {
        GameObject* walk = GameObject::Create("Walk" + std::to_string(path), platform);
        walk->transform.setPosition(at(centreU, across(2.0f)));
        const int n = path == 1 ? 5 : 4;
        // The second path is shorter by 15% at each end. Over a span of 0 to 100 its four points
        // lie at 15, 38.3, 61.7 and 85, while the first path's five run from 0 to 100 in steps of
        // 25.
        const float a = path == 1 ? from : from + (to - from) * 0.15f,
                    z = path == 1 ? to : to - (to - from) * 0.15f;
        const float x = path == 1 ? across(1.95f) : across(2.9f);
        for (int k = 0; k < n; ++k) {
            GameObject* c = GameObject::Create(std::to_string(k), walk);
            c->transform.setPosition(at(a + (z - a) * float(k) / float(n - 1), x));
        }
        paths[size_t(path)] = walk;
    }
    GameObject* people = group("People");
    for (int i = 0; i < 9; ++i) {
        int look = int(next() * FigureBuilder::kLooks) % FigureBuilder::kLooks;
        GameObject* f = FigureBuilder::build("AI" + std::to_string(i), people, look);
        float u = from + (to - from) * (float(i) + 0.5f) / 9.0f;
        f->transform.setPosition(at(u, across(1.6f)));
        f->transform.setRotation(facingTrack(u, 0));
    }

    auto* script = platform->AddComponent<game::StationScript>();
    script->peopleParent = people;
    script->idleParent = idle;
    script->sittingParent = sit;
    script->walkingParent = paths;
    // A single track's crowd is registered once, under the forward station number and spline 0,
    // although trains of both directions use the platform.
    script->station = single ? p.station : station;
    script->spline = single ? 0 : direction;
}

// Unlike the slab, the building is modelled around its own origin and placed by its transform,
// with local z along the track. That is why size.x, the length, goes into the boxes' z.
void StationBuilder::buildBuilding(GameObject* parent, const TrackLayout::Platform& p) const {
    const Alignment& line = layout_.alignment();
    const RouteData& data = layout_.data();
    float mid = (p.range.from + p.range.to) * 0.5f;
    float s = float(p.side);
    float behind = p.back(mid, layout_) + s * 9.5f;
    Vector3 base = line.offsetPoint(mid, behind);
    // The height comes from the line plus the platform, which puts the building's floor level with
    // the platform's surface.
    base.y = line.point(mid).y + p.height;
    struct Style {
        Vector3 size;
        Color wall, roof;
        float pitch; // roof height
    };
    const Style styles[4] = {
        {},
        {{38, 8, 15}, Color::bytes(240, 238, 230), Color::bytes(200, 200, 196), 0.4f},
        {{22, 7, 11}, Color::bytes(236, 214, 160), Color::bytes(150, 60, 40), 4.0f},
        {{18, 8, 10}, Color::bytes(170, 160, 144), Color::bytes(80, 80, 86), 4.5f},
    };
    // Routes are numbered from 1, so the empty first entry lets the route index the table
    // directly. It must be 1 to 3.
    const Style& st = styles[data.route];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Station building";
    // The box reaches 2 m below the floor, so no gap shows where the ground falls away: for a
    // height of 8 it is 10 m tall, centred at 3, and spans -2 to 8.
    appendBox(*mesh, {0, st.size.y * 0.5f - 1.0f, 0}, {st.size.z, st.size.y + 2.0f, st.size.x}, st.wall);
    // Windows and doors on both long sides.
    for (float side : {-1.0f, 1.0f})
        for (float z = -st.size.x * 0.5f + 2.5f; z < st.size.x * 0.5f - 1.5f; z += 3.2f) {
            appendBox(*mesh, {side * (st.size.z * 0.5f + 0.02f), 2.0f, z}, {0.05f, 1.6f, 1.3f},
                      Color::bytes(50, 60, 70));
            if (st.size.y > 6)
                appendBox(*mesh, {side * (st.size.z * 0.5f + 0.02f), 5.2f, z}, {0.05f, 1.4f, 1.2f},
                          Color::bytes(50, 60, 70));
        }
    // A pitch of 1 m or less means a flat roof, here the slab of route 1.
    if (st.pitch > 1) {
        // Pitched roof as two slopes and two gables.
        float hx = st.size.z * 0.5f + 0.6f, hz = st.size.x * 0.5f + 0.6f, top = st.size.y + st.pitch,
              eave = st.size.y;
        for (float side : {-1.0f, 1.0f})
            addQuad(*mesh, {side * hx, eave, -hz}, {side * hx, eave, hz}, {0, top, hz}, {0, top, -hz},
                    st.roof, {side, 1, 0});
        // The slopes overhang the walls by 0.6 m, so the gables take that off again to stand flush
        // with the end walls.
        for (float end : {-1.0f, 1.0f})
            addTriangle(*mesh, {-hx + 0.6f, eave, end * (hz - 0.6f)}, {hx - 0.6f, eave, end * (hz - 0.6f)},
                        {0, top, end * (hz - 0.6f)}, st.wall, {0, 0, end});
    } else {
        appendBox(*mesh, {0, st.size.y + 0.2f, 0}, {st.size.z + 1.5f, 0.4f, st.size.x + 1.5f}, st.roof);
    }
    GameObject* go = GameObject::Create("Building", parent);
    go->transform.setPosition(base);
    go->transform.setRotation(math::lookRotation(line.tangent(mid)));
    addRenderer(go, mesh, vertexColourMaterial("Building"), 1500);
}

} // namespace velmora::authoring
