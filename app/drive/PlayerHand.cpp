/*
 * Queues pointer and key gestures and plays them from Update, front first, spreading a lever drag
 * over four frames and a key tap or widget press over two. The queueing calls only append; nothing
 * reaches Input until Update runs. step_ and waited_ belong to the gesture at the front and return
 * to zero when it is popped, while from_ keeps the screen point where a lever or widget was
 * pressed.
 */
#include "app/drive/PlayerHand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/HeadlessWorld.h"

namespace velmora::app {

void PlayerHand::dragLever(const std::string& colliderName, float pixelsUp, OnFail onFail) {
    queue_.push_back({Gesture::Lever, colliderName, pixelsUp, KeyCode::None, Vector2(0), std::move(onFail)});
}
void PlayerHand::tapKey(KeyCode key) {
    queue_.push_back({Gesture::Key, "", 0, key});
}
void PlayerHand::pressWidget(const std::string& widgetName, OnFail onFail) {
    queue_.push_back({Gesture::Widget, widgetName, 0, KeyCode::None, Vector2(0), std::move(onFail)});
}
void PlayerHand::pointerDown(Vector2 p) {
    queue_.push_back({Gesture::Down, "", 0, KeyCode::None, p});
}
void PlayerHand::pointerMove(Vector2 p) {
    queue_.push_back({Gesture::Move, "", 0, KeyCode::None, p});
}
void PlayerHand::pointerUp() {
    queue_.push_back({Gesture::Up});
}

// Projects the middle of the collider's bounds rather than its transform, because a touch area's
// box can sit off its origin: buildLevers centres a 2.9 high box 1.45 above it. On failure `out`
// is left as it was.
bool PlayerHand::leverScreenPoint(const std::string& colliderName, Vector2& out) {
    GameObject* hud = GameObject::Find("Camera HUD");
    GameObject* target = GameObject::Find(colliderName);
    Camera* cam = hud ? hud->GetComponent<Camera>() : nullptr;
    if (!cam || !target) return false;
    Vector3 centre = target->transform.position();
    if (auto* box = target->GetComponent<BoxCollider>()) centre = box->worldBounds().center();
    Vector3 s = cam->WorldToScreenPoint(centre);
    out = {s.x, s.y};
    return true;
}

void PlayerHand::Update() {
    if (queue_.empty()) return;
    Gesture& g = queue_.front();
    bool done = true;
    switch (g.kind) {
    case Gesture::Lever:
        // Press, two moves, release: four frames, as a quick finger would.
        if (step_ == 0) {
            // Returning from here keeps step_ at 0, so the lookup runs again next frame; the 600th
            // miss reports and drops the gesture.
            if (!leverScreenPoint(g.name, from_)) {
                // The HUD is hidden (loading, a stop, the pause menu): wait for it as a player would.
                if (++waited_ < kMaxWaitFrames) return;
                std::string reason = "no lever " + g.name + " on screen after " +
                                     std::to_string(kMaxWaitFrames) +
                                     " frames (t=" + std::to_string(Time::time) + ")";
                Log::error(reason);
                // The gesture is popped only after this call, and push_back on a deque keeps
                // references valid, so the callback may queue more gestures.
                if (g.onFail) g.onFail(reason);
                break;
            }
            Input::pointerDown(from_);
            done = false;
        } else if (step_ == 1) {
            // For 80 pixels the moves go 40 and then 80 above the press point, and the release
            // repeats the 80.
            Input::pointerMove(from_ + Vector2(0, g.pixels * 0.5f));
            done = false;
        } else if (step_ == 2) {
            Input::pointerMove(from_ + Vector2(0, g.pixels));
            done = false;
        } else {
            Input::pointerUp(from_ + Vector2(0, g.pixels));
        }
        break;
    case Gesture::Key:
        if (step_ == 0) {
            Input::keyDown(g.key);
            done = false;
        } else {
            Input::keyUp(g.key);
        }
        break;
    case Gesture::Widget: {
        if (step_ == 0) {
            GameObject* w = GameObject::Find(g.name);
            // widgetCenter is a hook that may be unset, so it is tested before the call that fills
            // from_. A widget gets one try, without the wait a lever has.
            if (!w || !HeadlessWorld::widgetCenter || !HeadlessWorld::widgetCenter(*w, from_)) {
                std::string reason = "no widget " + g.name + " to press";
                Log::error(reason);
                if (g.onFail) g.onFail(reason);
                break;
            }
            Input::pointerDown(from_);
            done = false;
        } else {
            Input::pointerUp(from_);
        }
        break;
    }
    case Gesture::Down:
        // Kept because an Up gesture carries no position: it releases where the last Down or Move
        // left the pointer.
        pointer_ = g.position;
        Input::pointerDown(pointer_);
        break;
    case Gesture::Move:
        pointer_ = g.position;
        Input::pointerMove(pointer_);
        break;
    case Gesture::Up:
        Input::pointerUp(pointer_);
        break;
    }
    if (done) {
        queue_.pop_front();
        step_ = 0;
        waited_ = 0;
    } else {
        ++step_;
    }
}

} // namespace velmora::app
