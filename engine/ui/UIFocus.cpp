/*
 * Moves a keyboard focus among the buttons, toggles and sliders of canvases that allow navigation,
 * and paints the sprite of the ring that marks it. update does the work of a frame: it lets the
 * pointer hide the ring, drops a focus that is no longer usable, picks the key that acts, collects
 * the reachable widgets and then shows, moves or activates the focus. Focus and ring are separate
 * states, so a widget can hold the focus unseen until a navigation key brings the ring back. Keys
 * acted upon are marked in used_, which lasts until the next update.
 */
#include "engine/ui/UIFocus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace velmora {

namespace {

// Other kinds of Selectable never become candidates; classes derived from these three do.
bool takesFocus(const Selectable& s) {
    return dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s) ||
           dynamic_cast<const Slider*>(&s);
}

// Starts at the parent, so an object's own scroll view does not count. A disabled view is passed
// over and the search goes on upwards.
ScrollRect* scrollViewAbove(const GameObject& go) {
    for (GameObject* g = go.parent(); g; g = g->parent())
        if (auto* s = g->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

// The ancestor itself counts as below, and a null `go` gives false.
bool isBelow(const GameObject* go, const GameObject& ancestor) {
    for (; go; go = go->parent())
        if (go == &ancestor) return true;
    return false;
}

Vector2 centerOf(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The part of a rectangle's extent along `axis` (0 x, 1 y): low end and length.
float lowOf(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}
float lengthOf(const Rect& r, int axis) {
    return axis == 0 ? r.width : r.height;
}

} // namespace

bool UIFocus::anyNavigationShown() {
    for (Canvas* c : Canvas::all())
        if (c->keyboardNavigation && c->isShown()) return true;
    return false;
}

// One canvas with navigation on, at any level above or on the object itself, is enough. Whether it
// is shown is not asked here; callers test that separately.
bool UIFocus::inNavigationCanvas(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->keyboardNavigation) return true;
    return false;
}

// Each widget is tested as a pointer would find it: its centre must be on the screen and hit that
// very widget, so one behind a dialog drops out. The rectangles kept are screen bounds, which the
// direction and reading order searches compare.
std::vector<UIFocus::Candidate> UIFocus::candidates(const std::vector<UIItem>& items) {
    std::vector<Candidate> out;
    if (!anyNavigationShown()) return out;
    const Rect screen{0, 0, float(Screen::width), float(Screen::height)};
    Registered<Selectable>::forEachInstance([&](Selectable& s) {
        GameObject* go = s.gameObject();
        if (!go || go->isPendingDestroy() || !s.isInteractable() || !takesFocus(s)) return;
        if (!inNavigationCanvas(*go)) return;
        WidgetPlacement p = RectTransform::placementOf(*go);
        if (!p.canvas || !p.canvas->isShown()) return;
        Rect r = p.screenBounds();
        if (r.width <= 0 || r.height <= 0) return;
        Vector2 c = p.toScreenPoint(p.local.center());
        bool reachable = UISystem::targetAt(items, c) == &s && screen.contains(c);
        if (!reachable) {
            // Scrolled out of its list: reachable while the list itself is.
            if (ScrollRect* view = scrollViewAbove(*go)) {
                WidgetPlacement pv = RectTransform::placementOf(*view->gameObject());
                Vector2 vc = pv.toScreenPoint(pv.local.center());
                PointerTarget* atView = UISystem::targetAt(items, vc);
                // The excuse holds only for a centre outside the view's bounds; a widget covered
                // inside the view stays out. The hit at the view's own centre must belong to the
                // view, or something lies over the whole list.
                reachable = !pv.screenBounds().contains(c) && atView &&
                            isBelow(atView->gameObject(), *view->gameObject());
            }
        }
        if (reachable) out.push_back({&s, r});
    });
    return out;
}

// Returns an index into `rects`, or -1 when nothing lies that way or `from` is out of range.
int UIFocus::nearestInDirection(const std::vector<Rect>& rects, int from, Vector2 dir) {
    if (from < 0 || from >= int(rects.size())) return -1;
    // The longer component picks the axis; equal components count as vertical.
    const int along = std::abs(dir.x) > std::abs(dir.y) ? 0 : 1, across = 1 - along;
    const float sign = dir[along] < 0 ? -1.0f : 1.0f;
    const Rect& f = rects[size_t(from)];
    const Vector2 fc = centerOf(f);
    int best = -1;
    float bestScore = 0;
    bool bestInLine = false;
    for (int i = 0; i < int(rects.size()); ++i) {
        if (i == from) continue;
        const Rect& r = rects[size_t(i)];
        Vector2 rc = centerOf(r);
        float ahead = (rc[along] - fc[along]) * sign;
        // Half a pixel is the least lead that counts, so rounding does not make neighbours in one
        // row lie above or below each other.
        if (ahead <= 0.5f) continue;
        // The gap between the edges that face each other, and how far the two are apart side
        // ways (0 while they overlap that way). A widget in line beats any beside the way, so
        // Right stays in its row past a gap; among the others the nearest wins.
        float gap = std::max(0.0f, ahead - lengthOf(f, along) / 2 - lengthOf(r, along) / 2);
        // Across the way, a positive lo - hi is the empty space between the two and a negative one
        // their overlap. For 0 to 40 against 70 to 110 it is 70 - 40 = 30.
        float lo = std::max(lowOf(f, across), lowOf(r, across));
        float hi = std::min(lowOf(f, across) + lengthOf(f, across), lowOf(r, across) + lengthOf(r, across));
        float aside = std::max(0.0f, lo - hi);
        float offCentre = std::abs(rc[across] - fc[across]);
        bool inLine = aside <= 0;
        // Distance aside weighs double and the offset of the centres only breaks near ties: gap
        // 20, aside 30 and centres 60 apart score 20 + 60 + 6 = 86.
        float score = gap + 2 * aside + 0.1f * offCentre;
        // On equal scores the earlier index stays, as the comparison is strict.
        if (best < 0 || inLine > bestInLine || (inLine == bestInLine && score < bestScore)) {
            best = i;
            bestScore = score;
            bestInLine = inLine;
        }
    }
    return best;
}

// Returns every index into `rects` once; an empty list gives an empty order.
std::vector<int> UIFocus::readingOrder(const std::vector<Rect>& rects) {
    std::vector<int> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    // Top to bottom by centre; a widget whose centre lies within the first widget of the row's
    // height joins that row; each row left to right.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return centerOf(rects[size_t(a)]).y > centerOf(rects[size_t(b)]).y;
    });
    std::vector<int> out;
    out.reserve(order.size());
    for (size_t i = 0; i < order.size();) {
        const Rect& first = rects[size_t(order[i])];
        size_t j = i + 1;
        // Testing the lower edge is enough, because the sort leaves no later centre higher. With a
        // first widget from 100 to 140, a centre at 105 joins the row and one at 95 starts the
        // next.
        while (j < order.size() && centerOf(rects[size_t(order[j])]).y >= first.y)
            ++j;
        std::stable_sort(order.begin() + long(i), order.begin() + long(j), [&](int a, int b) {
            return centerOf(rects[size_t(a)]).x < centerOf(rects[size_t(b)]).x;
        });
        out.insert(out.end(), order.begin() + long(i), order.begin() + long(j));
        i = j;
    }
    return out;
}

