#pragma once
// The player's hand for scripted and autopilot drives: turns "drag the throttle up 80 pixels",
// "tap O" or "press the door button" into real pointer and key events, one step a frame, so the
// game sees exactly what a person's mouse or finger would give it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

#include <deque>
#include <functional>
#include <string>

namespace velmora::app {

class PlayerHand : public Component {
  public:
    // Told, with the reason, when a gesture cannot be made (the widget is missing, the lever did
    // not come on screen in time); the gesture is dropped and the next one goes on.
    using OnFail = std::function<void(const std::string& reason)>;
    // Presses the named lever's touch area (a collider seen by the HUD camera) and drags it
    // `pixelsUp` pixels (negative: down).
    void dragLever(const std::string& colliderName, float pixelsUp, OnFail onFail = {});
    void tapKey(KeyCode key);
    void pressWidget(const std::string& widgetName, OnFail onFail = {});
    void pointerDown(Vector2 p);
    void pointerMove(Vector2 p);
    void pointerUp();
    bool idle() const { return queue_.empty(); }
    // Where the named lever's touch area is on screen; false when it is not there.
    static bool leverScreenPoint(const std::string& colliderName, Vector2& out);

    void Update() override;

  private:
    struct Gesture {
        enum Kind { Lever, Key, Widget, Down, Move, Up } kind;
        std::string name;
        float pixels = 0;
        KeyCode key = KeyCode::None;
        Vector2 position{0};
        OnFail onFail;
    };
    std::deque<Gesture> queue_;
    int step_ = 0;
    int waited_ = 0;
    static constexpr int kMaxWaitFrames = 600; // 20 s at 30 frames a second
    Vector2 from_{0};
    Vector2 pointer_{0};
};

} // namespace velmora::app
