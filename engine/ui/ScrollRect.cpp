/*
 * Scrolls content behind a viewport by changing the content's anchoredPosition. No scroll offset
 * is stored: extent() measures both boxes afresh in the viewport's local space, and the position
 * getters, the setters and scrollBy() all work from that measurement. Drags and scrollToShow()
 * become deltas for scrollBy(), which holds the content within its ends. The bars have no callback
 * here; sync() compares each bar's value with the one it last wrote, so a moved bar takes effect
 * at the next sync().
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <algorithm>

namespace velmora {

namespace {
// An empty path gives the object itself, so callers for which empty means none must test for that
// first.
GameObject* below(const GameObject& go, const std::string& path) {
    if (path.empty()) return const_cast<GameObject*>(&go);
    Transform* t = go.transform.Find(path);
    return t ? t->gameObject() : nullptr;
}
} // namespace

// Maps the content's four screen corners back through the inverse of the viewport's transform and
// boxes them, so both boxes are in the same units whatever the canvas scale or rotation. `valid`
// stays false when `content` is empty or either path leads nowhere; callers check it before using
// the numbers.
ScrollRect::Extent ScrollRect::extent() const {
    Extent e;
    GameObject* c = content.empty() ? nullptr : below(*gameObject(), content);
    GameObject* v = below(*gameObject(), viewport);
    if (!c || !v) return e;
    WidgetPlacement pv = RectTransform::placementOf(*v);
    WidgetPlacement pc = RectTransform::placementOf(*c);
    glm::mat3 toView = glm::inverse(pv.toScreen);
    auto corners = pc.screenCorners();
    e.contentMin = e.contentMax = Vector2(toView * glm::vec3(corners[0], 1));
    for (const Vector2& s : corners) {
        Vector2 p = Vector2(toView * glm::vec3(s, 1));
        e.contentMin = glm::min(e.contentMin, p);
        e.contentMax = glm::max(e.contentMax, p);
    }
    e.viewMin = {pv.local.x, pv.local.y};
    e.viewMax = e.viewMin + Vector2(pv.local.width, pv.local.height);
    e.valid = true;
    return e;
}

float ScrollRect::normalized(int axis) const {
    Extent e = extent();
    if (!e.valid) return 0;
    // What the content has beyond the view: 300 high in a view of 100 leaves a room of 200, and a
    // content top 50 above the view's top then reads 1 - 50 / 200 = 0.75.
    float room = (e.contentMax[axis] - e.contentMin[axis]) - (e.viewMax[axis] - e.viewMin[axis]);
    // Content that fits leaves nothing to divide by; it reads as resting at its top or left end.
    if (room <= 0) return axis == 1 ? 1.0f : 0.0f;
    // Horizontal: 0 with the content's left edge at the view's; vertical: 1 with the tops level.
    float n =
        axis == 0 ? (e.viewMin[0] - e.contentMin[0]) / room : 1 - (e.contentMax[1] - e.viewMax[1]) / room;
    return std::clamp(n, 0.0f, 1.0f);
}

// Unlike scrollBy(), this does not look at the `horizontal` and `vertical` switches.
void ScrollRect::setNormalized(int axis, float n) {
    Extent e = extent();
    if (!e.valid) return;
    n = std::clamp(n, 0.0f, 1.0f);
    float room = (e.contentMax[axis] - e.contentMin[axis]) - (e.viewMax[axis] - e.viewMin[axis]);
    if (room <= 0) return;
    // The inverse of normalized(), as the content's low edge: with a view from 0 to 100, content
    // 300 high and n = 0.75 it is 100 + 50 - 300 = -150, which puts the top at 150.
    float want = axis == 0 ? e.viewMin[0] - n * room
                           : e.viewMax[1] + (1 - n) * room - (e.contentMax[1] - e.contentMin[1]);
    Vector2 delta{0, 0};
    delta[axis] = want - e.contentMin[axis];
    if (auto* rt = below(*gameObject(), content)->GetComponent<RectTransform>())
        rt->anchoredPosition += delta;
}

float ScrollRect::verticalNormalizedPosition() const {
    return normalized(1);
}
void ScrollRect::setVerticalNormalizedPosition(float n) {
    setNormalized(1, n);
}
float ScrollRect::horizontalNormalizedPosition() const {
    return normalized(0);
}
void ScrollRect::setHorizontalNormalizedPosition(float n) {
    setNormalized(0, n);
}

void ScrollRect::scrollBy(Vector2 delta) {
    GameObject* c = content.empty() ? nullptr : below(*gameObject(), content);
    auto* rt = c ? c->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    Extent e = extent();
    if (!e.valid) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float room = (e.contentMax[axis] - e.contentMin[axis]) - (e.viewMax[axis] - e.viewMin[axis]);
        if (room <= 0) continue;
        // The content's low edge stays between view low - room and view low.
        float lo = e.viewMin[axis] - room, hi = e.viewMin[axis];
        if (axis == 1) lo = e.viewMax[1] - (e.contentMax[1] - e.contentMin[1]), hi = lo + room;
        // Clamping the target, not the delta, cuts a move short at the end: in a range of -200 to
        // 0, a low edge at -190 with a delta of -30 moves by only -10.
        float target = std::clamp(e.contentMin[axis] + delta[axis], lo, hi);
        rt->anchoredPosition[axis] += target - e.contentMin[axis];
    }
}

void ScrollRect::scrollToShow(const GameObject& child) {
    GameObject* v = below(*gameObject(), viewport);
    if (!v) return;
    WidgetPlacement pv = RectTransform::placementOf(*v);
    WidgetPlacement pc = RectTransform::placementOf(child);
    glm::mat3 toView = glm::inverse(pv.toScreen);
    auto corners = pc.screenCorners();
    Vector2 lo = Vector2(toView * glm::vec3(corners[0], 1)), hi = lo;
    for (const Vector2& s : corners) {
        Vector2 p = Vector2(toView * glm::vec3(s, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Vector2 viewLo{pv.local.x, pv.local.y}, viewHi = viewLo + Vector2(pv.local.width, pv.local.height);
    Vector2 delta{0};
    for (int axis = 0; axis < 2; ++axis) {
        // Taller than the view: its top (or left) edge in view.
        bool tooBig = hi[axis] - lo[axis] > viewHi[axis] - viewLo[axis];
        // The top and left edges are tested first and win for a child that is too big. A child
        // from -30 to 10 in a view from 0 to 100 falls to the second test and moves up by 30.
        if (axis == 1 ? (hi[1] > viewHi[1] || tooBig) : (lo[0] < viewLo[0] || tooBig))
            delta[axis] = axis == 1 ? viewHi[1] - hi[1] : viewLo[0] - lo[0];
        else if (axis == 1 ? lo[1] < viewLo[1] : hi[0] > viewHi[0])
            delta[axis] = axis == 1 ? viewLo[1] - lo[1] : viewHi[0] - hi[0];
    }
    if (delta != Vector2(0)) scrollBy(delta);
}

Scrollbar* ScrollRect::bar(int axis) const {
    const std::string& path = axis == 0 ? horizontalScrollbar : verticalScrollbar;
    if (path.empty()) return nullptr;
    GameObject* go = below(*gameObject(), path);
    return go ? go->GetComponent<Scrollbar>() : nullptr;
}

void ScrollRect::sync() {
    Extent e = extent();
    if (!e.valid) return;
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* b = bar(axis);
        if (!b) continue;
        // A bar moved by the player since the view last wrote it moves the content.
        if (lastBar_[axis] >= 0 && b->value() != lastBar_[axis]) setNormalized(axis, b->value());
        float view = e.viewMax[axis] - e.viewMin[axis], all = e.contentMax[axis] - e.contentMin[axis];
        // The size is set before the value because setValueWithoutNotify() places the handle from
        // both.
        b->size = all > 0 ? std::clamp(view / all, 0.0f, 1.0f) : 1.0f;
        b->setValueWithoutNotify(normalized(axis));
        // Remembering the value as the bar holds it keeps the view's own update from passing for
        // the player's at the next sync().
        lastBar_[axis] = b->value();
    }
}

void ScrollRect::handlePointerDown(const PointerEvent&) {}

void ScrollRect::handleDrag(const PointerEvent& e) {
    GameObject* v = below(*gameObject(), viewport);
    if (!v) return;
    WidgetPlacement pv = RectTransform::placementOf(*v);
    glm::mat3 inv = glm::inverse(pv.toScreen);
    // The third component of 0 makes this a direction: scale and rotation apply, the translation
    // does not.
    Vector2 d = Vector2(inv * glm::vec3(e.delta, 0));
    scrollBy(d);
}

} // namespace velmora
