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
    // Held keys repeat: one notch per finished drag.
    float acc = throttleCounter();
    float target = acc;
    if (Input::GetKey(KeyCode::Up) || Input::GetKey(KeyCode::W)) target = acc + notch;
    if (Input::GetKey(KeyCode::Down) || Input::GetKey(KeyCode::S)) target = acc - notch;
    if (Input::GetKeyDown(KeyCode::X)) target = 0;
    target = std::clamp(target, 0.0f, 100.0f);
    if (target != acc) {
        hand_->dragLever("AccCollider", (target - acc) / levers.accFactor);
        return;
    }
    if (!brakeCounter || !GameObject::Find("brakeCollider")) return;
    float brake = brakeCounter();
    float btarget = brake;
    if (Input::GetKey(KeyCode::PageUp)) btarget = brake + notch;
    if (Input::GetKey(KeyCode::PageDown)) btarget = brake - notch;
    btarget = std::clamp(btarget, 1.0f, 100.0f);
    if (btarget != brake) hand_->dragLever("brakeCollider", (btarget - brake) / levers.brakeFactor);
}

} // namespace velmora::app
