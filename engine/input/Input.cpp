/*
 * Turns a queue of input events into a per-frame snapshot that the getters read. Events pile up in
 * one shared State until beginFrame() clears the last frame's edges, applies what it can in order
 * and rebuilds the touch that stands in for the mouse. Held flags persist between frames, while
 * edges and scroll start over in each. An event that would hide an earlier edge stops the queue,
 * so a burst of input can take several frames to play out.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <deque>

namespace velmora {
namespace {
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
    std::deque<InputEvent> queue;
    std::array<bool, kButtons> held{}, down{}, up{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    Vector2 mouse{0}, lastMouse{0};
    float scroll = 0;
    std::vector<Touch> touches;    // real touches of this frame
    std::vector<Touch> mouseTouch; // the mouse as touch 0 when no real touch exists
};
// Built on first use, so input can be queued during static initialization in other source files.
State& st() {
    static State s;
    return s;
}

// Indexed by KeyCode, so the order must follow the enum. The assert below checks only the count,
// not the order.
constexpr const char* kNames[] = {
    "None",    "Escape",    "Return",    "Space",      "Backspace",   "Tab",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "PageUp",      "PageDown",
    "Home",    "End",       "LeftShift", "RightShift", "LeftControl", "RightControl",
    "Plus",    "Minus",     "A",         "B",          "C",           "D",
    "E",       "F",         "G",         "H",          "I",           "J",
    "K",       "L",         "M",         "N",          "O",           "P",
    "Q",       "R",         "S",         "T",          "U",           "V",
    "W",       "X",         "Y",         "Z",          "Alpha0",      "Alpha1",
    "Alpha2",  "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",      "Alpha7",
    "Alpha8",  "Alpha9",    "F1",        "F2",         "F3",          "F4",
    "F5",      "F6",        "F7",        "F8",         "F9",          "F10",
    "F11",     "F12"};
static_assert(std::size(kNames) == static_cast<size_t>(KeyCode::Count));

bool validButton(int b) {
    return b >= 0 && b < kButtons;
}
} // namespace

KeyCode keyFromName(std::string_view name) {
    // Starts at 1 because None is also the answer for no match. Table names match in any letter
    // case; the aliases further down must match exactly.
    for (int i = 1; i < kKeys; ++i) {
        std::string_view n = kNames[i];
        if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(a) == std::tolower(b);
            }))
            return static_cast<KeyCode>(i);
    }
    // A bare digit is not in the table: "7" becomes Alpha0 + 7, which is Alpha7. This relies on
    // the Alpha keys being consecutive in the enum.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    if (name == "Up") return KeyCode::Up;
    if (name == "Down") return KeyCode::Down;
    if (name == "Left") return KeyCode::Left;
    if (name == "Right") return KeyCode::Right;
    if (name == "Enter") return KeyCode::Return;
    return KeyCode::None;
}

std::string keyName(KeyCode k) {
    int i = static_cast<int>(k);
    return i >= 0 && i < kKeys ? kNames[i] : "None";
}

bool Input::GetMouseButtonDown(int b) {
    return validButton(b) && st().down[b];
}
bool Input::GetMouseButton(int b) {
    return validButton(b) && st().held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return validButton(b) && st().up[b];
}
Vector2 Input::mousePosition() {
    return st().mouse;
}
float Input::mouseScrollDelta() {
    return st().scroll;
}

int Input::touchCount() {
    auto& s = st();
    return static_cast<int>(s.touches.empty() ? s.mouseTouch.size() : s.touches.size());
}

Touch Input::GetTouch(int i) {
    auto& s = st();
    // Real touches replace the mouse touch entirely, and touchCount() makes the same choice, so
    // indexes agree between the two.
    const auto& list = s.touches.empty() ? s.mouseTouch : s.touches;
    // An index out of range gives a default Touch, whose phase is Began, so callers should check
    // touchCount() first.
    if (i < 0 || i >= static_cast<int>(list.size())) return {};
    return list[i];
}

bool Input::GetKeyDown(KeyCode k) {
    return st().keyDown[static_cast<int>(k)];
}
bool Input::GetKey(KeyCode k) {
    return st().keyHeld[static_cast<int>(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return st().keyUp[static_cast<int>(k)];
}
// Mouse buttons count as keys here; touches do not.
bool Input::anyKeyDown() {
    auto& s = st();
    return std::any_of(s.keyDown.begin(), s.keyDown.end(), [](bool b) { return b; }) ||
           std::any_of(s.down.begin(), s.down.end(), [](bool b) { return b; });
}

void Input::queue(const InputEvent& e) {
    st().queue.push_back(e);
}

void Input::beginFrame() {
    auto& s = st();
    s.down.fill(false);
    s.up.fill(false);
    s.keyDown.fill(false);
    s.keyUp.fill(false);
    s.scroll = 0;
    // Saved before the events are applied, so the mouse touch's delta covers all movement within
    // this frame.
    s.lastMouse = s.mouse;

    // Ended touches leave; the others are stationary until moved.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }

    // Apply events until one would undo an edge of this frame: a release after a press in the
    // same frame waits for the next frame, so every press is seen down for at least one frame.
    while (!s.queue.empty()) {
        // The event is only looked at here and popped once applied. A deferred one stays at the
        // front with everything behind it, which keeps the order. Press, release, press queued
        // together take three frames: down, up, down.
        InputEvent e = s.queue.front();
        bool defer = false;
        switch (e.type) {
        case InputEvent::PointerDown:
            // Leaves defer false, so an event for an unknown button is popped and dropped instead
            // of blocking the queue.
            if (!validButton(e.button)) break;
            if (s.up[e.button]) {
                defer = true;
                break;
            }
            s.mouse = e.position;
            // A repeated press while the button is held gives no second edge.
            if (!s.held[e.button]) s.down[e.button] = true;
            s.held[e.button] = true;
            break;
        case InputEvent::PointerMove:
            s.mouse = e.position;
            break;
        case InputEvent::PointerUp:
            if (!validButton(e.button)) break;
            if (s.down[e.button]) {
                defer = true;
                break;
            }
            s.mouse = e.position;
            if (s.held[e.button]) s.up[e.button] = true;
            s.held[e.button] = false;
            break;
        case InputEvent::KeyDown: {
            int k = static_cast<int>(e.key);
            // Same rule as for buttons: a press after a release in this frame waits, and
            // auto-repeat while held sets no new edge.
            if (s.keyUp[k]) {
                defer = true;
                break;
            }
            if (!s.keyHeld[k]) s.keyDown[k] = true;
            s.keyHeld[k] = true;
            break;
        }
        case InputEvent::KeyUp: {
            int k = static_cast<int>(e.key);
            if (s.keyDown[k]) {
                defer = true;
                break;
            }
            if (s.keyHeld[k]) s.keyUp[k] = true;
            s.keyHeld[k] = false;
            break;
        }
        case InputEvent::TouchDown: {
            auto it = std::find_if(s.touches.begin(), s.touches.end(),
                                   [&](auto& t) { return t.fingerId == e.finger; });
            // A finger lifted this frame is still listed as Ended, so a new touch with its id
            // waits until the next frame has removed it.
            if (it != s.touches.end()) {
                defer = true;
                break;
            }
            s.touches.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
            break;
        }
        case InputEvent::TouchMove: {
            for (auto& t : s.touches)
                if (t.fingerId == e.finger) {
                    // Several moves in one frame add up: from x 10 to 14 and then 17 gives a delta
                    // of 7.
                    t.deltaPosition += e.position - t.position;
                    t.position = e.position;
                    // Began is kept through moves in the same frame, or the game would miss the
                    // start of the touch.
                    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                }
            break;
        }
        case InputEvent::TouchUp: {
            auto it = std::find_if(s.touches.begin(), s.touches.end(),
                                   [&](auto& t) { return t.fingerId == e.finger; });
            // Lifting a finger that is not listed is ignored.
            if (it == s.touches.end()) break;
            if (it->phase == TouchPhase::Began) {
                defer = true;
                break;
            }
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
            it->phase = TouchPhase::Ended;
            break;
        }
        case InputEvent::Scroll:
            s.scroll += e.scroll;
            break;
        }
        // A break inside the switch leaves only the switch, so the flag is needed to end the loop.
        if (defer) break;
        s.queue.pop_front();
    }

    // The mouse as touch 0.
    s.mouseTouch.clear();
    // The up edge is tested as well because held is already false in the frame of release, and the
    // Ended touch must still be reported.
    if (s.down[0] || s.held[0] || s.up[0]) {
        Touch t;
        t.fingerId = 0;
        t.position = s.mouse;
        // No delta on the press frame, so the jump to the press position does not look like a
        // drag. Down and up cannot both be set, since the loop above defers the second edge.
        t.deltaPosition = s.down[0] ? Vector2(0) : s.mouse - s.lastMouse;
        t.phase = s.down[0] ? TouchPhase::Began
                  : s.up[0] ? TouchPhase::Ended
                            : (t.deltaPosition != Vector2(0) ? TouchPhase::Moved : TouchPhase::Stationary);
        s.mouseTouch.push_back(t);
    }
}

void Input::resetStatics() {
    // Drops pending events and held state too; a key held across the reset gives no up edge when
    // it is released.
    st() = State{};
}

} // namespace velmora