// Looser than candidates: it does no hit test, so a widget that is covered or scrolled away still
// passes. update deals with covering itself.
bool UIFocus::usable(const Selectable& s) const {
    const GameObject* go = s.gameObject();
    if (!go || go->isPendingDestroy() || !s.isInteractable() || !inNavigationCanvas(*go)) return false;
    Canvas* root = RectTransform::placementOf(*go).canvas;
    return root && root->isShown();
}

// Clearing the focus this way leaves the remembered lost place as it was, unlike lose(). The ring
// never shows without a widget.
void UIFocus::setFocus(Selectable* s, bool showRing) {
    if (s)
        focus(s);
    else
        focused_ = nullptr;
    shown_ = showRing && s;
}

// Needs a widget that still has its object. Forgetting the lost place here keeps an old position
// from steering a later firstFocus, and a widget inside a scroll view is brought into sight.
void UIFocus::focus(Selectable* s) {
    focused_ = s;
    lostSomething_ = false;
    if (ScrollRect* view = scrollViewAbove(*s->gameObject())) view->scrollToShow(*s->gameObject());
}

// Remembers the parent and the screen centre before letting go, so that firstFocus can resume
// nearby. Without an object to ask, the parent is cleared and firstFocus falls back to the reading
// order.
void UIFocus::lose() {
    Selectable* s = focused_.get();
    GameObject* go = s ? s->gameObject() : nullptr;
    if (go && !go->isPendingDestroy()) {
        lostParent_ = go->parent();
        WidgetPlacement p = RectTransform::placementOf(*go);
        lostAt_ = p.toScreenPoint(p.local.center());
    } else {
        lostParent_ = nullptr;
    }
    lostSomething_ = true;
    focused_ = nullptr;
    shown_ = false;
}

