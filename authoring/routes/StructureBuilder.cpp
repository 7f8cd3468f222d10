/*
 * Builds the visible bridges and tunnels of a route as one static mesh each, and separate trigger
 * boxes that mark the covered spaces in tunnels and under platform roofs. Shapes start as
 * cross-sections, x in metres from the line's centre and y above the rail, swept over frames along
 * the alignment; boxes, bars and quads are then added. Corridor width is sampled at the middle of
 * a range and held over its whole length. The tunnel meshes and their boxes share the same width
 * and portal constants, while the roof boxes rely on StationBuilder::roofs() matching the platform
 * furniture.
 */
#include "authoring/routes/StructureBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/routes/StationBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::authoring {
namespace {
constexpr float kPi = 3.14159265f;

void addRenderer(GameObject* go, MeshPtr mesh, MaterialPtr material) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(material));
    r->isStatic = true;
}

// The last frame is clamped to `to`, so the sweep ends exactly there however the step divides the
// length: 0 to 20 with step 6 gives 0, 6, 12, 18 and 20. The step must be positive or the loop
// would not end.
std::vector<Mesh::Frame> framesAlong(const Alignment& line, float from, float to, float step) {
    std::vector<Mesh::Frame> frames;
    for (float u = from;; u += step) {
        u = std::min(u, to);
        frames.push_back({line.point(u), math::lookRotation(line.tangent(u)), u});
        if (u >= to) break;
    }
    return frames;
}
} // namespace

StructureBuilder::StructureBuilder(const RouteTerrain& terrain)
    : terrain_(terrain), layout_(terrain.layout()) {}

// Half the corridor plus a 0.4 m margin: a corridor from -2.5 to 2.5 gives 2.9. The tunnel lining
// and its trigger boxes both take their width from here.
float StructureBuilder::tubeHalfWidth(float u) const {
    return (layout_.corridorRight(u) - layout_.corridorLeft(u)) * 0.5f + 0.4f;
}

GameObject* StructureBuilder::buildBridges(GameObject* parent) const {
    GameObject* root = GameObject::Create("Bridges", parent);
    // Incremented before each call, so the names start at "Bridge 1".
    int i = 0;
    for (const Range& r : layout_.data().bridges)
        bridge(root, r, ++i);
    return root;
}

