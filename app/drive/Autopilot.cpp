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
// Frames from a gesture's release until the lever is read where it now stands.
constexpr int kSettleFrames = 2;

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

namespace {
constexpr float kNowhere = 1e9f;
constexpr float kTopSpeed = 50;
// Cruising share of the limit: the throttle settles within a frame's gain of its target, and
// the HUD's whole numbers stay below the limit's.
constexpr float kCruiseShare = 0.97f;

// The limit in force `ahead` metres on from the front.
float limitAhead(const DriveView& v, float ahead) {
    float limit = v.limitApplied;
    for (int i = 0; i < v.limitsAheadCount; ++i)
        if (v.limitsAhead[i].at <= ahead) limit = v.limitsAhead[i].limit;
    return limit;
}

// Distance to go from `speed` down to `down` with the levers as the autopilot works them.
float slowingDistance(float speed, float down, bool advanced) {
    return Autopilot::brakingDistance(speed, advanced) - Autopilot::brakingDistance(down, advanced) +
           speed * kLeverLatency;
}

// The throttle the autopilot approaches the stopping point with: low close to it, so the last
// metres are short and gentle.
float approachCounter(float toStop, float creep) {
    if (toStop < 40) return creep;
    if (toStop < 200) return 30;
    return 100;
}
} // namespace

float Autopilot::legSeconds(const DriveView& v, float cap) {
    const game::ThrottleModel model;
    game::ThrottleModel::State s;
    s.appliedSpeed = v.appliedSpeed;
    s.accCounter = v.accCounter;
    s.brakeCounter = v.brakeCounter;
    const bool adv = v.advancedBraking;
    float pos = 0;
    bool braking = false;
    // Two frames a step: a plan needs the leg's seconds, not its frames, at half the cost.
    constexpr float kStep = 2 * kDt;
    constexpr int kSteps = 15 * 900;
    for (int i = 1; i <= kSteps; ++i) {
        const float toMark = v.toMark - pos;
        const float speed = s.appliedSpeed;
        if (toMark < -15) return kNowhere;
        if (!braking && speed > 0.05f && toMark <= brakingDistance(speed, adv) + speed * kLeverLatency)
            braking = true;
        float acc = 0;
        if (!braking) {
            const float limit = limitAhead(v, pos);
            float target = std::min(cap, limit * kCruiseShare);
            for (int j = 0; j < v.limitsAheadCount; ++j) {
                const DriveView::LimitAhead& l = v.limitsAhead[j];
                const float d = l.at - pos, down = l.limit * 0.95f;
                if (d > 0 && down < speed && d <= slowingDistance(speed, down, adv)) target = 0;
            }
            if (limit > 0 && speed > limit * 0.99f) target = 0;
            acc = std::min(target * 2, approachCounter(toMark, 8));
        }
        s.accCounter = acc;
        s.brakeCounter = adv && braking ? 100.0f : 1.0f;
        s = model.step(s, adv, kStep);
        pos += s.appliedSpeed * kStep;
        if (braking && s.appliedSpeed < 0.01f) {
            if (std::abs(v.toMark - pos) <= 15) return i * kStep;
            braking = false;
        }
    }
    return kNowhere;
}

