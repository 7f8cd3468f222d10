#pragma once
// Keyboard (and gamepad) focus for menus. It works only in canvases whose `keyboardNavigation`
// is on (a nested canvas follows the flag of any canvas above it), so the drive's HUD keeps its
// arrow keys. The UI system runs it once a frame, after the pointers:
//   - arrows move the focus to the nearest interactable, visible widget in that direction, on
//     the widgets' screen rectangles; held, they repeat;
//   - Tab and Shift+Tab go through the widgets in reading order (rows top to bottom, each row
//     left to right), round from the last to the first;
//   - Return and Space click the focused button or flip the focused toggle, once per press;
//     Left/Right (Up/Down for an upright slider) move a focused slider by a step;
//   - Escape is left to the game.
// The focus ring shows from the first navigation key until the mouse moves or presses (a press
// on a widget moves the focus there, hidden). A focused widget that is hidden, disabled or
// destroyed loses the focus; the next key puts it on the widget nearest to where it was if its
// screen is still open, else on the first widget of the new screen. A widget in a scroll view
// is reachable even when scrolled out of sight, and focusing it scrolls it into view.
// Buttons, toggles and sliders take the focus; scroll bars do not.
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"

#include <bitset>
#include <vector>

namespace velmora {

class GameObject;
class Selectable;
struct UIItem;

class UIFocus {
  public:
    // The ring drawn around the focused widget; the game may set its colour.
    static inline Color ringColor = Color::bytes(255, 207, 0);
    // How far the ring's outer glow reaches outside the widget, in reference pixels.
    static constexpr float kRingMargin = 11;
    // Held arrows repeat after this long, this often (real seconds).
    static constexpr float kRepeatDelay = 0.4f, kRepeatInterval = 0.1f;

    // Called by the UI system each frame.
    void update();

    Selectable* focused() const { return focused_.get(); }
    bool ringShown() const { return shown_ && focused_; }
    // Puts the focus on a widget (nullptr: none), the ring shown or not.
    void setFocus(Selectable* s, bool showRing);
    // Navigation keys the focus acted on this frame (the game may leave them alone then).
    bool usedKey(KeyCode k) const { return used_[static_cast<size_t>(k)]; }

    // A widget that can take the focus now and where it is on screen.
    struct Candidate {
        Selectable* widget = nullptr;
        Rect rect; // screen pixels
    };
    // Every such widget of the shown navigation canvases. `items`: the shown canvases' graphics
    // (UISystem::collectItems), to leave out widgets covered by others.
    static std::vector<Candidate> candidates(const std::vector<UIItem>& items);
    // Index of the rectangle nearest to rects[from] in direction `dir` (a unit axis), -1 none.
    static int nearestInDirection(const std::vector<Rect>& rects, int from, Vector2 dir);
    // The rectangles' indices in reading order.
    static std::vector<int> readingOrder(const std::vector<Rect>& rects);
    // True while any canvas with keyboard navigation on is shown.
    static bool anyNavigationShown();
    // True for widgets of a canvas tree with keyboard navigation on.
    static bool inNavigationCanvas(const GameObject& go);

    // The ring's sprite (a rounded outline with a soft glow, white), nine-sliced around the
    // widget: `border` sprite pixels each side, drawn at `scale` reference pixels per pixel.
    static const TexturePtr& ringSprite();
    static constexpr float kRingBorder = 44, kRingSpriteScale = 0.5f;

  private:
    bool usable(const Selectable& s) const;
    void lose();
    void move(Vector2 dir);
    void tab(bool back);
    bool adjustSlider(KeyCode k);
    void activate();
    void focus(Selectable* s);
    // The focus for a first key press: near where it was lost, or the first widget.
    Selectable* firstFocus(const std::vector<Candidate>& cands) const;

    Ref<Selectable> focused_;
    bool shown_ = false;
    Vector2 lastMouse_{0};
    bool mouseKnown_ = false;
    // Where the focus was lost, and the object its widget hung from.
    Ref<GameObject> lostParent_;
    Vector2 lostAt_{0};
    bool lostSomething_ = false;
    KeyCode repeating_ = KeyCode::None;
    float repeatIn_ = 0;
    std::bitset<static_cast<size_t>(KeyCode::Count)> used_;
};

} // namespace velmora
