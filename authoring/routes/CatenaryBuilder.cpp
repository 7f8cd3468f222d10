/*
 * Places masts along each track at an even spacing and strings contact wire, messenger wire and
 * droppers between them as merged meshes. For each track the mast positions are listed first, and
 * both masts and wires are made from that list, so they meet. Wire meshes are computed in
 * parallel, while scene objects are created outside the parallel part. Masts are left out in
 * tunnels, but the wires run through.
 */
#include "authoring/routes/CatenaryBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/mesh/Parallel.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velmora::authoring {
namespace {
// A mast at the origin with its cantilever reaching along +x to the track.
MeshPtr mastMesh() {
    // Built on the first call and then shared; build() calls this from its serial loop, not from
    // parallelFor.
    static MeshPtr mesh;
    if (mesh) return mesh;
    mesh = std::make_shared<Mesh>();
    mesh->name = "Catenary mast";
    const Color steel = Color::bytes(110, 118, 112), tube = Color::bytes(150, 154, 156);
    const Color insulator = Color::bytes(150, 90, 60);
    const float d = CatenaryBuilder::kMastDistance, wire = CatenaryBuilder::kContactHeight;
    appendBox(*mesh, {0, -0.3f, 0}, {0.9f, 0.8f, 0.9f}, Color::bytes(160, 156, 148));
    appendBox(*mesh, {0, 3.9f, 0}, {0.24f, 7.8f, 0.3f}, steel);
    // The upper tube lies at 5.5 + 1.25 = 6.75 m, the height at which the messenger wire passes a
    // mast.
    appendBar(*mesh, {0.1f, wire + 1.25f, 0}, {d + 0.3f, wire + 1.25f, 0}, 0.07f, tube);
    appendBar(*mesh, {0.1f, wire + 0.35f, 0}, {d - 0.2f, wire + 0.35f, 0}, 0.06f, tube);
    appendBar(*mesh, {0.1f, wire + 2.2f, 0}, {d - 0.4f, wire + 1.27f, 0}, 0.05f, tube);
    appendBar(*mesh, {d - 0.2f, wire + 0.35f, 0}, {d + 0.2f, wire + 0.02f, 0}, 0.04f, tube);
    appendBox(*mesh, {0.35f, wire + 1.25f, 0}, {0.3f, 0.12f, 0.12f}, insulator);
    appendBox(*mesh, {0.35f, wire + 0.35f, 0}, {0.3f, 0.12f, 0.12f}, insulator);
    mesh->touch();
    return mesh;
}
} // namespace

CatenaryBuilder::CatenaryBuilder(const TrackLayout& layout) : layout_(layout) {}

// Track 0 gets the side away from aiOffset on a single-track route and away from neighbourSide
// otherwise; other tracks get the opposite side. With one track and an aiOffset of 4.5, track 0
// gets -1.
int CatenaryBuilder::mastSide(int track) const {
    const RouteData& data = layout_.data();
    if (data.tracks == 1) return track == 0 ? (data.aiOffset < 0 ? 1 : -1) : (data.aiOffset < 0 ? -1 : 1);
    return track == 0 ? -data.neighbourSide : data.neighbourSide;
}

