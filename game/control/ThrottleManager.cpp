/*
 * Turns drags on the throttle and brake levers into counters, and the counters into the train's
 * speed. Update works in a fixed order: it derives the shown speed and limit, reads the pointer,
 * clamps the counters, moves the lever pictures and finally lets speedChange advance the model by
 * one frame. The shown speed therefore comes from the previous frame's step. An emergency stop is
 * started by onEmergencyBrake and carried through speedChange until the model reports its end.
 */
#include "game/control/ThrottleManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/SpeedManager.h"
#include "game/drive/Game.h"
#include "game/drive/SplineWalker.h"
#include "game/route/SignalManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velmora::game {

void ThrottleManager::Initialize() {
    emergencyBrake = false;
    upperSpeedLimit = 100;
    appliedSpeed = trainSpeed = diff = bdiff = 0;
    oldAccCounter = oldBrakeCounter = accCounter = brakeCounter = 0;
    accCounterTranslation = brakeCounterTranslation = 0;
    acceleration = GameObject::Find("Acceleration");
    shaft = GameObject::Find("Shaft");
    accCollider = GameObject::Find("AccCollider");
    brake = GameObject::Find("Brake");
    brakeShaft = GameObject::Find("BrakeShaft");
    brakeCollider = GameObject::Find("brakeCollider");
    if (brake) brake->SetActive(Game::braking == 0);
    // Only the vertical scale is changed; the bar keeps its width and depth.
    if (acceleration) {
        Vector3 s = acceleration->transform.localScale();
        acceleration->transform.setLocalScale({s.x, 0, s.z});
    }
    // This is the angle showThrottle computes for an empty throttle, 340 - 100 * 0.
    if (shaft) shaft->transform.setLocalEulerAngles({340, 0, 0});
    speed = limit = 0;
    SplineWalker::Speed[2] = 0;
    inputFlag = false;
    initialized = true;
}

