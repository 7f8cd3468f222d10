/*
 * Walks the script's actions in order and turns each into one gesture for the PlayerHand on the
 * same object, which Start must have found or added first. An action waits for its time and for an
 * idle hand, so it may play late but is not skipped. done() turns true once the last action is
 * handed over, before its gesture has finished.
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

void ScriptPlayer::Update() {
    // Actions due now are handed over in order; the hand plays them one gesture at a time, so a
    // lever drag reads the lever where the previous drag left it.
    while (!done() && hand_->idle() && Time::time - startTime + 1e-9 >= script.actions[next_].at) {
        const ScriptAction& a = script.actions[next_++];
        PlayerHand::OnFail failed;
        if (onFailure)
            failed = [report = onFailure, line = a.line](const std::string& reason) {
                report("line " + std::to_string(line) + ": " + reason);
            };
        switch (a.kind) {
        case ScriptAction::Throttle: {
            // The drag covers the gap between counter and target: from 20 to 60 at 0.5 units a
            // pixel is 80 pixels up.
            float now = throttleCounter ? throttleCounter() : 0;
            hand_->dragLever("AccCollider", (a.percent - now) / levers.accFactor, failed);
            break;
        }
        case ScriptAction::Brake: {
            // Targets below 1 count as 1, which is also the reading assumed without a counter.
            float now = brakeCounter ? brakeCounter() : 1;
            hand_->dragLever("brakeCollider", (std::max(a.percent, 1.0f) - now) / levers.brakeFactor, failed);
            break;
        }
        case ScriptAction::Key:
            hand_->tapKey(a.key);
            break;
        case ScriptAction::Press:
            hand_->pressWidget(a.widget, failed);
            break;
        case ScriptAction::PointerDown:
            hand_->pointerDown(a.position);
            break;
        case ScriptAction::PointerMove:
            hand_->pointerMove(a.position);
            break;
        case ScriptAction::PointerUp:
            hand_->pointerUp();
            break;
        }
    }
}

} // namespace velmora::app