GameObject* CatenaryBuilder::build(GameObject* parent) const {
    GameObject* root = GameObject::Create("Catenary", parent);
    const RouteData& data = layout_.data();
    const Alignment& line = layout_.alignment();
    auto material = vertexColourMaterial("Catenary");
    const float spacing = data.scenery.catenarySpacing;
    const Color wireCol = Color::bytes(60, 50, 40);
    for (int track : layout_.tracks()) {
        Range ext = layout_.extent(track);
        int side = mastSide(track);
        GameObject* masts = GameObject::Create("Masts " + std::to_string(track), root);
        std::vector<float> at;
        // The first mast stands 6 m inside the extent and the last more than 2 m before its end.
        // The spacing must be positive for the loop to advance.
        for (float u = ext.from + 6; u < ext.to - 2; u += spacing)
            at.push_back(u);
        int k = 0;
        for (float u : at) {
            // Counted before the tunnel test, so a mast's number is its place in the list and
            // skipped ones leave gaps.
            ++k;
            if (data.inTunnel(u, 2)) continue;
            Vector3 p = layout_.point(track, u) + line.right(u) * (float(side) * kMastDistance);
            GameObject* m = GameObject::Create("Mast " + std::to_string(k), masts);
            m->transform.setPosition(p);
            // The cantilever reaches towards the track.
            Vector3 toTrack = line.right(u) * float(-side);
            // With toTrack along +x the cross product is +z, so the mesh's +x cantilever points at
            // the track.
            m->transform.setRotation(math::lookRotation(glm::cross(toTrack, Vector3(0, 1, 0))));
            auto* r = m->AddComponent<MeshRenderer>();
            r->mesh = mastMesh();
            r->setMaterial(material);
            r->cullDistance = 1200;
            r->isStatic = true;
        }
        // Wires in pieces of a few masts' spans: contact wire zigzagging by 0.2 m from mast to
        // mast, the messenger wire sagging between them, and droppers.
        // The pieces are made side by side, then put into the scene in order.
        const int perPiece = 5;
        std::vector<size_t> firstMasts;
        // Neighbouring pieces share a mast: 12 masts give starts 0, 5 and 10, covering 0 to 5, 5
        // to 10 and 10 to 11. Fewer than two masts give no piece.
        for (size_t m0 = 0; m0 + 1 < at.size(); m0 += perPiece)
            firstMasts.push_back(m0);
        std::vector<MeshPtr> pieces(firstMasts.size());
        parallelFor(firstMasts.size(), [&](size_t piece) {
            const size_t m0 = firstMasts[piece];
            size_t m1 = std::min(at.size() - 1, m0 + perPiece);
            auto wires = std::make_shared<Mesh>();
            wires->name = "Wires " + std::to_string(track) + " " + std::to_string(m0);
            std::vector<Mesh::Frame> contact, messenger;
            for (size_t m = m0; m < m1; ++m) {
                float a = at[m], b = at[m + 1];
                int steps = 5;
                for (int s = 0; s <= steps; ++s) {
                    // A span's end is the next span's start, so it is added only for the piece's
                    // last span; five spans give 26 frames.
                    if (s == steps && m + 1 < m1) continue;
                    float t = float(s) / float(steps);
                    float u = a + (b - a) * t;
                    // m counts along the whole track, so pieces agree at a shared mast. From an
                    // even mast the offset runs from 0.2 to -0.2, and t = 0.4 gives 0.04.
                    float zig =
                        0.2f * ((m % 2 == 0 ? 1.0f : -1.0f) * (1 - t) + (m % 2 == 0 ? -1.0f : 1.0f) * t);
                    Quaternion q = math::lookRotation(line.tangent(u));
                    Vector3 base = layout_.point(track, u) + line.right(u) * zig;
                    // A parabola, zero at both masts and 0.45 m at mid-span; t = 0.4 gives 0.432
                    // m.
                    float sag = 0.45f * 4 * t * (1 - t);
                    contact.push_back({base + Vector3(0, kContactHeight, 0), q, u});
                    messenger.push_back(
                        {layout_.point(track, u) + Vector3(0, kContactHeight + 1.25f - sag, 0), q, u});
                    // Four droppers a span, none at the masts. They lean a little, as the
                    // messenger stays over the track centre while the contact wire zigzags.
                    if (s > 0 && s < steps)
                        appendBar(*wires, base + Vector3(0, kContactHeight, 0), messenger.back().position,
                                  0.015f, wireCol);
                }
            }
            const std::vector<Vector2> thin{
                {0.012f, -0.012f}, {0.012f, 0.012f}, {-0.012f, 0.012f}, {-0.012f, -0.012f}};
            wires->append(*Mesh::extrude(thin, contact, wireCol, true, 0.1f));
            wires->append(*Mesh::extrude(thin, messenger, wireCol, true, 0.1f));
            pieces[piece] = wires;
        });
        for (const MeshPtr& wires : pieces) {
            GameObject* go = GameObject::Create(wires->name, root);
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = wires;
            r->setMaterial(material);
            r->cullDistance = 450;
            r->isStatic = true;
        }
    }
    return root;
}

} // namespace velmora::authoring
