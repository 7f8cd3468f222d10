/*
 * Works out where widgets lie by walking down from the root canvas, or from the screen if there is
 * none, composing one matrix per level. Layout groups run during the walk: each writes its
 * children's anchors and sizes before those children are read. Asking for a placement can
 * therefore change RectTransforms, and an arrange must not ask for its children's placements, as
 * that would lead back into itself.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora {

namespace {

glm::mat3 translation(Vector2 t) {
    glm::mat3 m(1.0f);
    // glm matrices are column-major, so index 2 is the third column, which holds the offset.
    m[2] = glm::vec3(t, 1);
    return m;
}

glm::mat3 scaling(Vector2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

glm::mat3 rotation(float radians) {
    glm::mat3 m(1.0f);
    float c = std::cos(radians), s = std::sin(radians);
    m[0] = {c, s, 0};
    m[1] = {-s, c, 0};
    return m;
}

// The turn about z of a transform's local rotation (widgets only turn in the screen's plane).
float zTurn(const Transform& t) {
    Quaternion q = t.localRotation();
    // An exact zero lets childPlacement skip the rotation matrix for unturned widgets.
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    Vector3 x = q * Vector3(1, 0, 0);
    return std::atan2(x.y, x.x);
}

// A disabled group counts as none, so its children keep their own rectangles.
LayoutGroup* activeGroup(const GameObject& go) {
    LayoutGroup* g = go.GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}

// The whole screen at one screen pixel per unit: the parent of root canvases and of strays.
WidgetPlacement screenPlacement() {
    WidgetPlacement p;
    p.local = {0, 0, float(Screen::width), float(Screen::height)};
    return p;
}

WidgetPlacement rootCanvasPlacement(const GameObject& go, Canvas& canvas) {
    float s = canvas.scaleFactor();
    WidgetPlacement p;
    // The canvas measures in its own units: a 1920 x 1080 screen at factor 2 is 960 x 540, and
    // toScreen doubles it back.
    p.local = {0, 0, float(Screen::width) / s, float(Screen::height) / s};
    p.toScreen = scaling({s, s});
    p.canvas = &canvas;
    if (LayoutGroup* g = activeGroup(go)) g->arrange(p.local);
    return p;
}

bool isRootCanvasObject(const GameObject& go) {
    Canvas* c = go.GetComponent<Canvas>();
    return c && c->isRootCanvas();
}

} // namespace

// Clockwise from the bottom left, as long as the widget is neither turned nor mirrored.
std::array<Vector2, 4> WidgetPlacement::screenCorners() const {
    return {toScreenPoint({local.x, local.y}), toScreenPoint({local.x, local.y + local.height}),
            toScreenPoint({local.x + local.width, local.y + local.height}),
            toScreenPoint({local.x + local.width, local.y})};
}

// The upright box around the corners, larger than a turned widget: a 100 x 100 square at 45
// degrees gives about 141 x 141.
Rect WidgetPlacement::screenBounds() const {
    auto c = screenCorners();
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// One step down the tree. The order matters: fit the widget to its content, read its fields, place
// it, then arrange its children inside the final rectangle.
WidgetPlacement RectTransform::childPlacement(const WidgetPlacement& parent, const GameObject& child) {
    WidgetPlacement p;
    p.canvas = parent.canvas;
    const Rect& area = parent.local;
    LayoutGroup* group = activeGroup(child);
    auto* rt = child.GetComponent<RectTransform>();

    // These defaults make an object without a RectTransform cover its parent's whole area, so
    // widgets can sit below plain objects.
    Vector2 amin{0, 0}, amax{1, 1}, pivot{0.5f, 0.5f}, pos{0, 0}, delta{0, 0}, scale{1, 1};
    if (rt) {
        if (group && group->fitToContent) {
            int axis = group->fitAxis();
            Vector2 areaSize{area.width, area.height};
            Vector2 own = (rt->anchorMax - rt->anchorMin) * areaSize + rt->sizeDelta;
            Vector2 content = group->contentSize(own);
            // Solves size = anchor span * area + sizeDelta for sizeDelta: content 500 in an area
            // of 300 with full-span anchors gives 200.
            rt->sizeDelta[axis] =
                content[axis] - (rt->anchorMax[axis] - rt->anchorMin[axis]) * areaSize[axis];
        }
        amin = rt->anchorMin;
        amax = rt->anchorMax;
        pivot = rt->pivot;
        pos = rt->anchoredPosition;
        delta = rt->sizeDelta;
        scale = Vector2(rt->localScale);
    }
    Vector2 origin{area.x, area.y}, extent{area.width, area.height};
    Vector2 lo = origin + amin * extent, hi = origin + amax * extent;
    Vector2 size = hi - lo + delta;
    // The pivot is taken within the anchor span, not the widget's size. In an area from -200 to
    // 200, anchors at 0.5 and position 30 put it at 30.
    Vector2 pivotAt = lo + (hi - lo) * pivot + pos;

    const Transform& t = child.transform;
    Vector3 tpos = t.localPosition();
    Vector3 tscale = t.localScale();
    pivotAt += Vector2(tpos.x, tpos.y);
    scale *= Vector2(tscale.x, tscale.y);

    // The local origin sits on the pivot, so turning and scaling happen about it. Scale stays out
    // of this rectangle and goes into toScreen.
    p.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Applied to a point from right to left: scale, turn, move to the pivot, then the parent's
    // matrix.
    glm::mat3 m = parent.toScreen * translation(pivotAt);
    if (float turn = zTurn(t); turn != 0) m = m * rotation(turn);
    p.toScreen = m * scaling(scale);
    if (group) group->arrange(p.local);
    return p;
}

// Nothing is cached: each call places all levels again and reruns their active groups, so the cost
// grows with depth and with the children of those groups.
WidgetPlacement RectTransform::placementOf(const GameObject& go) {
    // From the outermost canvas (or the screen) down to `go`.
    std::vector<const GameObject*> chain;
    const GameObject* top = nullptr;
    for (const GameObject* g = &go; g; g = g->parent()) {
        chain.push_back(g);
        if (isRootCanvasObject(*g)) {
            top = g;
            break;
        }
    }
    WidgetPlacement p;
    if (top) {
        // The root canvas is the last entry and gets its own placement, so it must not be placed
        // again as a child.
        chain.pop_back();
        p = rootCanvasPlacement(*top, *top->GetComponent<Canvas>());
    } else {
        p = screenPlacement();
    }
    // The chain was gathered from the widget upwards, so it is read backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = childPlacement(p, **it);
    return p;
}

Rect RectTransform::screenRect() const {
    return placementOf(*gameObject()).screenBounds();
}

// The rectangle in the parent's units, measured from the parent's bottom-left corner, without the
// widget's own turn or scale.
Rect RectTransform::rect() const {
    const GameObject& go = *gameObject();
    if (isRootCanvasObject(go)) return placementOf(go).local;
    WidgetPlacement parent = go.parent() ? placementOf(*go.parent()) : screenPlacement();
    // Called for its effect on sizeDelta; the result is dropped. The fields are read only after
    // this and the parent's placement, since either may rewrite them.
    childPlacement(parent, go); // a layout group of this widget may resize it first
    Vector2 origin{parent.local.x, parent.local.y}, extent{parent.local.width, parent.local.height};
    Vector2 lo = origin + anchorMin * extent, hi = origin + anchorMax * extent;
    Vector2 sz = hi - lo + sizeDelta;
    Vector2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    Vector3 tpos = go.transform.localPosition();
    pivotAt += Vector2(tpos.x, tpos.y);
    return {pivotAt.x - pivot.x * sz.x - origin.x, pivotAt.y - pivot.y * sz.y - origin.y, sz.x, sz.y};
}

Vector2 RectTransform::size() const {
    Rect r = rect();
    return {r.width, r.height};
}

void RectTransform::stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    // An inset of 10 takes 20 off each dimension, and the centred pivot splits that into 10 per
    // side.
    sizeDelta = {-2 * inset, -2 * inset};
}

void RectTransform::place(Vector2 point, Vector2 position, Vector2 sz) {
    // One point serves as anchor and pivot: {1, 1} with position {-10, -10} puts the top-right
    // corner 10 units inside the parent's.
    anchorMin = anchorMax = pivot = point;
    anchoredPosition = position;
    sizeDelta = sz;
}

} // namespace velmora
