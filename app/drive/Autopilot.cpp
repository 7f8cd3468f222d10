#include "app/drive/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::app {
namespace {
constexpr float kDt = 1.0f / 30.0f;
// Four frames pass between deciding and the lever standing where it was dragged.
constexpr float kLeverLatency = 4 * kDt;

// The throttle's own law, with the throttle closed (and the brake full in advanced mode).
float simulateBraking(float v, bool advanced) {
    const game::ThrottleModel model;
    game::ThrottleModel::State s;
    s.appliedSpeed = v;
    s.accCounter = 0;
    s.brakeCounter = advanced ? 100.0f : 1.0f;
    float d = 0;
    while (s.appliedSpeed >= 0.01f) {
        s = model.step(s, advanced, kDt);
        d += s.appliedSpeed * kDt;
    }
    return d;
}
} // namespace

float Autopilot::brakingDistance(float v, bool advanced) {
    // Tabled once per mode at 0.25 m/s steps; interpolated.
    static std::array<std::array<float, 241>, 2> table = [] {
        std::array<std::array<float, 241>, 2> t{};
        for (int m = 0; m < 2; ++m)
            for (int i = 0; i < 241; ++i)
                t[m][i] = simulateBraking(i * 0.25f, m == 1);
        return t;
    }();
    const auto& row = table[advanced ? 1 : 0];
    float x = std::clamp(v, 0.0f, 60.0f) / 0.25f;
    int i = std::min(static_cast<int>(x), 239);
    float f = x - i;
    return row[i] * (1 - f) + row[i + 1] * f;
}

void Autopilot::Start() {
    hand_ = GetComponent<PlayerHand>();
    if (!hand_) hand_ = gameObject()->AddComponent<PlayerHand>();
}

void Autopilot::enter(Phase p, const char* why) {
    phase_ = p;
    phaseSince_ = Time::time;
    journal_.push_back(why);
}

void Autopilot::setThrottle(const DriveView& v, float counter) {
    counter = std::clamp(counter, 0.0f, 100.0f);
    if (std::abs(counter - v.accCounter) < 0.5f && std::abs(counter - wantAcc_) < 0.5f) return;
    wantAcc_ = counter;
    hand_->dragLever("AccCollider", (counter - v.accCounter) / levers_.accFactor);
}

void Autopilot::setBrake(const DriveView& v, float counter) {
    counter = std::clamp(counter, 1.0f, 100.0f);
    if (std::abs(counter - v.brakeCounter) < 0.5f) return;
    wantBrake_ = counter;
    hand_->dragLever("brakeCollider", (counter - v.brakeCounter) / levers_.brakeFactor);
}

void Autopilot::Update() {
    if (!view || !hand_) return;
    DriveView v = view();
    if (!hand_->idle()) return; // one gesture at a time, as one hand would
    double inPhase = Time::time - phaseSince_;

    switch (phase_) {
    case Phase::Opening:
        if (v.running) {
            lastStop_ = v.stopsMade;
            enter(Phase::Departing, "drive running");
        } else if (v.opening && v.doorState == -1 && inPhase > 1.0) {
            hand_->tapKey(KeyCode::O);
            enter(Phase::DoorsOpening, "opening doors at the first station");
        }
        break;
    case Phase::Departing:
    case Phase::Driving: {
        if (v.stopsMade != lastStop_) {
            lastStop_ = v.stopsMade;
            braking_ = false;
            enter(Phase::Stopped, "stopped at a station");
            break;
        }
        if (!v.running || v.finished || !v.hudShown) break;
        float speed = v.appliedSpeed;
        if (braking_) {
            // Committed to this stop until the train stands.
            if (speed >= 0.05f) break;
            braking_ = false;
        }
        // Standing inside the stop window: the stop is about to count, nothing to do.
        if (speed < 0.05f && std::abs(v.toMark) <= 14.0f) break;
        float brakeAt = brakingDistance(speed, v.advancedBraking) + speed * kLeverLatency;
        if (speed > 0.05f && v.toMark > -15 && v.toMark <= brakeAt) {
            braking_ = true;
            setThrottle(v, 0);
            if (v.advancedBraking) setBrake(v, 100);
            break;
        }
        // A lower limit ahead: coast early enough to be down to it where it begins. Coasting
        // is for one limit: once the train is in its section, the next one is judged afresh.
        if (slowing_ && v.nextLimitApplied != slowingFor_) slowing_ = false;
        if (v.nextLimitApplied > 0 && v.nextLimitApplied < speed && v.toNextLimit > 0) {
            float down = v.nextLimitApplied * 0.95f;
            float needed = brakingDistance(speed, v.advancedBraking) -
                           brakingDistance(down, v.advancedBraking) + speed * kLeverLatency;
            if (v.toNextLimit <= needed) {
                slowing_ = true;
                slowingFor_ = v.nextLimitApplied;
            }
        } else {
            slowing_ = false;
        }
        if (slowing_ || (v.limitApplied > 0 && speed > v.limitApplied * 0.99f)) {
            if (v.accCounter > 0.5f) setThrottle(v, 0);
            if (v.advancedBraking) setBrake(v, 60);
            break;
        }
        float target = cruiseCounter;
        if (v.limitApplied > 0) target = std::min(target, v.limitApplied * 2.0f * 0.95f);
        // Close to the mark, a low throttle keeps the last approach short and gentle.
        if (v.toMark < 200) target = std::min(target, v.toMark < 40 ? creepCounter : 30.0f);
        if (v.toMark <= -15) target = 0; // past the mark: nothing more to gain
        if (v.advancedBraking && v.brakeCounter > 1.5f)
            setBrake(v, 1);
        else if (std::abs(v.accCounter - target) > 2)
            setThrottle(v, target);
        if (phase_ == Phase::Departing) enter(Phase::Driving, "accelerating");
        break;
    }
    case Phase::Stopped:
        if (v.doorState == -1 && inPhase > 0.5) {
            hand_->tapKey(KeyCode::O);
            enter(Phase::DoorsOpening, "opening doors");
        }
        break;
    case Phase::DoorsOpening:
        if (v.doorState == 1)
            enter(Phase::Boarding, "doors open");
        else if (v.doorState == -1 && inPhase > 3.0) {
            hand_->tapKey(KeyCode::O); // the press was not taken (e.g. the button was not shown yet)
            phaseSince_ = Time::time;
        }
        break;
    case Phase::Boarding:
        if (inPhase >= doorDwell) {
            hand_->tapKey(KeyCode::C);
            enter(Phase::DoorsClosing, "closing doors");
        }
        break;
    case Phase::DoorsClosing:
        if (v.doorState == -1 && v.departureAllowed && inPhase > 1.0) {
            if (v.finished)
                enter(Phase::Done, "drive done");
            else
                enter(v.running ? Phase::Departing : Phase::WaitRun, "doors closed");
        } else if (v.doorState == 1 && inPhase > 3.0) {
            hand_->tapKey(KeyCode::C);
            phaseSince_ = Time::time;
        }
        break;
    case Phase::WaitRun:
        if (v.running) {
            lastStop_ = v.stopsMade;
            enter(Phase::Departing, "drive running");
        }
        break;
    case Phase::Done:
        break;
    }
}

} // namespace velmora::app
