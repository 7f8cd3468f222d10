/*
 * Fits the two levers into the lower right of the HUD camera's view. Awake fills in the references
 * left unset; place then runs on enabling and at each LateUpdate, so a resized window is followed.
 * It takes the lever scale from scaleFor, which builds on topFor, and turns reference pixels into
 * world units.
 */
#include "authoring/drive/HudLevers.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace velmora::authoring {

float HudLevers::topFor(float referenceHeight) {
    return std::min(referenceHeight - kBelowTop, kMessageLine * referenceHeight - kBelowMessageLine);
}

// Full size starts at a height of 820: 0.9 * 820 - 238 = 500, less 152 leaves 348, the plate
// height. At 720 only 258 remain, giving about 0.74.
float HudLevers::scaleFor(float referenceHeight) {
    return std::clamp((topFor(referenceHeight) - kBottom) / kPlateHeight, 0.1f, 1.0f);
}

void HudLevers::Awake() {
    if (!camera) camera = GetComponent<Camera>();
    if (!canvas) canvas = GetComponentInChildren<Canvas>(true);
    if (!throttle)
        if (Transform* t = transform().Find("Throttle")) throttle = t->gameObject();
    if (!brake)
        if (Transform* t = transform().Find("Brake")) brake = t->gameObject();
}

void HudLevers::place() {
    if (!camera || !canvas || Screen::height <= 0) return;
    const float s = canvas->scaleFactor();
    const float size = camera->orthographicSize;
    const float referenceHeight = static_cast<float>(Screen::height) / s;
    // World units per reference pixel at the levers' depth (the camera is orthographic).
    const float unit = 2 * size / referenceHeight;
    const float k = scaleFor(referenceHeight);
    const float right = size * camera->effectiveAspect();
    // The margin is not scaled by k, so the plate's right edge stays put when the levers shrink.
    const float x = right - (kRightMargin + kPlateRight * k) * unit;
    const float y = -size + (kBottom + kPlateBelow * k) * unit;
    const float scale = kPixelsPerUnit * unit * k;
    auto put = [&](GameObject* g, float at) {
        if (!g) return;
        const float z = g->transform.localPosition().z;
        g->transform.setLocalPosition({at, y, z});
        g->transform.setLocalScale({scale, scale, scale});
    };
    put(throttle.get(), x);
    put(brake.get(), x - kBrakeLeftOfThrottle * k * unit);
}

} // namespace velmora::authoring