float Autopilot::cruiseFor(const DriveView& v, float spare) {
    if (!v.timed || v.toMark <= 15) return kTopSpeed;
    const float available = v.timeLeft - spare;
    if (legSeconds(v, kTopSpeed) >= available) return kTopSpeed;
    float lo = 2, hi = kTopSpeed;
    for (int i = 0; i < 8; ++i) {
        const float mid = (lo + hi) / 2;
        if (legSeconds(v, mid) <= available)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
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

float Autopilot::holdPoint(const DriveView& v) const {
    if (!v.signalsApply || v.toSignal <= 0) return kNowhere;
    if (v.signalAspect == 2) return v.toSignal - signalMargin;
    // A caution signal at yellow: its intermediate signal stands at red.
    if (v.signalRole == 2 && v.signalAspect == 1 && v.afterRole == 1 && v.afterAspect == 2)
        return v.toAfter - signalMargin;
    return kNowhere;
}

void Autopilot::drive(const DriveView& v) {
    const float speed = v.appliedSpeed;
    const bool adv = v.advancedBraking;
    const float hold = holdPoint(v);
    const bool forSignal = hold < kNowhere && (v.toMark <= -15 || hold < v.toMark);
    const float toStop = forSignal ? hold : v.toMark;
    if (braking_) {
        // Committed to this stop until the train stands, unless the signal it was for cleared.
        if (brakingForSignal_ && !forSignal) {
            braking_ = false;
            journal_.push_back("signal cleared");
        } else if (speed >= 0.05f) {
            // A drag cut short (the lever at its end stop, say) is made again.
            if (v.accCounter > 0.5f) setThrottle(v, 0);
            if (adv && v.brakeCounter < 99.5f) setBrake(v, 100);
            return;
        } else {
            braking_ = false;
        }
    }
    // Standing inside the stop window: the stop is about to count, nothing to do.
    if (speed < 0.05f && std::abs(v.toMark) <= 14.0f) return;
    // Standing at a red signal: wait for it to clear.
    if (forSignal && speed < 0.05f && toStop < 5) {
        if (v.accCounter > 0.5f) setThrottle(v, 0);
        return;
    }
    const float brakeAt = brakingDistance(speed, adv) + speed * kLeverLatency;
    if (speed > 0.05f && toStop > -15 && toStop <= brakeAt) {
        braking_ = true;
        brakingForSignal_ = forSignal;
        if (forSignal) journal_.push_back("stopping at a red signal");
        setThrottle(v, 0);
        if (adv) setBrake(v, 100);
        return;
    }

    // Speeds to be down to at points ahead: lower limits, and a caution signal that may turn
    // yellow as the train passes it, so the train can still stop short of its intermediate
    // signal.
    struct Slow {
        float at, down;
    };
    Slow slows[DriveView::kLimitsAhead + 1];
    int n = 0;
    for (int i = 0; i < v.limitsAheadCount; ++i)
        slows[n++] = {v.limitsAhead[i].at, v.limitsAhead[i].limit * 0.95f};
    if (v.signalsApply && v.signalRole == 2 && v.signalAspect == 0 && v.afterRole == 1 && v.toSignal > 0)
        slows[n++] = {v.toSignal, stoppingSpeed(v.toAfter - v.toSignal - signalMargin, adv)};

    // Coasting holds for the one point it was started for: once the train is past it or down
    // to its speed, the points ahead are judged afresh.
    if (slowing_ && (speed <= slowingFor_ || v.trainPos >= slowingAt_)) slowing_ = false;
    float target = std::min(cruiseCounter, cruiseCap_ * 2);
    if (v.limitApplied > 0) target = std::min(target, v.limitApplied * 2.0f * kCruiseShare);
    for (int i = 0; i < n; ++i) {
        const Slow& sl = slows[i];
        if (sl.at <= 0) continue;
        const float needed = slowingDistance(speed, sl.down, adv);
        if (!slowing_ && sl.down < speed && sl.at <= needed) {
            slowing_ = true;
            slowingFor_ = sl.down;
            slowingAt_ = v.trainPos + sl.at;
        }
        // Close to the point, hold at its speed rather than gain and coast again.
        if (sl.at <= std::max(needed, 0.0f) + speed + 10) target = std::min(target, sl.down * 2);
    }
    if (slowing_ || (v.limitApplied > 0 && speed > v.limitApplied * 0.99f)) {
        if (v.accCounter > 0.5f) setThrottle(v, 0);
        if (adv) setBrake(v, 60);
        return;
    }
    target = std::min(target, approachCounter(toStop, creepCounter));
    if (v.toMark <= -15 && !forSignal) target = 0; // past the mark: nothing more to gain
    if (adv && v.brakeCounter > 1.5f)
        setBrake(v, 1);
    else if (std::abs(v.accCounter - target) > 2)
        setThrottle(v, target);
}

float Autopilot::stoppingSpeed(float within, bool advanced) {
    float v = 0;
    while (v < kTopSpeed && brakingDistance(v + 0.25f, advanced) + (v + 0.25f) * kLeverLatency <= within)
        v += 0.25f;
    return v;
}

void Autopilot::Update() {
    if (!view || !hand_) return;
    DriveView v = view();
    // One gesture at a time, as one hand would; the lever is read again only once the last
    // gesture's release has reached it.
    if (!hand_->idle()) {
        settle_ = kSettleFrames;
        return;
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }
    double inPhase = Time::time - phaseSince_;
    // The leg's cruising speed, planned afresh every five seconds against its allowance (each
    // plan simulates the rest of the leg a few times: the autopilot's largest cost).
    if ((phase_ == Phase::Driving || phase_ == Phase::Departing) && Time::time - plannedAt_ >= 5.0) {
        plannedAt_ = Time::time;
        cruiseCap_ = cruiseFor(v, spareSeconds);
    }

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
        if (v.night && !v.headlightOn && !headlightAsked_) {
            headlightAsked_ = true;
            hand_->pressWidget("LightB");
            break;
        }
        drive(v);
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
