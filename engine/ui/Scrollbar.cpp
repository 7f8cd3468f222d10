/*
 * Keeps a 0-1 value and shows it by anchoring the handle inside its parent. The handle takes up
 * `size` of the track, so its start travels only over the remaining 1 - size; setFromPointer() and
 * refreshParts() both rely on that rule and must agree. Both setters move the handle, but only
 * setValue() runs the handlers.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace velmora {

void Scrollbar::setValue(float v) {
    // NaN would pass through std::clamp and then differ from itself in the test below.
    v = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    refreshParts();
    invoke(onValueChanged, where("onValueChanged"), value_);
}

void Scrollbar::setValueWithoutNotify(float v) {
    value_ = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
    refreshParts();
}

void Scrollbar::setFromPointer(Vector2 screen, bool keepGrip) {
    GameObject* handle = handleRect.empty() ? nullptr : part(handleRect);
    const GameObject* track = handle && handle->parent() ? handle->parent() : gameObject();
    float t = SliderAxis::along(*track, screen, direction);
    float s = std::clamp(size, 0.0f, 1.0f);
    float start = value_ * (1 - s);
    // With size 0.2 and value 0.5 the handle spans 0.4 to 0.6: a press at 0.55 gives a grip of
    // 0.75, and (0.55 - 0.15) / 0.8 is 0.5 again, so the handle does not jump. A press off the
    // handle takes it by its middle.
    if (!keepGrip) grip_ = t >= start && t <= start + s && s > 0 ? (t - start) / s : 0.5f;
    if (s >= 1) return; // the handle fills the bar: nothing to scroll
    setValue((t - grip_ * s) / (1 - s));
}

void Scrollbar::handlePointerDown(const PointerEvent& e) {
    Selectable::handlePointerDown(e);
    setFromPointer(e.position, false);
}

void Scrollbar::handleDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position, true);
}

void Scrollbar::refreshParts() {
    if (GameObject* h = handleRect.empty() ? nullptr : part(handleRect))
        if (auto* rt = h->GetComponent<RectTransform>()) {
            float s = std::clamp(size, 0.0f, 1.0f);
            float lo = value_ * (1 - s);
            SliderAxis::anchor(*rt, direction, lo, lo + s);
        }
}

} // namespace velmora