Selectable* UIFocus::firstFocus(const std::vector<Candidate>& cands) const {
    if (cands.empty()) return nullptr;
    if (lostSomething_ && lostParent_ && lostParent_->activeInHierarchy()) {
        // The same screen is still open: the widget nearest to the one that went.
        const Candidate* best = nullptr;
        float bestD = 0;
        for (const Candidate& c : cands) {
            float d = glm::length(centerOf(c.rect) - lostAt_);
            if (!best || d < bestD) {
                best = &c;
                bestD = d;
            }
        }
        // Set in any case: the list is not empty and its first entry is taken unconditionally.
        return best->widget;
    }
    std::vector<Rect> rects;
    rects.reserve(cands.size());
    for (const Candidate& c : cands)
        rects.push_back(c.rect);
    return cands[size_t(readingOrder(rects).front())].widget;
}

// True means the key was spent on the slider. A key across the slider's direction returns false,
// and the caller then moves the focus with it.
bool UIFocus::adjustSlider(KeyCode k) {
    auto* slider = dynamic_cast<Slider*>(focused_.get());
    if (!slider) return false;
    int more = 0;
    switch (slider->direction) {
    case SliderDirection::LeftToRight:
        more = k == KeyCode::Right ? 1 : k == KeyCode::Left ? -1 : 0;
        break;
    case SliderDirection::RightToLeft:
        more = k == KeyCode::Left ? 1 : k == KeyCode::Right ? -1 : 0;
        break;
    case SliderDirection::BottomToTop:
        more = k == KeyCode::Up ? 1 : k == KeyCode::Down ? -1 : 0;
        break;
    case SliderDirection::TopToBottom:
        more = k == KeyCode::Down ? 1 : k == KeyCode::Up ? -1 : 0;
        break;
    }
    if (more == 0) return false;
    float range = slider->maxValue - slider->minValue;
    // A tenth of the range per key press. Whole-number sliders round that but move by at least 1:
    // a range of 30 steps by 3, while a range of 3 would round to 0 and steps by 1.
    float step = slider->wholeNumbers ? std::max(1.0f, std::round(range / 10)) : range / 10;
    slider->setValue(slider->value() + float(more) * step);
    return true;
}

// A focused slider has nothing to activate, so nothing happens for it, though the caller has
// marked the key as used.
void UIFocus::activate() {
    Selectable* s = focused_.get();
    if (auto* b = dynamic_cast<Button*>(s))
        b->click();
    else if (auto* t = dynamic_cast<Toggle*>(s))
        t->setIsOn(!t->isOn());
}