void StructureBuilder::bridge(GameObject* parent, const Range& r, int index) const {
    const Alignment& line = layout_.alignment();
    const std::string& style = layout_.data().scenery.bridgeStyle;
    // Any other style string falls through to concrete, which has the thickest deck and the
    // longest spans.
    const bool stone = style == "stone", steel = style == "steel";
    float mid = (r.from + r.to) * 0.5f;
    float L = layout_.corridorLeft(mid) - 0.4f, R = layout_.corridorRight(mid) + 0.4f;
    const float top = -0.62f, thick = stone ? 1.2f : (steel ? 1.4f : 2.4f);
    // The deck's underside relative to the rail: -1.82 for stone, -2.02 for steel and -3.02 for
    // concrete.
    const float bottom = top - thick;
    const Color concrete = Color::bytes(196, 190, 178), stoneCol = Color::bytes(150, 136, 116);
    const Color steelCol = Color::bytes(70, 90, 80);
    const Color deckCol = stone ? stoneCol : concrete;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Bridge " + std::to_string(index);
    // The deck runs 4 m past the range at both ends, beyond the 2.5 m that half an abutment
    // reaches.
    auto frames = framesAlong(line, r.from - 4, r.to + 4, 6);
    // Deck with parapets, counter-clockwise so that it faces outwards.
    std::vector<Vector2> deck{{R - 1.0f, bottom},     {R, top - 0.5f}, {R, top + 1.1f},
                              {R - 0.3f, top + 1.1f}, {R - 0.3f, top}, {L + 0.3f, top},
                              {L + 0.3f, top + 1.1f}, {L, top + 1.1f}, {L, top - 0.5f},
                              {L + 1.0f, bottom}};
    mesh->append(*Mesh::extrude(deck, frames, deckCol, true, 0.1f));

    // Piers down to the ground.
    const float span = stone ? 22.0f : (steel ? 40.0f : 50.0f);
    // The nominal span is only a target: a 130 m concrete bridge rounds 2.6 to 3 spans of about
    // 43.3 m. At least one span is kept, so the step below never divides by zero.
    int spans = std::max(1, int(std::round((r.to - r.from) / span)));
    float step = (r.to - r.from) / float(spans);
    float cx = (L + R) * 0.5f, hw = (R - L) * 0.5f;
    // One more support than spans; the first and last are the abutments.
    for (int k = 0; k <= spans; ++k) {
        float u = r.from + step * float(k);
        Vector3 at = line.offsetPoint(u, cx);
        // The foot goes 2 m below the terrain height at the deck's middle, so that uneven ground
        // does not expose it.
        float ground = terrain_.height(u, cx) - 2.0f;
        float rail = at.y;
        float h = rail + bottom - ground;
        // No support where the deck lies almost on the ground. For concrete, terrain 10 m below
        // the rail gives h = 8.98, while terrain 1 m below gives -0.02 and is skipped.
        if (h < 0.5f) continue;
        Quaternion q = math::lookRotation(line.tangent(u));
        bool abutment = k == 0 || k == spans;
        Vector3 size = abutment ? Vector3(2 * hw + 1, h, 5)
                                : (stone ? Vector3(2 * hw, h, 3.2f) : Vector3(hw * 1.1f, h, 2.6f));
        Vector3 centre{at.x, ground + h * 0.5f, at.z};
        appendBox(*mesh, centre, size, stone || abutment ? (stone ? stoneCol : concrete) : concrete, q);
        // A concrete or steel bridge's pier is only 55% of the deck's width, so a crosshead 1 m
        // high, its top level with the deck's underside, spreads the support to 0.3 m short of
        // each side.
        if (!stone && !abutment)
            appendBox(*mesh, centre + Vector3(0, h * 0.5f - 0.5f, 0), {2 * hw - 0.6f, 1.0f, 3.2f}, concrete,
                      q);
    }
    // Stone arches: spandrel walls on both faces and the arch's underside between the piers.
    if (stone) {
        for (int k = 0; k < spans; ++k) {
            // 1.6 m is half the 3.2 m depth of a stone pier, so the arch starts at the pier's
            // face. A 22 m step leaves a half span of 9.4 m.
            float u0 = r.from + step * float(k) + 1.6f, u1 = r.from + step * float(k + 1) - 1.6f;
            float half = (u1 - u0) * 0.5f, uc = (u0 + u1) * 0.5f;
            float ground = std::min(terrain_.height(u0, cx), terrain_.height(u1, cx));
            // The semicircle rises by `half`, so this puts its crown 1 m under the deck's
            // underside; where the ground is higher than that springing, the arch starts at the
            // ground instead.
            float spring = std::max(ground, line.point(uc).y + bottom - half - 1.0f);
            const int n = 12;
            for (int i = 0; i < n; ++i) {
                float a0 = kPi * float(i) / n, a1 = kPi * float(i + 1) / n;
                // Equal angles from 0 to pi run from u0 to u1, with shorter steps along the line
                // near the piers, where the curve is steepest.
                float s0 = uc - half * std::cos(a0), s1 = uc - half * std::cos(a1);
                float y0 = spring + half * std::sin(a0), y1 = spring + half * std::sin(a1);
                for (float side : {-1.0f, 1.0f}) {
                    float d = side < 0 ? L : R;
                    Vector3 p0 = line.offsetPoint(s0, d), p1 = line.offsetPoint(s1, d);
                    float t0 = line.point(s0).y + bottom, t1 = line.point(s1).y + bottom;
                    Vector3 out = line.right(uc) * side;
                    // Each quad fills the wall from the arch's curve up to the deck's underside,
                    // using the same offsets L and R as the deck's sides.
                    addQuad(*mesh, {p0.x, y0, p0.z}, {p1.x, y1, p1.z}, {p1.x, t1, p1.z}, {p0.x, t0, p0.z},
                            stoneCol, out);
                }
                Vector3 l0 = line.offsetPoint(s0, L), l1 = line.offsetPoint(s1, L),
                        r0 = line.offsetPoint(s0, R), r1 = line.offsetPoint(s1, R);
                addQuad(*mesh, {l0.x, y0, l0.z}, {r0.x, y0, r0.z}, {r1.x, y1, r1.z}, {l1.x, y1, l1.z},
                        shade(stoneCol, 0.8f), {0, -1, 0});
            }
            // Pier faces below the arch's springing.
        }
    }
    // Steel: two Warren trusses above the deck's edges.
    if (steel) {
        const float height = 5.5f;
        for (float d : {L + 0.15f, R - 0.15f}) {
            std::vector<Mesh::Frame> chord;
            // The frames are moved to the truss's own offset and down to the deck's top, so the
            // small box profile can be given about its own origin.
            for (const Mesh::Frame& f : framesAlong(line, r.from, r.to, 6))
                chord.push_back({f.position + f.rotation * Vector3(d, top, 0), f.rotation, f.distance});
            std::vector<Vector2> box{{0.2f, 0}, {0.2f, 0.35f}, {-0.2f, 0.35f}, {-0.2f, 0}};
            mesh->append(*Mesh::extrude(box, chord, steelCol, true, 0.1f));
            // The same frames are raised for the top chord; this must follow the first extrusion,
            // which needs them at deck level.
            for (Mesh::Frame& f : chord)
                f.position.y += height;
            mesh->append(*Mesh::extrude(box, chord, steelCol, true, 0.1f));
            const float panel = 5.0f;
            // Each 5 m panel gets two crossed diagonals and the post at its start. A 40 m bridge
            // has 8 panels; the 0.1 m tolerance keeps the last one if the repeated additions drift
            // slightly past the end.
            for (float u = r.from; u + panel <= r.to + 0.1f; u += panel) {
                Vector3 a = line.offsetPoint(u, d) + Vector3(0, top, 0),
                        b = line.offsetPoint(u + panel, d) + Vector3(0, top, 0);
                Vector3 up{0, height, 0};
                appendBar(*mesh, a, b + up, 0.25f, steelCol);
                appendBar(*mesh, a + up, b, 0.25f, steelCol);
                appendBar(*mesh, a, a + up, 0.22f, steelCol);
            }
        }
        // Portal bracing overhead at each end.
        for (float u : {r.from, r.to})
            appendBar(*mesh, line.offsetPoint(u, L) + Vector3(0, top + height, 0),
                      line.offsetPoint(u, R) + Vector3(0, top + height, 0), 0.3f, steelCol);
    }
    mesh->touch();
    GameObject* go = GameObject::Create(mesh->name, parent);
    addRenderer(go, mesh, vertexColourMaterial("Bridge"));
}

