/*
 * Turns a camera's settings into view and projection matrices, and maps points between screen
 * pixels and the world. Both directions use the same pixel viewport and matrices, so they stay
 * inverses as long as neither is changed alone. Nothing is cached: the transform, fields and
 * screen size are read afresh on each call.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace velmora {

namespace {
Rect pixelViewport(const Camera& c) {
    return {c.viewport.x * Screen::width, c.viewport.y * Screen::height, c.viewport.width * Screen::width,
            c.viewport.height * Screen::height};
}
} // namespace

float Camera::effectiveAspect() const {
    if (aspect > 0) return aspect;
    Rect vp = pixelViewport(*this);
    return vp.height > 0 ? vp.width / vp.height : 1.0f;
}

Matrix4 Camera::viewMatrix() const {
    // The camera looks along its +Z; GL's view space looks along -Z, hence the flip.
    const Transform& t = transform();
    // The transform's scale is left out, so a scaled object does not stretch the view.
    Matrix4 world = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::projectionMatrix() const {
    float a = effectiveAspect();
    if (orthographic) {
        float h = orthographicSize;
        return glm::ortho(-h * a, h * a, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * math::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    Rect vp = pixelViewport(*this);
    // Pixels become -1 to 1 across the viewport: 600 in one 800 wide at x = 0 gives 0.5. An empty
    // viewport gives the centre.
    float nx = vp.width > 0 ? (screen.x - vp.x) / vp.width * 2.0f - 1.0f : 0.0f;
    float ny = vp.height > 0 ? (screen.y - vp.y) / vp.height * 2.0f - 1.0f : 0.0f;
    Matrix4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vector4 nearP = inv * Vector4(nx, ny, -1, 1);
    Vector4 farP = inv * Vector4(nx, ny, 1, 1);
    Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
    Ray r;
    r.origin = a;
    r.direction = glm::normalize(b - a);
    return r;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Ray r = ScreenPointToRay({screen.x, screen.y});
    Vector3 fwd = transform().forward();
    if (orthographic) {
        // The ray starts on the near plane; `z` counts from the camera.
        float along = glm::dot(r.origin - transform().position(), fwd);
        return r.origin + fwd * (screen.z - along);
    }
    float cosA = glm::dot(r.direction, fwd);
    Vector3 camPos = transform().position();
    // `z` is depth along the forward axis, so an oblique ray must run further: at 60 degrees cosA
    // is 0.5, and z = 10 needs 20 units.
    return camPos + r.direction * (cosA > 1e-6f ? screen.z / cosA : screen.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector4 clip = projectionMatrix() * viewMatrix() * Vector4(world, 1);
    // Keeps the division finite in the camera's own plane. Behind a perspective camera w is
    // negative and x and y come out mirrored; the returned depth is then negative too.
    float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    Vector3 ndc = Vector3(clip) / w;
    Rect vp = pixelViewport(*this);
    float depth = glm::dot(world - transform().position(), transform().forward());
    return {vp.x + (ndc.x + 1) * 0.5f * vp.width, vp.y + (ndc.y + 1) * 0.5f * vp.height, depth};
}

Camera* Camera::main() {
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (auto* c = go->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    forEachInstance([&](Camera& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    // Stable, so cameras of equal depth keep the order they were collected in.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

} // namespace velmora
