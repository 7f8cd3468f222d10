#include "authoring/routes/SignalBuilder.h"

#include "authoring/mesh/MeshKit.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/Spline.h"
#include "game/route/Signal.h"
#include "game/route/SignalManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace velmora::authoring {
namespace {

// Lamp centres up the head, top to bottom green, red, yellow, as the HUD card shows them.
constexpr float kFaceBottom = 3.85f, kFaceTop = 4.95f, kFaceZ = -0.235f;
constexpr float kLampY[3] = {4.77f, 4.03f, 4.40f}; // by aspect: green, yellow, red
constexpr int kTexW = 16, kTexH = 48;

float lampRow(int aspect) {
    return (kLampY[aspect] - kFaceBottom) / (kFaceTop - kFaceBottom) * float(kTexH);
}

// Mast, head and hoods as the first sub-mesh, the lamp face (facing -z, towards the train) as
// the second.
MeshPtr signalMesh() {
    static MeshPtr mesh;
    if (mesh) return mesh;
    mesh = std::make_shared<Mesh>();
    mesh->name = "Signal";
    const Color mast = Color::bytes(120, 124, 128), head = Color::bytes(24, 24, 26);
    appendBox(*mesh, {0, 0.1f, 0}, {0.7f, 0.2f, 0.7f}, Color::bytes(150, 146, 140)); // footing
    appendBox(*mesh, {0, 2.0f, 0}, {0.16f, 3.8f, 0.16f}, mast);
    appendBox(*mesh, {0, 4.4f, -0.1f}, {0.52f, 1.3f, 0.22f}, head);
    // A white-edged backboard behind the head, so the head stands out against the sky and trees.
    appendBox(*mesh, {0, 4.4f, 0.04f}, {0.8f, 1.6f, 0.04f}, Color::bytes(230, 230, 226));
    appendBox(*mesh, {0, 4.4f, 0.015f}, {0.72f, 1.52f, 0.04f}, Color::bytes(18, 18, 20));
    for (float y : kLampY) // a hood over each lamp keeps the sun off it
        appendBox(*mesh, {0, y + 0.17f, -0.33f}, {0.34f, 0.03f, 0.2f}, head);
    appendBox(*mesh, {0, 5.1f, -0.1f}, {0.6f, 0.06f, 0.35f}, head);
    // A ladder up the back of the mast to the head.
    for (float x : {-0.2f, 0.2f})
        appendBox(*mesh, {x, 2.0f, 0.28f}, {0.04f, 3.6f, 0.04f}, mast);
    for (float y = 0.6f; y < 3.7f; y += 0.35f)
        appendBox(*mesh, {0, y, 0.28f}, {0.4f, 0.03f, 0.03f}, mast);
    appendBox(*mesh, {0, 3.75f, 0.14f}, {0.44f, 0.04f, 0.32f}, mast);
    auto first = uint32_t(mesh->indices.size());
    addQuad(*mesh, {-0.18f, kFaceBottom, kFaceZ}, {0.18f, kFaceBottom, kFaceZ}, {0.18f, kFaceTop, kFaceZ},
            {-0.18f, kFaceTop, kFaceZ}, Color::white(), {0, 0, -1});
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

// Three round lenses on a black face; the lens of the aspect lit, the others dark glass.
TexturePtr paintAspect(int aspect) {
    static constexpr Color lit[3] = {Color::bytes(40, 255, 90), Color::bytes(255, 200, 40),
                                     Color::bytes(255, 40, 30)};
    static constexpr Color dark[3] = {Color::bytes(14, 34, 20), Color::bytes(38, 30, 10),
                                      Color::bytes(38, 12, 12)};
    auto t = std::make_shared<Texture>(kTexW, kTexH, Color::bytes(10, 10, 12));
    t->name = std::string("Signal ") + (aspect == 0 ? "green" : aspect == 1 ? "yellow" : "red");
    t->repeat = false;
    const float r = 6.2f, cx = kTexW / 2.0f;
    for (int a = 0; a < 3; ++a) {
        const float cy = lampRow(a);
        for (int y = 0; y < kTexH; ++y)
            for (int x = 0; x < kTexW; ++x) {
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
                const float cover = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
                if (cover <= 0) continue;
                Color c = a == aspect ? lit[a] : dark[a];
                if (a == aspect && d < r * 0.45f)
                    c = Color(0.5f + c.r * 0.5f, 0.5f + c.g * 0.5f, 0.5f + c.b * 0.5f);
                const Color under = Color::bytes(10, 10, 12);
                t->setPixel(x, y,
                            Color(under.r + (c.r - under.r) * cover, under.g + (c.g - under.g) * cover,
                                  under.b + (c.b - under.b) * cover));
            }
    }
    t->touch();
    return t;
}

game::Signal::state authoredAspect(int role) {
    // Station signals hold the train until its stop is done; the line's own signals start at
    // stop and the cycle clears them as the drive begins.
    return role == game::Signal::caution ? game::Signal::yellow : game::Signal::red;
}

} // namespace

TexturePtr SignalBuilder::aspectTexture(int aspect) {
    VELMORA_ASSERT(aspect >= 0 && aspect <= 2, "no aspect " + std::to_string(aspect));
    static const std::array<TexturePtr, 3> all = {paintAspect(0), paintAspect(1), paintAspect(2)};
    return all[size_t(aspect)];
}

SignalBuilder::SignalBuilder(const TrackLayout& layout) : layout_(layout) {}

GameObject* SignalBuilder::build(GameObject* parent, const SplineGroup& main) const {
    GameObject* root = GameObject::Create("Signals", parent);
    const RouteData& data = layout_.data();
    auto body = vertexColourMaterial("Signal");
    for (int dir = 0; dir < 2; ++dir) {
        Spline* s = main.get(dir);
        if (!s) continue;
        const float front = game::SignalManager::bufferLimits[data.route][dir].front;
        // The mast stands on the train's right, away from the other track.
        float across = float(layout_.signalSide(dir)) * (dir == 0 ? 1.0f : -1.0f) * kSideDistance;
        for (int i = 0; i < 18; ++i) {
            const SignalRow& row = data.signals[dir][i];
            const float along = std::min(row.position, front + kPastBuffer);
            // Past the spline's end the line goes on straight.
            const float onSpline = std::min(along, s->Length() - 1);
            float t = s->DistanceToParameter(onSpline);
            Quaternion q = s->GetOrientation(t);
            Vector3 at = s->GetPosition(t) + q * Vector3(across, 0, along - onSpline);
            GameObject* go = GameObject::Create(
                (dir == 0 ? "SignalForward" : "SignalReverse") + std::to_string(i + 1), root);
            go->tag = "Signal";
            go->transform.setPosition(at);
            go->transform.setRotation(q);
            auto* signal = go->AddComponent<game::Signal>();
            signal->signalType = static_cast<game::Signal::type>(row.role);
            signal->direction = dir == 0 ? game::Signal::forward : game::Signal::reverse;
            signal->position = row.position;
            signal->currentState = authoredAspect(row.role);
            auto* r = go->AddComponent<MeshRenderer>();
            r->mesh = signalMesh();
            // The face is unlit, so the lit lens reads at night; its glow follows the lens and
            // carries through fog further than the mast it stands on.
            auto lamp = vertexColourMaterial("Signal face", false);
            lamp->mainTexture = aspectTexture(signal->currentState);
            lamp->emission = Color(0.8f, 0.8f, 0.8f);
            lamp->emissionByTexture = true;
            lamp->emissionFog = 0.3f;
            r->materials = {body, lamp};
            r->cullDistance = 900;
            // Signals past a station signal beyond the buffer are never approached: they keep
            // their place in the count but are not drawn beside a terminus's platform.
            if (row.role != game::Signal::station && row.position > front) r->setEnabled(false);
        }
    }
    return root;
}

} // namespace velmora::authoring