GameObject* StructureBuilder::buildTunnels(GameObject* parent) const {
    GameObject* root = GameObject::Create("Tunnels", parent);
    int i = 0;
    for (const Range& r : layout_.data().tunnels)
        tunnel(root, r, ++i);
    return root;
}

void StructureBuilder::tunnel(GameObject* parent, const Range& r, int index) const {
    const Alignment& line = layout_.alignment();
    const Color lining = layout_.data().route == 3 ? Color::bytes(112, 106, 98) : Color::bytes(128, 126, 120);
    const Color face = layout_.data().route == 3 ? Color::bytes(136, 124, 108) : Color::bytes(176, 172, 164);
    float mid = (r.from + r.to) * 0.5f;
    // The tube is centred on the corridor, not on the line: a corridor from -2.5 to 6.5 gives a
    // centre at 2 and a half width of 4.9.
    float cx = (layout_.corridorLeft(mid) + layout_.corridorRight(mid)) * 0.5f;
    float hw = tubeHalfWidth(mid);
    const float floor = kTubeFloor, spring = kSpringLine;
    // The tube's inside: walls and a round vault, clockwise so that it faces inwards.
    std::vector<Vector2> tube{{cx - hw, floor}, {cx - hw, spring}};
    const int arc = 14;
    // Only the 13 inner points of the vault are added here. Its two ends are the springing points
    // pushed before and after the loop, and repeating them would make edges of zero length.
    for (int i = 1; i < arc; ++i) {
        float a = kPi - kPi * float(i) / arc;
        tube.push_back({cx + hw * std::cos(a), spring + hw * std::sin(a)});
    }
    tube.push_back({cx + hw, spring});
    tube.push_back({cx + hw, floor});
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Tunnel " + std::to_string(index);
    // Closed: the last edge is the floor beside the ballast.
    mesh->append(*Mesh::extrude(tube, framesAlong(line, r.from - kPortalSetBack, r.to + kPortalSetBack, 5),
                                lining, true, 0.1f));

    // Portals: a face wall around the opening at each end, looking out of the hill.
    const float width = hw + kPortalWing, top = portalTop(hw);
    // The start portal faces back along the line and the end portal forward. Both stand
    // kPortalSetBack outside the range, where the swept tube also ends.
    for (int end = 0; end < 2; ++end) {
        float u = end == 0 ? r.from : r.to;
        Vector3 out = line.tangent(u) * (end == 0 ? -1.0f : 1.0f);
        Vector3 base = line.point(u) + out * kPortalSetBack;
        Vector3 right = line.right(u);
        // Maps an offset from the line and a height above the rail into the plane of this portal.
        auto p = [&](float d, float y) { return base + right * d + Vector3(0, y, 0); };
        addQuad(*mesh, p(cx - width, floor - 1), p(cx - hw, floor - 1), p(cx - hw, top), p(cx - width, top),
                face, out);
        addQuad(*mesh, p(cx + hw, floor - 1), p(cx + width, floor - 1), p(cx + width, top), p(cx + hw, top),
                face, out);
        // Fills the face between the vault and the portal's top. It uses the tube's own arc count
        // and angles so that the opening's edge meets the lining point for point.
        for (int i = 0; i < arc; ++i) {
            float a0 = kPi - kPi * float(i) / arc, a1 = kPi - kPi * float(i + 1) / arc;
            float x0 = cx + hw * std::cos(a0), x1 = cx + hw * std::cos(a1);
            addQuad(*mesh, p(x0, spring + hw * std::sin(a0)), p(x1, spring + hw * std::sin(a1)), p(x1, top),
                    p(x0, top), face, out);
        }
        // A cornice and the ring of the arch standing out a little.
        appendBox(*mesh, p(cx, top + 0.3f) + out * 0.3f, {2 * width + 1, 0.6f, 1.6f}, shade(face, 0.9f),
                  math::lookRotation(out));
        // The ring's centre line lies 0.4 m outside the opening and 0.25 m in front of the face,
        // so it stands out from the wall.
        for (int i = 0; i < arc; ++i) {
            float a0 = kPi - kPi * float(i) / arc, a1 = kPi - kPi * float(i + 1) / arc;
            Vector3 q0 =
                p(cx + (hw + 0.4f) * std::cos(a0), spring + (hw + 0.4f) * std::sin(a0)) + out * 0.25f;
            Vector3 q1 =
                p(cx + (hw + 0.4f) * std::cos(a1), spring + (hw + 0.4f) * std::sin(a1)) + out * 0.25f;
            appendBar(*mesh, q0, q1, 0.7f, shade(face, 0.8f));
        }
    }
    mesh->touch();
    GameObject* go = GameObject::Create(mesh->name, parent);
    addRenderer(go, mesh, vertexColourMaterial("Tunnel"));
}

