/*
 * Turns pointer positions into values and values into anchors, for sliders and, through
 * SliderAxis, for scroll bars. A press or drag becomes a 0-1 share of the track in along(), then
 * goes to setValue(), which clamps, rounds, refreshes the parts and runs the handlers if the value
 * changed. refreshParts() goes the other way, from the value to the anchors of fill and handle.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {
bool reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int axisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
} // namespace

float SliderAxis::along(const GameObject& track, Vector2 screen, SliderDirection dir) {
    WidgetPlacement p = RectTransform::placementOf(track);
    Vector2 local = Vector2(glm::inverse(p.toScreen) * glm::vec3(screen, 1));
    int axis = axisOf(dir);
    float start = axis == 0 ? p.local.x : p.local.y;
    float length = axis == 0 ? p.local.width : p.local.height;
    // A track without length would divide by zero; it counts as 0 before any reversal.
    float t = length > 0 ? (local[axis] - start) / length : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return reversed(dir) ? 1 - t : t;
}

void SliderAxis::anchor(RectTransform& rt, SliderDirection dir, float lo, float hi) {
    int axis = axisOf(dir);
    // Mirroring also swaps the ends, so the lower anchor stays the lower one: 0.2 to 0.5 becomes
    // 0.5 to 0.8.
    if (reversed(dir)) {
        float l = 1 - hi;
        hi = 1 - lo;
        lo = l;
    }
    rt.anchorMin[axis] = lo;
    rt.anchorMax[axis] = hi;
}

float Slider::clampValue(float v) const {
    // minValue may be the larger of the two, while std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    // With wholeNumbers, small drags round to the same value and end here, so the handlers run
    // once per step.
    if (v == value_) return;
    value_ = v;
    refreshParts();
    invoke(onValueChanged, where("onValueChanged"), value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    refreshParts();
}

float Slider::normalizedValue() const {
    // A falling range works too: minValue 10, maxValue 0 and value 4 give -6 / -10 = 0.6. Equal
    // bounds give 0 instead of a division by zero.
    return maxValue == minValue ? 0 : std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::setFromPointer(Vector2 screen) {
    // The handle's or the fill's parent is the track; otherwise the slider itself.
    const GameObject* track = gameObject();
    if (GameObject* h = handleRect.empty() ? nullptr : part(handleRect); h && h->parent())
        track = h->parent();
    else if (GameObject* f = fillRect.empty() ? nullptr : part(fillRect); f && f->parent())
        track = f->parent();
    setNormalizedValue(SliderAxis::along(*track, screen, direction));
}

void Slider::handlePointerDown(const PointerEvent& e) {
    Selectable::handlePointerDown(e);
    setFromPointer(e.position);
}

void Slider::handleDrag(const PointerEvent& e) {
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::refreshParts() {
    float t = normalizedValue();
    if (GameObject* f = fillRect.empty() ? nullptr : part(fillRect))
        if (auto* rt = f->GetComponent<RectTransform>()) SliderAxis::anchor(*rt, direction, 0, t);
    if (GameObject* h = handleRect.empty() ? nullptr : part(handleRect))
        if (auto* rt = h->GetComponent<RectTransform>()) SliderAxis::anchor(*rt, direction, t, t);
}

} // namespace velmora
