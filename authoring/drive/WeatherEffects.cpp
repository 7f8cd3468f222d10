#include "authoring/drive/WeatherEffects.h"

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "game/drive/DriveOrder.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace velmora::authoring {

namespace {

float smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// How lit the scene is: the ambient light and every sun shining (a flash too).
float sceneLight() {
    float level = luminance(RenderSettings::ambientLight);
    Registered<Light>::forEachInstance([&](const Light& l) {
        if (l.type == LightType::Directional && l.isActiveAndEnabled())
            level += 0.6f * l.intensity * luminance(l.color);
    });
    return level;
}

} // namespace

Vector3 RainStreaks::wrapped(Vector3 base, Vector3 velocity, double time, Vector3 centre, Vector3 half) {
    const Vector3 size = half * 2.0f;
    const Vector3 low = centre - half;
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
        // The fall so far, folded into the box in double: hours of it keep their centimetres.
        const double s = size[i];
        const double travelled = std::fmod(double(velocity[i]) * time, s);
        double p = std::fmod(double(base[i]) + travelled - double(low[i]), s);
        if (p < 0) p += s;
        out[i] = low[i] + float(p);
    }
    return out;
}

int RainStreaks::executionOrder() const {
    return game::DriveOrder::effects;
}

void RainStreaks::Awake() {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Vector3 size = look.half * 2.0f;
    drops_.resize(static_cast<size_t>(std::max(look.count, 0)));
    lengths_.resize(drops_.size());
    for (size_t i = 0; i < drops_.size(); ++i) {
        drops_[i] = {unit(rng) * size.x, unit(rng) * size.y, unit(rng) * size.z};
        lengths_[i] = 0.7f + 0.6f * unit(rng);
    }
    // Four corners a streak; the triangles never change, only where the corners stand.
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = name();
    const size_t n = drops_.size() * 4;
    mesh_->positions.assign(n, Vector3(0));
    mesh_->normals.assign(n, Vector3(0, 1, 0));
    mesh_->colors.assign(n, Color::clear());
    mesh_->indices.reserve(drops_.size() * 6);
    for (uint32_t i = 0; i < drops_.size(); ++i) {
        const uint32_t v = i * 4;
        mesh_->indices.insert(mesh_->indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    // Spread over the box until the first frame places them, so the bounds are the field's.
    for (size_t i = 0; i < drops_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            mesh_->positions[i * 4 + size_t(k)] = drops_[i] - look.half;
    material_ = Material::make(look.grey, false);
    material_->name = "Rain";
    material_->transparent = true;
    material_->doubleSided = true;
    auto* r = gameObject()->AddComponent<MeshRenderer>();
    r->mesh = mesh_;
    r->setMaterial(material_);
}

void RainStreaks::findCover() {
    coverFound_ = true;
    GameObject* root = GameObject::Find("Bounds");
    if (!root) return;
    for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>(true)) {
        cover_.push_back(box->worldBox());
        coverBounds_.push_back(cover_.back().bounds());
    }
}

void RainStreaks::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // The field goes with the camera; its streaks stand in the world.
    transform().setPosition(cam->transform().position());
    transform().setRotation(Quaternion(1, 0, 0, 0));
    RenderSystem* render = RenderSystem::current();
    if (!alwaysBuild && (!render || !render->backend().drawsPixels())) return;
    build(*cam);
}

void RainStreaks::build(const Camera& cam) {
    if (!coverFound_) findCover();
    const Vector3 eye = cam.transform().position();
    const Vector3 centre = eye + cam.transform().forward() * look.lookAhead;
    const Vector3 vel = velocity();
    const float speed = glm::length(vel);
    const Vector3 along = speed > 0 ? vel / speed : Vector3(0, -1, 0);
    // A pixel's width at one metre from the camera.
    const float pixel =
        2.0f * std::tan(cam.fieldOfView * 0.5f * math::kDeg2Rad) / float(std::max(Screen::height, 1));

    // Only the covered places the box reaches are tested.
    Bounds field{centre - look.half - Vector3(1), centre + look.half + Vector3(1)};
    std::vector<const OrientedBox*> near;
    for (size_t i = 0; i < cover_.size(); ++i) {
        const Bounds& b = coverBounds_[i];
        if (b.max.x >= field.min.x && b.min.x <= field.max.x && b.max.y >= field.min.y &&
            b.min.y <= field.max.y && b.max.z >= field.min.z && b.min.z <= field.max.z)
            near.push_back(&cover_[i]);
    }

    const float lightLevel = std::clamp(sceneLight() * 1.8f, 0.25f, 1.0f);
    material_->color = {look.grey.r * lightLevel, look.grey.g * lightLevel, look.grey.b * lightLevel, 1};

    // Looking along the fall (the overhead view) every streak runs out from the middle of the
    // picture: fainter then, so the rain stays rain and not a rush of lines.
    const float alongView = glm::dot(cam.transform().forward(), along);
    const float alpha = look.alpha * (1 - 0.6f * alongView * alongView);

    Mesh& m = *mesh_;
    const double time = Time::time;
    shown_ = 0;
    const float reach = std::min(look.half.x, look.half.z);
    // The fall so far less the box's low corner, folded once for every drop (as wrapped() does).
    const Vector3 size = look.half * 2.0f, low = centre - look.half;
    Vector3 shift;
    for (int k = 0; k < 3; ++k)
        shift[k] = float(
            std::fmod(std::fmod(double(vel[k]) * time, double(size[k])) - double(low[k]), double(size[k])));
    for (size_t i = 0; i < drops_.size(); ++i) {
        Vector3 head = drops_[i] + shift; // within (-size, 2 size)
        for (int k = 0; k < 3; ++k) {
            if (head[k] < 0) head[k] += size[k];
            if (head[k] >= size[k]) head[k] -= size[k];
        }
        head += low;
        Vector3* corner = &m.positions[i * 4];
        Color* colour = &m.colors[i * 4];
        const Vector3 fromEye = head - eye;
        const float across = std::sqrt(fromEye.x * fromEye.x + fromEye.z * fromEye.z);
        const float distance = glm::length(fromEye);
        // Fades: in past the inner radius and away from the camera, out towards the box's sides,
        // its top and its bottom (where streaks wrap).
        const float v = (head.y - (centre.y - look.half.y)) / (2 * look.half.y);
        float fade = smooth(0, 0.12f, v) * (1 - smooth(0.85f, 1, v));
        fade *= 1 - smooth(0.75f * reach, reach,
                           std::sqrt((head.x - centre.x) * (head.x - centre.x) +
                                     (head.z - centre.z) * (head.z - centre.z)));
        fade *= smooth(0.35f, 1.2f, distance);
        if (look.innerRadius > 0) fade *= smooth(look.innerRadius, look.innerRadius + 3, across);
        bool covered = false;
        for (const OrientedBox* b : near)
            if (b->contains(head)) {
                covered = true;
                break;
            }
        if (fade <= 0.01f || covered) {
            // Folded to a point: nothing to draw.
            for (int k = 0; k < 4; ++k) {
                corner[k] = Vector3(0);
                colour[k] = Color::clear();
            }
            continue;
        }
        ++shown_;
        const Vector3 tail = head - along * (speed * look.exposure * lengths_[i]);
        const Vector3 mid = (head + tail) * 0.5f;
        Vector3 side = glm::cross(along, eye - mid);
        const float sideLength = glm::length(side);
        side = sideLength > 1e-6f ? side / sideLength : cam.transform().right();
        const float halfWidth = 0.5f * std::max(look.minWidth, look.pixelWidth * pixel * distance);
        side *= halfWidth;
        // Local space: the object stands at the eye.
        corner[0] = head - side - eye;
        corner[1] = head + side - eye;
        corner[2] = tail - side - eye;
        corner[3] = tail + side - eye;
        const Color lit{1, 1, 1, alpha * fade};
        colour[0] = colour[1] = lit;
        colour[2] = colour[3] = Color{1, 1, 1, 0};
    }
    m.touch();
}

namespace {

GameObject* field(const char* name, GameObject* parent, const RainLook& look, uint32_t seed) {
    // The look is set before the component wakes (Awake builds from it): made on a hidden
    // object, woken when shown.
    GameObject* g = GameObject::Create(name, parent);
    g->SetActive(false);
    auto* streaks = g->AddComponent<RainStreaks>();
    streaks->look = look;
    streaks->seed = seed;
    g->SetActive(true);
    return g;
}

GameObject* effect(const char* name, const char* loop, float volume, const RainLook& far,
                   const RainLook& near, uint32_t seed) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    auto* sound = g->AddComponent<AudioSource>();
    sound->clip = Resources::Load<AudioClip>(loop);
    sound->loop = true;
    sound->volume = volume;
    // Back out of a tunnel the rain is heard again.
    sound->playOnAwake = true;
    field("FX_Rain1", g, far, seed);
    field("FX_Rain2", g, near, seed + 1);
    return g;
}

} // namespace

WeatherEffects buildWeatherEffects() {
    WeatherEffects out;
    out.rain = effect("Rain", "rain", 0.7f, kRainFar, kRainNear, 4101);
    out.storm = effect("Storm", "storm", 1.0f, kStormFar, kStormNear, 4201);
    // Shown in the scene: the zones find it by name (only shown objects are found) and hide it
    // until the camera is under cover. The listener is off while the scene loads.
    out.outside = GameObject::Create("RainOutside");
    auto* sound = out.outside->AddComponent<AudioSource>();
    sound->clip = Resources::Load<AudioClip>("rain");
    sound->loop = true;
    sound->volume = 0.35f; // heard from under the cover
    sound->playOnAwake = true;
    field("FX_RainOutside", out.outside, kRainBeyondCover, 4301);
    return out;
}

} // namespace velmora::authoring