GameObject* StructureBuilder::buildBounds(GameObject* parent) const {
    GameObject* root = GameObject::Create("Bounds", parent);
    const Alignment& line = layout_.alignment();
    // Counted across tunnels, canopies and shelters together, so each box has its own number.
    int n = 0;
    // A covered space over [u0, u1] between two offsets from the line and two heights above the
    // rail, cut into pieces short enough to follow a curve; each piece is the box, in its own
    // middle's frame, around the space of its stretch, so that the pieces leave no gap between
    // them and hold all of the space.
    auto volume = [&](float u0, float u1, float left, float right, float bottom, float top, const char* tag) {
        // Rounding up keeps a piece from exceeding kBoundPiece, and even a very short space gets
        // one.
        const int pieces = std::max(1, int(std::ceil((u1 - u0) / kBoundPiece)));
        for (int k = 0; k < pieces; ++k) {
            // The end of one piece is computed exactly as the start of the next, so neighbours
            // share the same position.
            const float a = u0 + (u1 - u0) * float(k) / float(pieces),
                        b = u0 + (u1 - u0) * float(k + 1) / float(pieces);
            const float c = (a + b) * 0.5f;
            const Vector3 origin = line.point(c);
            const Quaternion q = math::lookRotation(line.tangent(c)), inv = glm::inverse(q);
            // Started inside out, so that the first sample replaces both limits.
            Vector3 lo(1e9f), hi(-1e9f);
            // Samples are at most 1 m apart and include both ends: a 7.5 m piece takes 9 of them.
            // At least two are needed, as the position below divides by samples - 1.
            const int samples = std::max(2, int(std::ceil((b - a) / 1.0f)) + 1);
            for (int i = 0; i < samples; ++i) {
                const float u = a + (b - a) * float(i) / float(samples - 1);
                for (float d : {left, right})
                    for (float y : {bottom, top}) {
                        // Measured in the piece's own frame, so that on a curve the box widens to
                        // hold the bulge of the stretch as well as its ends.
                        const Vector3 local = inv * (line.offsetPoint(u, d) + Vector3(0, y, 0) - origin);
                        lo = glm::min(lo, local);
                        hi = glm::max(hi, local);
                    }
            }
            GameObject* go = GameObject::Create("Bound " + std::to_string(++n), root);
            go->tag = tag;
            // The limits are seldom even about the line, so the box's middle is turned back into
            // the world and added to the origin. On straight track, offsets of 0 and 6 put it 3 m
            // to the side.
            go->transform.setPosition(origin + q * ((lo + hi) * 0.5f));
            // Must be the rotation the limits were measured in, or the size below would no longer
            // fit the space.
            go->transform.setRotation(q);
            auto* box = go->AddComponent<BoxCollider>();
            box->size = hi - lo;
            box->isTrigger = true;
            // Only the zone test asks these boxes whether the camera is inside; kept out of the
            // physics pass, hundreds of them would sweep against the trains every frame.
            box->setEnabled(false);
        }
    };
    // Tunnels from portal face to portal face, floor to crown.
    for (const Range& t : layout_.data().tunnels) {
        const float mid = (t.from + t.to) * 0.5f;
        // The same centre and half width as in tunnel(); the two must change together, or the
        // boxes would no longer match the lining.
        const float cx = (layout_.corridorLeft(mid) + layout_.corridorRight(mid)) * 0.5f,
                    hw = tubeHalfWidth(mid);
        // The top is the vault's crown, springing line plus radius, so the box also takes in the
        // corners outside the round vault.
        volume(t.from - kPortalSetBack, t.to + kPortalSetBack, cx - hw, cx + hw, kTubeFloor, kSpringLine + hw,
               "Tunnel");
    }
    // The roofs of the platforms: the high-speed line's canopies ("Station"), then the shelters.
    for (bool canopy : {true, false})
        for (const TrackLayout::Platform& p : layout_.platforms())
            for (const StationBuilder::Roof& r : StationBuilder::roofs(layout_, p))
                if (r.canopy == canopy)
                    volume(r.from, r.to, r.left, r.right, r.floor, r.underside,
                           canopy ? "Station" : "Shelter");
    return root;
}

} // namespace velmora::authoring
