#pragma once
// A view into the scene. Cameras draw in order of `depth` (lowest first); each draws the layers
// in its culling mask. Screen coordinates are pixels, origin bottom left.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Registered.h"

#include <cstdint>
#include <vector>

namespace velmora {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component, public Registered<Camera> {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    float aspect = 0;           // 0: the screen's
    float depth = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClear clearFlags = CameraClear::Skybox;
    // With a skybox clear: the sky is drawn over the whole view first, as the clear itself,
    // rather than after the opaque surfaces where nothing covered the far plane.
    bool clearWithSkybox = false;
    Color backgroundColor = Color::bytes(49, 77, 121);
    Rect viewport{0, 0, 1, 1}; // normalised

    float effectiveAspect() const;
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix() const;
    Ray ScreenPointToRay(Vector2 screen) const;
    // `screen.z` is the distance from the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // The camera tagged "MainCamera", if any.
    static Camera* main();
    // Every enabled camera, by depth.
    static std::vector<Camera*> allCameras();
};

} // namespace velmora
