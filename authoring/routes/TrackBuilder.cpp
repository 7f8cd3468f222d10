/*
 * Builds the visible track as ballast, rail and sleeper meshes in short pieces, and the buffer
 * stops at the ends of the main splines. Each track's extent is first cut into a list of pieces,
 * the meshes are then filled in parallel, and the scene objects are created last in list order.
 * Heights are relative to the rail top at zero, and the profiles and sleeper sizes depend on each
 * other through it. Buffer stops take their places from the signal manager's limits and share one
 * model.
 */
#include "authoring/routes/TrackBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "authoring/mesh/Parallel.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"
#include "game/route/SignalManager.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace velmora::authoring {
namespace {
constexpr float kGaugeHalf = 0.7175f;

// Profiles run counter-clockwise (x across, y up) so that the extruded faces look outwards.
const std::vector<Vector2> kBallast{{2.45f, -0.62f}, {1.55f, -0.24f}, {-1.55f, -0.24f}, {-2.45f, -0.62f}};
// The head's top is at y = 0 and the foot at -0.2, which is also the top of the sleepers. The
// ballast's top at -0.24 leaves the sleepers standing 4 cm proud, so these heights have to change
// together.
std::vector<Vector2> railSides(float x) {
    return {{x + 0.075f, -0.2f},   {x + 0.075f, -0.165f}, {x + 0.012f, -0.15f}, {x + 0.036f, -0.05f},
            {x + 0.036f, 0},       {x - 0.036f, 0},       {x - 0.036f, -0.05f}, {x - 0.012f, -0.15f},
            {x - 0.075f, -0.165f}, {x - 0.075f, -0.2f}};
}

void addRenderer(GameObject* parent, const std::string& name, MeshPtr mesh, MaterialPtr material,
                 float cull) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->setMaterial(std::move(material));
    r->cullDistance = cull;
    r->isStatic = true;
}
} // namespace

TrackBuilder::TrackBuilder(const TrackLayout& layout) : layout_(layout) {}

