#include "authoring/routes/SignalBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/spline/Spline.h"

#include <algorithm>
#include <string>

namespace velmora::authoring {
namespace {
// Mast and head as the first sub-mesh, the lamp face (facing -z, towards the train) as the second.
MeshPtr signalMesh() {
    static MeshPtr mesh;
    if (mesh) return mesh;
    mesh = std::make_shared<Mesh>();
    mesh->name = "Signal";
    const Color mast = Color::bytes(120, 124, 128), head = Color::bytes(24, 24, 26);
    appendBox(*mesh, {0, 2.4f, 0}, {0.16f, 4.8f, 0.16f}, mast);
    appendBox(*mesh, {0, 0.1f, 0}, {0.7f, 0.2f, 0.7f}, Color::bytes(150, 146, 140));
    appendBox(*mesh, {0, 4.4f, -0.12f}, {0.5f, 1.3f, 0.22f}, head);
    appendBox(*mesh, {0, 5.15f, -0.2f}, {0.6f, 0.06f, 0.35f}, head);
    auto first = uint32_t(mesh->indices.size());
    // The face: three lamps in a column on one textured quad; the texture lights the aspect.
    addQuad(*mesh, {-0.18f, 3.85f, -0.235f}, {0.18f, 3.85f, -0.235f}, {0.18f, 4.95f, -0.235f},
            {-0.18f, 4.95f, -0.235f}, Color::white(), {0, 0, -1});
    mesh->uvs.resize(mesh->positions.size(), Vector2(0));
    size_t n = mesh->uvs.size();
    mesh->uvs[n - 4] = {0, 0};
    mesh->uvs[n - 3] = {1, 0};
    mesh->uvs[n - 2] = {1, 1};
    mesh->uvs[n - 1] = {0, 1};
    mesh->subMeshes = {{0, first}, {first, uint32_t(mesh->indices.size()) - first}};
    mesh->touch();
    return mesh;
}
} // namespace

SignalBuilder::SignalBuilder(const TrackLayout& layout) : layout_(layout) {}

GameObject* SignalBuilder::build(GameObject* parent, const SplineGroup& main) const {
    GameObject* root = GameObject::Create("Signals", parent);
    const RouteData& data = layout_.data();
    auto body = vertexColourMaterial("Signal");
    // Stop aspect until the signals' manager shows another: a dark face with the red lamp lit.
    auto face = std::make_shared<Texture>(4, 12, Color::bytes(20, 20, 20));
    for (int y = 8; y < 12; ++y)
        for (int x = 1; x < 3; ++x)
            face->setPixel(x, y, Color::bytes(230, 30, 30));
    face->name = "Signal red";
    for (int dir = 0; dir < 2; ++dir) {
        Spline* s = main.get(dir);
        if (!s) continue;
        // The mast stands on the train's right, away from the other track.
        float across = float(layout_.signalSide(dir)) * (dir == 0 ? 1.0f : -1.0f) * kSideDistance;
        int beyond = 0;
        for (int i = 0; i < 18; ++i) {
            const SignalRow& row = data.signals[dir][i];
            // Signals past the end of the spline are never reached; they stand side by side at
            // the end of the line.
            float spread = row.position > s->Length() - 1 ? 1.2f * float(beyond++) : 0;
            float t = s->DistanceToParameter(std::min(row.position, s->Length() - 1));
            Vector3 at = s->GetPosition(t);
            Quaternion q = s->GetOrientation(t);
            GameObject* go = GameObject::Create(
                (dir == 0 ? "SignalForward" : "SignalReverse") + std::to_string(i + 1), root);
            go->tag = "Signal";
            go->transform.setPosition(at + q * Vector3(across + (across < 0 ? -spread : spread), 0, 0));
            go->transform.setRotation(q);
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = signalMesh();
            auto lamp = vertexColourMaterial("Signal face", false);
            lamp->mainTexture = face;
            lamp->emission = Color::bytes(40, 40, 40);
            r->materials = {body, lamp};
            r->cullDistance = 900;
        }
    }
    return root;
}

} // namespace velmora::authoring
