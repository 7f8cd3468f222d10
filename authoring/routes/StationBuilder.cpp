#include "authoring/routes/StationBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/drive/Game.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::authoring {
namespace {

void addRenderer(GameObject* go, MeshPtr mesh, MaterialPtr material, float cull = 0) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(material));
    r->cullDistance = cull;
    r->isStatic = true;
}

// A few passengers' looks: one mesh each, shared by every station.
MeshPtr figureMesh(int variant) {
    static MeshPtr meshes[4];
    if (meshes[variant]) return meshes[variant];
    const Color coats[4] = {Color::bytes(40, 60, 110), Color::bytes(140, 30, 30), Color::bytes(60, 90, 50),
                            Color::bytes(110, 100, 90)};
    const Color skin = Color::bytes(222, 184, 150), trousers = Color::bytes(40, 40, 46);
    auto m = std::make_shared<Mesh>();
    m->name = "Passenger " + std::to_string(variant);
    for (float x : {-0.1f, 0.1f})
        appendBox(*m, {x, 0.43f, 0}, {0.15f, 0.86f, 0.18f}, trousers);
    appendBox(*m, {0, 1.18f, 0}, {0.46f, 0.64f, 0.26f}, coats[variant]);
    for (float x : {-0.29f, 0.29f})
        appendBox(*m, {x, 1.15f, 0}, {0.11f, 0.6f, 0.13f}, coats[variant]);
    m->append(*Mesh::sphere(0.12f, 8, skin), glm::translate(Matrix4(1), {0, 1.64f, 0}));
    meshes[variant] = m;
    return m;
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
    for (float u = p.range.from + 12; u < p.range.to - 8; u += 26) {
        appendBar(*furniture, at(u, lampX, 0), at(u, lampX, 4.2f), 0.12f, metal);
        appendBox(*furniture, at(u, lampX - s * 0.3f, 4.2f), {0.6f, 0.12f, 0.25f}, metal, turn(u));
    }
    float shelterX = p.island ? width * 0.5f : std::min(width - 1.2f, 3.6f);
    for (float u = mid - len * 0.25f; u <= mid + len * 0.25f; u += len * 0.25f) {
        Quaternion q = turn(u);
        for (float dz : {-3.5f, 3.5f})
            for (float dx : {-1.0f, 1.0f})
                appendBar(*furniture, at(u + dz, shelterX + dx, 0), at(u + dz, shelterX + dx, 2.7f), 0.1f,
                          metal);
        appendBox(*furniture, at(u, shelterX, 2.8f), {2.8f, 0.14f, 7.8f}, roof, q);
        if (!p.island)
            appendBox(*furniture, at(u, shelterX + s * 1.05f, 1.3f), {0.05f, 2.2f, 7.0f}, glass, q);
        appendBox(*furniture, at(u, shelterX + s * 0.6f, 0.45f), {0.45f, 0.08f, 3.0f},
                  Color::bytes(150, 110, 70), q);
        appendBox(*furniture, at(u, shelterX + s * 0.8f, 0.7f), {0.06f, 0.45f, 3.0f},
                  Color::bytes(150, 110, 70), q);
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
        buildPassengerPoints(go, p, direction, station);
        if (single && p.station >= 1) {
            // One platform serves both directions: a station camera anchor for each.
            buildPassengerPoints(go, p, -1, 7 - p.station);
        }
    }
    if (p.main && data.stations[size_t(p.station - 1)].building && !p.island && (p.track == 0 || single))
        buildBuilding(go, p);
}

void StationBuilder::buildPassengerPoints(GameObject* platform, const TrackLayout::Platform& p, int direction,
                                          int station) const {
    const Alignment& line = layout_.alignment();
    const RouteData& data = layout_.data();
    int dir = direction < 0 ? 1 : direction;
    // The stopping mark of this platform's direction and station, as a position along the line.
    float mark = game::Game::stationPos[data.route][dir][station];
    float markU = dir == 0 ? mark : data.spline1Start - mark;
    float back = dir == 0 ? -1.0f : 1.0f; // towards the stopped train's rear
    float mid = (p.range.from + p.range.to) * 0.5f;
    float e = p.edge(mid, layout_), b = p.back(mid, layout_);
    float s = float(p.side);
    float width = std::abs(b - e);
    auto at = [&](float u, float across) {
        return line.offsetPoint(std::clamp(u, p.range.from + 3, p.range.to - 3), e + s * across) +
               Vector3(0, p.height, 0);
    };
    // The station camera orbits a point beside the middle of the stopped train.
    const char* letter = dir == 0 ? "A" : "C";
    GameObject* cam = GameObject::Create(std::string("StopCam") + letter + std::to_string(station), platform);
    cam->transform.setPosition(at(markU + back * 50, 1.5f) + Vector3(0, 1.5f, 0));
    if (direction < 0) return;

    GameObject* idle = GameObject::Create("IdlePoints", platform);
    GameObject* sit = GameObject::Create("SitPoints", platform);
    for (int i = 0; i < 20; ++i) {
        float along = markU + back * (8 + float(i) * 5.5f);
        float across = 1.6f + std::fmod(float(i) * 0.77f, std::max(0.5f, width - 2.6f));
        GameObject* cp = GameObject::Create("cp" + std::to_string(i), idle);
        cp->transform.setPosition(at(along, across));
        cp->transform.setRotation(math::lookRotation(-line.right(along) * s));
        GameObject* st = GameObject::Create("Sit" + std::to_string(i), sit);
        st->transform.setPosition(at(along + 1.5f, std::min(width - 0.8f, 3.9f)) + Vector3(0, 0.45f, 0));
    }
    for (int path = 1; path <= 2; ++path) {
        GameObject* walk = GameObject::Create("Walk" + std::to_string(path), platform);
        for (int k = 0; k < 4; ++k) {
            float along = markU + back * (10 + 30 * float(k) + 12 * float(path));
            GameObject* c = GameObject::Create(std::to_string(k), walk);
            c->transform.setPosition(at(along, 1.8f + float(path) * 0.7f));
        }
    }
    GameObject* people = GameObject::Create("People", platform);
    auto material = vertexColourMaterial("Passengers");
    for (int i = 0; i < 9; ++i) {
        GameObject* f = GameObject::Create("AI" + std::to_string(i), people);
        f->transform.setPosition(at(markU + back * (10 + float(i) * 9), 1.8f + 0.5f * float(i % 3)));
        f->transform.setRotation(math::lookRotation(-line.right(markU) * s));
        addRenderer(f, figureMesh(i % 4), material, 300);
    }
}

void StationBuilder::buildBuilding(GameObject* parent, const TrackLayout::Platform& p) const {
    const Alignment& line = layout_.alignment();
    const RouteData& data = layout_.data();
    float mid = (p.range.from + p.range.to) * 0.5f;
    float s = float(p.side);
    float behind = p.back(mid, layout_) + s * 9.5f;
    Vector3 base = line.offsetPoint(mid, behind);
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
    const Style& st = styles[data.route];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Station building";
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
    if (st.pitch > 1) {
        // Pitched roof as two slopes and two gables.
        float hx = st.size.z * 0.5f + 0.6f, hz = st.size.x * 0.5f + 0.6f, top = st.size.y + st.pitch,
              eave = st.size.y;
        for (float side : {-1.0f, 1.0f})
            addQuad(*mesh, {side * hx, eave, -hz}, {side * hx, eave, hz}, {0, top, hz}, {0, top, -hz},
                    st.roof, {side, 1, 0});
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