GameObject* TrackBuilder::build(GameObject* parent) const {
    GameObject* root = GameObject::Create("Track", parent);
    auto material = vertexColourMaterial("Track");
    const Alignment& line = layout_.alignment();
    const Color ballast =
        layout_.data().route == 1 ? Color::bytes(150, 144, 132) : Color::bytes(128, 122, 112);
    const Color rust = Color::bytes(104, 74, 56), steel = Color::bytes(196, 196, 200);
    const Color sleeper = Color::bytes(168, 164, 156);
    struct Piece {
        int track, index;
        float u0, u1;
        MeshPtr bed, rails, ties;
    };
    std::vector<Piece> pieces;
    for (int track : layout_.tracks()) {
        Range ext = layout_.extent(track);
        int piece = 0;
        // A remainder of half a metre or less gets no piece of its own, which avoids sliver meshes
        // at the end of a track.
        for (float u0 = ext.from; u0 < ext.to - 0.5f; u0 += kPieceLength, ++piece)
            pieces.push_back(
                {track, piece, u0, std::min(ext.to, u0 + kPieceLength), nullptr, nullptr, nullptr});
    }
    // The pieces' meshes are made side by side, then put into the scene in order.
    parallelFor(pieces.size(), [&](size_t k) {
        Piece& pc = pieces[k];
        const int track = pc.track;
        const float u0 = pc.u0, u1 = pc.u1;
        // Path frames: tighter on sharp curves so the rails stay smooth.
        std::vector<Mesh::Frame> frames;
        // The curvature at the piece's middle sets the step for the whole piece: a radius of 500 m
        // gives 3 m, one of 1000 m gives 6 m.
        float step = std::abs(line.curvature((u0 + u1) * 0.5f)) > 1.0f / 800 ? 3.0f : 6.0f;
        for (float u = u0;; u += step) {
            // Clamping puts the last frame exactly on the piece's end, where the next piece
            // begins, so the two meet. From 0 to 20 in steps of 6 the frames are at 0, 6, 12, 18
            // and 20.
            u = std::min(u, u1);
            Vector3 p = layout_.point(track, u);
            Quaternion q = math::lookRotation(line.tangent(u));
            frames.push_back({p, q, u});
            if (u >= u1) break;
        }
        std::string name = "Track " + std::to_string(track) + " " + std::to_string(pc.index);
        auto bed = Mesh::extrude(kBallast, frames, ballast, false, 0.1f);
        bed->name = name + " ballast";
        pc.bed = bed;

        // The track's meshes stay for the whole drive: each is made at its final size rather than
        // grown (a grown vector keeps up to twice the room it needs).
        auto rails = std::make_shared<Mesh>();
        rails->name = name + " rails";
        std::vector<MeshPtr> strips;
        for (float x : {-kGaugeHalf, kGaugeHalf}) {
            strips.push_back(Mesh::extrude(railSides(x), frames, rust, false, 0.1f));
            // The bright running surface is a separate strip 1 mm above the rust-coloured head, so
            // the two do not flicker against each other. Its points run from right to left, like
            // the head's in railSides, so that it faces up.
            strips.push_back(
                Mesh::extrude({{x + 0.036f, 0.001f}, {x - 0.036f, 0.001f}}, frames, steel, false, 0.1f));
        }
        size_t railVertices = 0, railIndices = 0;
        for (const MeshPtr& m : strips) {
            railVertices += m->positions.size();
            railIndices += m->indices.size();
        }
        rails->positions.reserve(railVertices);
        rails->normals.reserve(railVertices);
        rails->colors.reserve(railVertices);
        rails->uvs.reserve(railVertices);
        rails->indices.reserve(railIndices);
        for (const MeshPtr& m : strips)
            rails->append(*m);
        pc.rails = rails;

        auto ties = std::make_shared<Mesh>();
        ties->name = name + " sleepers";
        // Sleepers sit on multiples of the spacing along the line, not at distances from the
        // piece's start, so the rhythm carries on across pieces. With a spacing of 0.6 and u0 =
        // 100 the first would be at 100.2. A sleeper exactly on u1 is left to the next piece.
        const float firstTie = std::ceil(u0 / kSleeperSpacing) * kSleeperSpacing;
        size_t tieCount = 0;
        // Counts with the same repeated addition as the building loop below, so rounding cannot
        // make the two disagree.
        for (float u = firstTie; u < u1; u += kSleeperSpacing)
            ++tieCount;
        // Three quads per sleeper, the top and the two long sides, need 12 vertices and 18
        // indices. A further face would have to raise both figures.
        ties->positions.reserve(tieCount * 12);
        ties->normals.reserve(tieCount * 12);
        ties->colors.reserve(tieCount * 12);
        ties->indices.reserve(tieCount * 18);
        for (float u = firstTie; u < u1; u += kSleeperSpacing) {
            Vector3 c = layout_.point(track, u);
            Vector3 t = line.tangent(u), r = line.right(u), up{0, 1, 0};
            // Half extents, so a sleeper is 2.6 m across the track and 0.26 m along it.
            Vector3 hw = r * 1.3f, hd = t * 0.13f;
            Vector3 top = c + up * -0.2f, bottom = c + up * -0.42f;
            addQuad(*ties, top - hw - hd, top + hw - hd, top + hw + hd, top - hw + hd, sleeper, up);
            addQuad(*ties, top - hw - hd, top + hw - hd, bottom + hw - hd, bottom - hw - hd,
                    shade(sleeper, 0.85f), -t);
            addQuad(*ties, top - hw + hd, top + hw + hd, bottom + hw + hd, bottom - hw + hd,
                    shade(sleeper, 0.85f), t);
        }
        ties->touch();
        pc.ties = ties;
    });
    // Separate meshes let each part have its own cull distance, with the small sleepers given a
    // shorter one than the rails.
    for (const Piece& pc : pieces) {
        addRenderer(root, pc.bed->name, pc.bed, material, 0);
        addRenderer(root, pc.rails->name, pc.rails, material, 700);
        addRenderer(root, pc.ties->name, pc.ties, material, 260);
    }
    return root;
}