void ThrottleManager::Update() {
    if (!initialized) return;
    if (Game::signalManager && Game::signalManager->stopTrain) {
        // Held at a buffer stop: the throttle returns to zero.
        inputFlag = true;
        // The flag raised above is needed here, since shaftMovement redraws the throttle only
        // while inputFlag is set.
        accCounter = 0;
        shaftMovement();
    }
    if (appliedSpeed < 0.01f) appliedSpeed = 0;

    const float half = upperSpeedLimit * 0.5f;
    VELMORA_ASSERT(Game::train >= 1 && Game::train <= 12, "no train model " + std::to_string(Game::train));
    const float top = static_cast<float>(SpeedManager::trainMaxSpeed[Game::train]);
    // Applied speed runs to half the lever scale, hence the division by 50. For train 2, 25 gives
    // 25 / 50 * 120 = 60, and with unit 0 it is cut to 37.
    speed = static_cast<int>(appliedSpeed / half * top);
    // Without a speed manager section 0 is read, whose limit is 0 in every table row.
    int section = Game::speedManager ? Game::speedManager->speedCounter : 0;
    limit = static_cast<int>(static_cast<float>(SpeedManager::limitAt(Game::route, Game::spline, section)) /
                             half * top);
    if (Game::unit == 0) {
        speed = static_cast<int>(static_cast<float>(speed) * 0.621371f);
        limit = static_cast<int>(static_cast<float>(limit) * 0.621371f);
    }

    Camera* hud = Game::inputController ? Game::inputController->CameraHUD.get() : nullptr;
    const Vector2 pointer = Input::mousePosition();
    if (hud) r = hud->ScreenPointToRay(pointer);
    if (Input::GetMouseButtonDown(0) && hud) {
        // The culling mask restricts the hit to layers the HUD camera draws. The levers are told
        // apart by object name, so renaming either collider in the scene would disconnect its
        // lever.
        if (Physics::Raycast(r, hitinfo, 1e9f, hud->cullingMask) && hitinfo.gameObject) {
            if (hitinfo.gameObject->name == "AccCollider") {
                initPos = pointer;
                inputFlag = true;
            } else if (hitinfo.gameObject->name == "brakeCollider") {
                binitPos = pointer;
                binputFlag = true;
            }
        }
    }
    if (Input::GetMouseButton(0)) {
        if (inputFlag) {
            // The offset is measured from where the drag began and added to the counter stored
            // then, so it does not build up from frame to frame: a stored 40 with an offset of 15
            // stays at 55 while the finger rests.
            diff = model.accFactor * (pointer.y - initPos.y);
            accCounter = oldAccCounter + diff;
        }
        if (binputFlag) {
            bdiff = model.brakeFactor * (pointer.y - binitPos.y);
            brakeCounter = oldBrakeCounter + bdiff;
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        // Each release stores both counters as the start of the next drag, even if just one lever,
        // or none, was moved.
        oldAccCounter = std::fabs(accCounter);
        oldBrakeCounter = std::fabs(brakeCounter);
        inputFlag = binputFlag = false;
    }
    // Clamping comes first, so neither the pictures nor the model see a counter dragged off its
    // scale.
    limitAccCounter();
    shaftMovement();
    speedChange();
}

void ThrottleManager::limitAccCounter() {
    accCounter = std::clamp(accCounter, 0.0f, upperSpeedLimit);
    brakeCounter = std::clamp(brakeCounter, 1.0f, upperSpeedLimit); // the brake never falls below 1
}

// Both fractions are refreshed on each call, but a lever's picture is redrawn only while its flag
// is set. A brake counter of 50 turns the brake shaft to 50 degrees.
void ThrottleManager::shaftMovement() {
    accCounterTranslation = accCounter / upperSpeedLimit;
    if (inputFlag) showThrottle();
    brakeCounterTranslation = brakeCounter / upperSpeedLimit;
    if (binputFlag) {
        scaleToAngle = 100 * brakeCounterTranslation;
        if (brakeShaft) brakeShaft->transform.setLocalEulerAngles({scaleToAngle, 0, 0});
    }
}

// Computes the fraction afresh because speedChange calls it after the model has altered the
// counter. A counter of 25 gives a bar scale of 0.25, a shaft angle of 315 and the text 25%.
void ThrottleManager::showThrottle() {
    accCounterTranslation = accCounter / upperSpeedLimit;
    if (acceleration) {
        Vector3 s = acceleration->transform.localScale();
        acceleration->transform.setLocalScale({s.x, accCounterTranslation, s.z});
    }
    scaleToAngle = 340 - 100 * accCounterTranslation;
    if (shaft) shaft->transform.setLocalEulerAngles({scaleToAngle, 0, 0});
    if (Game::inputController && Game::inputController->accText)
        Game::inputController->accText->text =
            std::to_string(static_cast<int>(100 * accCounterTranslation)) + "%";
}

void ThrottleManager::speedChange() {
    // The model works on this copy, and its results are written back below. The brake counter is
    // left out, so it stays where the driver put it.
    ThrottleModel::State now{appliedSpeed, trainSpeed, posFactor, accCounter, brakeCounter, emergencyBrake};
    ThrottleModel::State next = model.step(now, Game::braking != 1, Time::deltaTime);
    appliedSpeed = next.appliedSpeed;
    trainSpeed = next.trainSpeed;
    posFactor = next.posFactor;
    accCounter = next.accCounter;
    // Tests the state before the step, so the frame in which the stop ends still updates the
    // lever.
    if (now.emergency) {
        // The lever follows the falling speed, and the next drag starts from it. The finger's flag
        // stays as it was: set, any later press would drag the lever from a stale start.
        oldAccCounter = accCounter;
        showThrottle();
    }
    emergencyBrake = next.emergency;
    // True just in the frame where the stop ends, which gives one penalty per stop however long it
    // lasted.
    if (now.emergency && !next.emergency && Game::penaltyManager) Game::penaltyManager->setPenalty(4);
}

void ThrottleManager::onEmergencyBrake() {
    // The threshold is in applied units, not the figure on the HUD: for train 2 a value of 10
    // shows as 24 before unit conversion. At or below it the button does nothing.
    if (appliedSpeed <= 10) return;
    trainSpeed = 0;
    if (Game::messageSystem) Game::messageSystem->messageQueue(12);
    emergencyBrake = true;
}

} // namespace velmora::game