void UIFocus::update() {
    used_.reset();
    // The mouse takes over: the ring hides, and a press on a widget moves the focus there.
    Vector2 mouse = Input::mousePosition();
    bool pressed =
        Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonDown(2);
    for (int i = 0; i < Input::touchCount() && !pressed; ++i)
        pressed = Input::GetTouch(i).phase == TouchPhase::Began;
    // Until one position has been stored there is nothing to compare with, so the first update
    // does not take the pointer's place for a movement.
    if ((mouseKnown_ && mouse != lastMouse_) || pressed) shown_ = false;
    lastMouse_ = mouse;
    mouseKnown_ = true;
    // No menu on screen (a drive): nothing more to do, and no keys taken.
    if (!anyNavigationShown()) {
        if (focused_) lose();
        repeating_ = KeyCode::None;
        return;
    }
    if (pressed)
        if (auto* s = dynamic_cast<Selectable*>(UISystem::targetAt(mouse)); s && takesFocus(*s) && usable(*s))
            focused_ = s;

    if (focused_ && !usable(*focused_)) lose();

    // Which navigation key acts this frame; a held arrow repeats.
    KeyCode arrow = KeyCode::None;
    // When several arrows go down in one frame, the last in this list wins.
    for (KeyCode k : {KeyCode::Up, KeyCode::Down, KeyCode::Left, KeyCode::Right})
        if (Input::GetKeyDown(k)) arrow = k;
    if (arrow != KeyCode::None) {
        repeating_ = arrow;
        repeatIn_ = kRepeatDelay;
    } else if (repeating_ != KeyCode::None && Input::GetKey(repeating_)) {
        repeatIn_ -= Time::unscaledDeltaTime;
        if (repeatIn_ <= 0) {
            arrow = repeating_;
            // Adding the interval instead of resetting to it carries the overshoot over, so
            // repeats keep their average rate; at most one step is made per frame.
            repeatIn_ += kRepeatInterval;
        }
    } else {
        repeating_ = KeyCode::None;
    }
    bool tabKey = Input::GetKeyDown(KeyCode::Tab);
    KeyCode activateKey = Input::GetKeyDown(KeyCode::Return)  ? KeyCode::Return
                          : Input::GetKeyDown(KeyCode::Space) ? KeyCode::Space
                                                              : KeyCode::None;
    if (arrow == KeyCode::None && !tabKey && activateKey == KeyCode::None) {
        // While the ring shows, a widget covering its widget (a dialog) takes the focus away.
        if (shown_ && focused_) {
            auto items = UISystem::collectItems();
            WidgetPlacement p = RectTransform::placementOf(*focused_->gameObject());
            Vector2 c = p.toScreenPoint(p.local.center());
            // A widget inside a scroll view is exempt, since being scrolled out of sight also
            // makes this hit test fail.
            if (UISystem::targetAt(items, c) != focused_.get() && !scrollViewAbove(*focused_->gameObject()))
                lose();
        }
        return;
    }

    auto items = UISystem::collectItems();
    auto cands = candidates(items);
    if (cands.empty()) return; // no menu wants the keys
    auto at = std::find_if(cands.begin(), cands.end(),
                           [&](const Candidate& c) { return c.widget == focused_.get(); });
    // After this lose() the block below handles the frame and returns on each path, so `at` is
    // valid wherever it is used further down.
    if (focused_ && at == cands.end()) lose();

    if (!focused_ || !shown_) {
        // The first navigation key only shows where the focus is.
        if (arrow == KeyCode::None && !tabKey) return;
        if (!focused_) {
            Selectable* first = firstFocus(cands);
            if (!first) return;
            focus(first);
        }
        shown_ = true;
        // The focus has not moved from a widget that already held it; the key was spent on showing
        // the ring.
        used_.set(size_t(tabKey ? KeyCode::Tab : arrow));
        return;
    }

    std::vector<Rect> rects;
    rects.reserve(cands.size());
    for (const Candidate& c : cands)
        rects.push_back(c.rect);
    int from = int(at - cands.begin());
    if (arrow != KeyCode::None) {
        used_.set(size_t(arrow));
        // The slider gets the arrow first; only if it declines does the focus move. With no widget
        // that way the focus stays, and the key still counts as used.
        if (!adjustSlider(arrow)) {
            Vector2 dir = arrow == KeyCode::Up     ? Vector2{0, 1}
                          : arrow == KeyCode::Down ? Vector2{0, -1}
                          : arrow == KeyCode::Left ? Vector2{-1, 0}
                                                   : Vector2{1, 0};
            int to = nearestInDirection(rects, from, dir);
            if (to >= 0) focus(cands[size_t(to)].widget);
        }
    } else if (tabKey) {
        used_.set(size_t(KeyCode::Tab));
        bool back = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
        auto order = readingOrder(rects);
        auto pos = std::find(order.begin(), order.end(), from) - order.begin();
        long n = long(order.size());
        // Wraps at both ends. C++ keeps the sign in %, hence the added n: going back from position
        // 0 of 5 gives (-1 + 5) % 5 = 4.
        long next = ((pos + (back ? -1 : 1)) % n + n) % n;
        focus(cands[size_t(order[size_t(next)])].widget);
    } else {
        used_.set(size_t(activateKey));
        activate();
    }
}

// Painted once, on the first call; later calls return the same texture.
const TexturePtr& UIFocus::ringSprite() {
    static const TexturePtr sprite = [] {
        // 96 x 96, painted at twice the reference size: a rounded outline whose centre line runs
        // `inset` pixels inside the edge, with a glow fading out to the edge.
        constexpr int kSize = 96;
        constexpr float inset = 12, radius = 28, halfStroke = 2.5f, glow = 12;
        auto t = std::make_shared<Texture>(kSize, kSize, Color(1, 1, 1, 0));
        t->name = "focusRing";
        t->repeat = false;
        t->mipmaps = false;
        // The corner circles' centres lie at 40 and 56, so the clamp below finds the nearest point
        // of a square between them, and the distance from it less the radius follows a rounded
        // outline.
        const float lo = inset + radius, hi = float(kSize) - inset - radius;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                Vector2 p{float(x) + 0.5f, float(y) + 0.5f};
                Vector2 q = glm::clamp(p, Vector2(lo), Vector2(hi));
                float d = glm::length(p - q) - radius; // signed distance to the outline
                // Solid up to 2 pixels either side of the outline, then fading to nothing at 3,
                // which smooths the edge.
                float stroke = std::clamp(halfStroke + 0.5f - std::abs(d), 0.0f, 1.0f);
                // The outer glow falls off with the square: at 6 of its 12 pixels it is 0.25 *
                // 0.45 = 0.1125. The inner one is linear over 4 pixels, giving 0.125 at 2.
                float outer = d > 0 ? std::pow(std::max(0.0f, 1 - d / glow), 2.0f) * 0.45f : 0.0f;
                float inner = d < 0 ? std::max(0.0f, 1 + d / 4) * 0.25f : 0.0f;
                // The strongest part wins; adding them up would brighten the places where stroke
                // and glow overlap.
                t->setPixel(x, y, Color(1, 1, 1, std::max({stroke, outer, inner})));
            }
        return t;
    }();
    return sprite;
}

} // namespace velmora