GameObject* TrackBuilder::buildBufferStops(GameObject* parent, const SplineGroup& main) const {
    GameObject* root = GameObject::Create("Buffer Stops", parent);
    // One shared model: a steel frame with two buffers and a red and white beam, facing +z.
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Buffer stop";
    const Color steel = Color::bytes(70, 70, 74), red = Color::bytes(200, 30, 30),
                white = Color::bytes(240, 240, 240);
    appendBox(*mesh, {0, 0.75f, 0}, {2.6f, 0.45f, 0.35f}, red);
    // The white stripes reach 1.5 cm in front of the beam and 5 mm above and below it, so no face
    // coincides with the red one.
    for (float x : {-0.9f, -0.3f, 0.3f, 0.9f})
        appendBox(*mesh, {x, 0.75f, 0.18f}, {0.25f, 0.46f, 0.02f}, white);
    for (float x : {-0.87f, 0.87f}) {
        auto b = Mesh::cylinder(0.2f, 0.35f, 12, Color::bytes(40, 40, 40));
        // The cylinder is turned a quarter about x first and moved to its place afterwards; the
        // other order would swing its position as well.
        mesh->append(*b, glm::translate(Matrix4(1), {x, 0.75f, 0.15f}) *
                             glm::mat4_cast(math::angleAxis(90, {1, 0, 0})));
        appendBar(*mesh, {x, 0.0f, -1.6f}, {x, 0.95f, -0.1f}, 0.14f, steel);
        appendBar(*mesh, {x, 0.0f, -0.1f}, {x, 0.95f, -0.1f}, 0.14f, steel);
    }
    // The base block's top is at y = 0, where the steel bars start.
    appendBox(*mesh, {0, -0.25f, -0.8f}, {3.0f, 0.5f, 2.6f}, Color::bytes(110, 104, 96));
    auto material = vertexColourMaterial("Buffer stop");

    // The route number indexes the table directly, so it has to be one that the table covers.
    const auto& limits = game::SignalManager::bufferLimits[layout_.data().route];
    std::vector<Vector3> placed;
    int n = 0;
    for (int dir = 0; dir < 2; ++dir) {
        // A direction without a spline gets no stops.
        Spline* s = main.get(dir);
        if (!s) continue;
        const float at[2] = {limits[dir].rear, limits[dir].front};
        for (int end = 0; end < 2; ++end) {
            // The rear stop faces along the spline, the front stop back against it.
            float dist = at[end];
            float t = s->DistanceToParameter(dist);
            Vector3 p = s->GetPosition(t);
            // Both stops of a spline face inwards, towards the track between the two limits.
            Vector3 facing = s->GetTangent(t) * (end == 0 ? 1.0f : -1.0f);
            // A stop of the other direction already stands here: one serves both.
            bool shared = false;
            // Twelve metres counts as the same place. If both directions end at the same two
            // spots, the four limits give two stops, and the names stay consecutive because n
            // rises only for a stop that is placed.
            for (const Vector3& q : placed)
                shared |= glm::distance(p, q) < 12;
            if (shared) continue;
            placed.push_back(p);
            GameObject* go = GameObject::Create("Buffer stop " + std::to_string(++n), root);
            // Its face stands just beyond the limit, so a train at the limit touches it.
            go->transform.setPosition(p - facing * 0.3f);
            go->transform.setRotation(math::lookRotation(facing));
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = mesh;
            r->setMaterial(material);
            r->isStatic = true;
        }
    }
    return root;
}

} // namespace velmora::authoring
