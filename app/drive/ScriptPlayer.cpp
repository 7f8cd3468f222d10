/*
 * Feeds a script's actions to the player's hand as they fall due. Start finds or adds the hand,
 * Update runs the clock and takes actions in order, and play turns each into a gesture. Start has
 * to come before Update, which works through that hand.
 */
#include "app/drive/ScriptPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace velmora::app {

void ScriptPlayer::Start() {
    hand_ = GetComponent<PlayerHand>();
    if (!hand_) hand_ = gameObject()->AddComponent<PlayerHand>();
}

void ScriptPlayer::play(PlayerHand& hand, const ScriptAction& a, const game::ThrottleModel& levers,
                        float throttleNow, float brakeNow, PlayerHand::OnFail failed) {
    switch (a.kind) {
    case ScriptAction::Throttle:
        // Remaining percent over percent per pixel gives the drag in pixels: 20 to 60 at a factor
        // of 0.5 is 80; a lower target gives a negative drag.
        hand.dragLever("AccCollider", (a.percent - throttleNow) / levers.accFactor, std::move(failed));
        break;
    case ScriptAction::Brake:
        // The target is at least 1, so a scripted 0 from 41 drags by -40 / brakeFactor.
        hand.dragLever("brakeCollider", (std::max(a.percent, 1.0f) - brakeNow) / levers.brakeFactor,
                       std::move(failed));
        break;
    case ScriptAction::Key:
        hand.tapKey(a.key);
        break;
    case ScriptAction::Press:
        hand.pressWidget(a.widget, std::move(failed));
        break;
    case ScriptAction::PointerDown:
        hand.pointerDown(a.position);
        break;
    case ScriptAction::PointerMove:
        hand.pointerMove(a.position);
        break;
    case ScriptAction::PointerUp:
        hand.pointerUp();
        break;
    }
}

void ScriptPlayer::Update() {
    if (Time::timeScale == 0) pausedSeconds_ += Time::unscaledDeltaTime;
    const double now = Time::time - startTime + pausedSeconds_;
    // Actions due now are handed over in order; the hand plays them one gesture at a time, so a
    // lever drag reads the lever where the previous drag left it.
    while (!done() && hand_->idle() && now + 1e-9 >= script.actions[next_].at) {
        // Advancing before the action plays means a failed one is not retried.
        const ScriptAction& a = script.actions[next_++];
        PlayerHand::OnFail failed;
        if (onFailure)
            failed = [report = onFailure, line = a.line](const std::string& reason) {
                report("line " + std::to_string(line) + ": " + reason);
            };
        play(*hand_, a, levers, throttleCounter ? throttleCounter() : 0, brakeCounter ? brakeCounter() : 1,
             std::move(failed));
    }
}

} // namespace velmora::app
