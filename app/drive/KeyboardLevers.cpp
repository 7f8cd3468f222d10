#include "app/drive/KeyboardLevers.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace velmora::app {

void KeyboardLevers::Start() {
    hand_ = GetComponent<PlayerHand>();
    if (!hand_) hand_ = gameObject()->AddComponent<PlayerHand>();
}

void KeyboardLevers::Update() {
    if (!hand_ || !hand_->idle() || !throttleCounter) return;
    // Held keys repeat: one notch per finished drag. Only a key moves a lever: a counter the
    // game left off its scale is the game's to mend, not a reason to drag.
    const bool up = Input::GetKey(KeyCode::Up) || Input::GetKey(KeyCode::W);
    const bool down = Input::GetKey(KeyCode::Down) || Input::GetKey(KeyCode::S);
    const bool zero = Input::GetKeyDown(KeyCode::X);
    if (up || down || zero) {
        const float acc = std::clamp(throttleCounter(), 0.0f, 100.0f);
        float target = zero ? 0.0f : down ? acc - notch : acc + notch;
        target = std::clamp(target, 0.0f, 100.0f);
        if (target != acc) {
            hand_->dragLever("AccCollider", (target - acc) / levers.accFactor);
            return;
        }
    }
    if (!brakeCounter || !GameObject::Find("brakeCollider")) return;
    const bool bup = Input::GetKey(KeyCode::PageUp), bdown = Input::GetKey(KeyCode::PageDown);
    if (!bup && !bdown) return;
    const float brake = std::clamp(brakeCounter(), 1.0f, 100.0f);
    const float btarget = std::clamp(bdown ? brake - notch : brake + notch, 1.0f, 100.0f);
    if (btarget != brake) hand_->dragLever("brakeCollider", (btarget - brake) / levers.brakeFactor);
}

} // namespace velmora::app
