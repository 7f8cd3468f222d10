#pragma once
// Keeps the HUD levers (3-D objects seen by "Camera HUD") anchored to the bottom right of the
// screen, the way the canvas keeps its widgets: sized and placed in the HUD canvas's reference
// pixels, converted through the HUD camera's orthographic size and aspect, whatever the window.
// A screen too short for the full lever between the door button and the top-right cards gets a
// smaller one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velmora {
class Camera;
class Canvas;
} // namespace velmora

namespace velmora::authoring {

class HudLevers : public Component {
  public:
    Ref<Camera> camera;       // "Camera HUD"
    Ref<Canvas> canvas;       // the HUD's read-outs, whose reference pixels the levers keep to
    Ref<GameObject> throttle; // "Throttle"
    Ref<GameObject> brake;    // "Brake"

    // The levers as built (scale 1), in reference pixels; 120 of them make one world unit of
    // the lever meshes.
    static constexpr float kPixelsPerUnit = 120;
    static constexpr float kRightMargin = 52;          // the throttle plate's right edge from the screen's
    static constexpr float kPlateHeight = 348;         // both plates
    static constexpr float kPlateRight = 72;           // the throttle plate's right edge from its origin
    static constexpr float kPlateBelow = 30;           // the plates' lower edge below their origin
    static constexpr float kBrakeLeftOfThrottle = 210; // origin to origin
    // Where the plates may stand, with a gap of 8: above the hint line "textBottom" (which tops the
    // door and reverse buttons), below the top-right cards and below the message band, whose
    // lower edge is 230 under 0.9 of the screen's height.
    static constexpr float kBottom = 152;
    static constexpr float kBelowTop = 234;
    static constexpr float kMessageLine = 0.9f, kBelowMessageLine = 238;

    // The plates' upper edge on a screen `referenceHeight` reference pixels high.
    static float topFor(float referenceHeight);
    // The levers' scale for a screen `referenceHeight` reference pixels high (at most 1).
    static float scaleFor(float referenceHeight);
    // Places both levers for the screen as it is now.
    void place();

    // Unset references are found below the component's own object: "Throttle", "Brake", its
    // camera and the canvas of its read-outs (so that a copy of the HUD wires its own).
    void Awake() override;
    void OnEnable() override { place(); }
    void LateUpdate() override { place(); }
};

} // namespace velmora::authoring
