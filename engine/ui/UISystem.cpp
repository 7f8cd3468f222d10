/*
 * Flattens the shown canvases into one list of graphics in drawing order and answers hit tests by
 * searching it from the back, so what is drawn last is hit first. A hit graphic leads to the
 * nearest handler at or above it, and a press remembers that handler by finger id until release,
 * so later movement reaches the same widget even after the finger leaves it. beginFrame routes
 * pointers, then keyboard focus, then refreshes the widgets. render refreshes them again and runs
 * the OnGUI pass unless the renderer does so itself.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/HeadlessWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/gl/UIRenderSystemGL.h"

#include <algorithm>

namespace velmora {

namespace {

// A drag this far (screen pixels) from where a press began hands it to the scroll view around.
constexpr float kDragThreshold = 10;

// Rectangles that do not meet give size 0, not a negative one: spans 0-10 and 20-30 give x0 = 20,
// x1 = 10 and width max(0, -10) = 0.
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Parents are appended before their children and siblings in order, which is the drawing order hit
// tests rely on. `clip` and `clipped` are copies, so a mask narrows its own subtree and leaves its
// siblings alone. Nested canvases stay in place under the root's index.
void walk(const GameObject& go, const WidgetPlacement& p, Rect clip, bool clipped, int canvasIndex,
          std::vector<UIItem>& out) {
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !go.isPendingDestroy())
            out.push_back({g, p, clip, clipped, canvasIndex});
    // Applied after the object's own graphics were appended, so a mask clips its descendants but
    // not itself.
    if (auto* m = go.GetComponent<RectMask>(); m && m->enabled()) {
        clip = clipped ? intersect(clip, p.screenBounds()) : p.screenBounds();
        clipped = true;
    }
    for (const auto& ch : go.children()) {
        if (!ch->activeSelf() || ch->isPendingDestroy()) continue;
        if (auto* nested = ch->GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        walk(*ch, RectTransform::childPlacement(p, *ch), clip, clipped, canvasIndex, out);
    }
}

// The clip is in screen pixels, while the rectangle is tested in local space through the inverse
// placement, so a rotated or scaled widget is hit by its real shape.
bool hits(const UIItem& item, Vector2 screen) {
    if (!item.graphic->raycastTarget) return false;
    if (item.clipped && !item.clip.contains(screen)) return false;
    glm::mat3 inv = glm::inverse(item.placement.toScreen);
    Vector2 local = Vector2(inv * glm::vec3(screen, 1));
    return item.placement.local.contains(local);
}

// The nearest pointer target at or above `go` (up to its root canvas).
PointerTarget* handlerFor(GameObject* go) {
    // acceptsPointer is not asked here: an enabled target that refuses pointers still ends the
    // search, so the press does not pass to a handler further up. Callers test it themselves.
    for (GameObject* g = go; g; g = g->parent()) {
        for (const auto& c : g->components())
            if (auto* t = dynamic_cast<PointerTarget*>(c.get()); t && t->enabled()) return t;
        if (auto* canvas = g->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return nullptr;
}

// Starts at the parent, so a scroll view never finds itself.
ScrollRect* scrollViewAbove(GameObject* go) {
    for (GameObject* g = go ? go->parent() : nullptr; g; g = g->parent())
        if (auto* s = g->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

} // namespace

UISystem* UISystem::get() {
    return Engine::exists() ? Engine::instance().system<UISystem>() : nullptr;
}

std::vector<Canvas*> UISystem::shownCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::all())
        if (c->gameObject() && !c->gameObject()->isPendingDestroy() && c->isShown() && c->isRootCanvas())
            out.push_back(c);
    // Must be stable: canvases A, B, C with orders 1, 0, 1 come out as B, A, C, with A still below
    // C.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

std::vector<UIItem> UISystem::collectItems() {
    std::vector<UIItem> out;
    auto canvases = shownCanvases();
    for (size_t i = 0; i < canvases.size(); ++i) {
        const GameObject& go = *canvases[i]->gameObject();
        walk(go, RectTransform::placementOf(go), {}, false, static_cast<int>(i), out);
    }
    return out;
}

Graphic* UISystem::raycast(Vector2 screen) {
    auto items = collectItems();
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (hits(*it, screen)) return it->graphic;
    return nullptr;
}

PointerTarget* UISystem::targetAt(Vector2 screen) {
    Graphic* g = raycast(screen);
    return g ? handlerFor(g->gameObject()) : nullptr;
}

// The topmost hit decides alone. If nothing above it handles pointers the result is nullptr, even
// with a button underneath.
PointerTarget* UISystem::targetAt(const std::vector<UIItem>& items, Vector2 screen) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (hits(*it, screen)) return handlerFor(it->graphic->gameObject());
    return nullptr;
}

// `go` may be a child of the clickable widget, such as its label; the centre is then the child's.
// `at` is written only on success.
bool UISystem::widgetCenter(GameObject& go, Vector2& at) {
    if (!go.activeInHierarchy() || go.isPendingDestroy()) return false;
    PointerTarget* target = handlerFor(&go);
    if (!target || !target->acceptsPointer()) return false;
    WidgetPlacement p = RectTransform::placementOf(go);
    if (!p.canvas || !p.canvas->isShown()) return false;
    Vector2 c = p.toScreenPoint(p.local.center());
    if (targetAt(c) != target) return false;
    at = c;
    return true;
}

void UISystem::beginFrame() {
    routePointers();
    focus_.update();
    refreshWidgets();
}

void UISystem::routePointers() {
    // Wheel: the scroll view under the mouse.
    if (float wheel = Input::mouseScrollDelta(); wheel != 0) {
        Graphic* g = raycast(Input::mousePosition());
        for (GameObject* o = g ? g->gameObject() : nullptr; o; o = o->parent())
            if (auto* s = o->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) {
                s->scrollBy({0, -wheel * s->scrollSensitivity});
                break;
            }
    }

    int n = Input::touchCount();
    for (int i = 0; i < n; ++i) {
        Touch t = Input::GetTouch(i);
        PointerEvent e{t.fingerId, t.position, t.position, t.deltaPosition};
        if (t.phase == TouchPhase::Began) {
            PointerTarget* target = targetAt(t.position);
            // Forget an earlier press of the same finger first, or a new touch that lands on no
            // widget would keep driving the old one.
            presses_.erase(t.fingerId);
            if (!target || !target->acceptsPointer()) continue;
            presses_[t.fingerId] = {target, t.position, t.position, false};
            target->handlePointerDown(e);
            continue;
        }
        auto it = presses_.find(t.fingerId);
        // This touch began on no accepting widget, so its later phases are ignored here too.
        if (it == presses_.end()) continue;
        Press& p = it->second;
        PointerTarget* target = p.target.get();
        if (!target) {
            presses_.erase(it);
            continue;
        }
        e.pressPosition = p.pressPosition;
        // Measured from the last position handled here, replacing the touch's own delta.
        e.delta = t.position - p.last;
        p.last = t.position;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            if (e.delta == Vector2(0)) continue;
            // Example: pressed at (100, 100) and now at (100, 112), the travel of 12 exceeds 10.
            // The button's press is cancelled and the view receives (0, 12), the whole travel, so
            // the content catches up with the finger. With no view above, the button keeps the
            // press.
            if (!target->draggable() && !p.handedOver &&
                glm::length(t.position - p.pressPosition) > kDragThreshold) {
                // A drag that starts on a button inside a list scrolls the list instead.
                if (ScrollRect* view = scrollViewAbove(target->gameObject())) {
                    target->cancelPress();
                    p.target = view;
                    p.handedOver = true;
                    target = view;
                    view->handlePointerDown(e);
                    e.delta = t.position - p.pressPosition;
                }
            }
            if (target->draggable()) target->handleDrag(e);
        } else {
            // `over` is settled before the handlers run, since they may change the widgets. `p`
            // refers into the erased entry and must not be read after this; `target` is a separate
            // copy.
            bool over = targetAt(t.position) == target;
            presses_.erase(it);
            // The last movement goes out before the release, so a slider or scroll view ends at
            // the final position.
            if (target->draggable() && e.delta != Vector2(0)) target->handleDrag(e);
            target->handlePointerUp(e, over);
        }
    }
}

void UISystem::refreshWidgets() {
    // The widgets' own registries, not a walk of every canvas's tree: this runs twice a frame.
    // A disabled widget on an active object still shows its disabled tint.
    auto shown = [](const Component& c) { return c.gameObject() && c.gameObject()->activeInHierarchy(); };
    Registered<ScrollRect>::forEachInstance([&](ScrollRect& s) {
        if (shown(s)) s.sync();
    });
    Registered<Selectable>::forEachInstance([&](Selectable& s) {
        if (!shown(s)) return;
        s.refreshTint();
        s.refreshParts();
    });
}

void UISystem::render() {
    // Widget values may have changed since beginFrame, so the parts are brought up to date before
    // drawing.
    refreshWidgets();
    if (guiDrawnByRenderer) return;
    GUI::runPass(gui_);
}

std::unique_ptr<EngineSystem> makeUISystemForEngine() {
    Font::registerBuiltins();
    // The hook captures nothing, so it does not depend on the system returned here staying alive.
    HeadlessWorld::widgetCenter = [](GameObject& go, Vector2& at) { return UISystem::widgetCenter(go, at); };
    return std::make_unique<UISystem>();
}

void installUISystem() {
    if (!UISystem::get())
        Engine::instance().addSystem(makeUISystemForEngine());
    else
        Font::registerBuiltins(); // fonts may have been dropped with the resources
}

namespace {
// Any program with widgets links this file, so the UI joins Bootstrap's systems at start.
const bool kInBootstrap = (registerUIWithBootstrap(), true);
} // namespace

} // namespace velmora
