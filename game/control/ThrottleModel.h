#pragma once
// How the lever positions become the train's applied speed, one frame at a time: the throttle
// drives the train by it and the autopilot foresees its braking with it, so both follow one law.
// The applied speed approaches the levers' target at a rate factor that falls from `factormax`
// at rest to `factormin` at 100; an emergency stop brakes by the last ordinary frame's factor.
// The applied speed never falls below 0: the followers move by its size, so a shed past rest
// would creep the train on.
#include <algorithm>
#include <cmath>

namespace velmora::game {

struct ThrottleModel {
    float factormax = 1;      // rate factor at standstill
    float factormin = 0.2f;   // rate factor at an applied speed of 100
    float accFactor = 0.4f;   // throttle counter units per pixel of drag
    float brakeFactor = 0.8f; // brake counter units per pixel of drag
    float emergencyRate = 6;  // emergency deceleration per unit of rate factor

    struct State {
        float appliedSpeed = 0;
        float trainSpeed = 0;   // the target the applied speed approaches
        float posFactor = 0;    // rate factor of the last ordinary frame
        float accCounter = 0;   // throttle 0-100
        float brakeCounter = 1; // brake 1-100, advanced braking only
        bool emergency = false; // an emergency stop is running
    };

    float rateFactor(float appliedSpeed) const {
        return factormax + appliedSpeed / 100 * (factormin - factormax);
    }

    // The state one frame of `dt` seconds later.
    State step(State s, bool advanced, float dt) const {
        if (s.emergency) {
            s.appliedSpeed += s.posFactor * -emergencyRate * dt;
            s.accCounter = s.appliedSpeed;
            if (s.appliedSpeed < 0.1f) {
                s.appliedSpeed = 0;
                s.accCounter = 0; // the last frame's fall may pass 0: the lever ends where the train rests
                s.emergency = false;
            }
            return s;
        }
        s.posFactor = rateFactor(s.appliedSpeed);
        // Both laws are tried in turn: a frame that gains past the target sheds again at once.
        if (!advanced) {
            s.trainSpeed = s.accCounter * 0.5f;
            if (s.appliedSpeed < s.trainSpeed) s.appliedSpeed += s.posFactor * 1.5f * dt;
            if (s.appliedSpeed > s.trainSpeed)
                s.appliedSpeed = std::max(s.appliedSpeed - s.posFactor * 2.5f * dt, 0.0f);
        } else {
            s.trainSpeed = std::max((s.accCounter - s.brakeCounter) * 0.5f, 0.0f);
            if (s.appliedSpeed < s.trainSpeed)
                s.appliedSpeed += dt * (s.accCounter / 60 - s.brakeCounter / 100 * s.posFactor);
            if (s.appliedSpeed > s.trainSpeed)
                s.appliedSpeed = std::max(
                    s.appliedSpeed -
                        dt * s.posFactor * ((s.appliedSpeed - s.trainSpeed) / 100 + s.brakeCounter / 30),
                    0.0f);
        }
        return s;
    }

    // Below this applied speed the drive counts the train as standing: the throttle takes it
    // to 0 at the start of its next frame, and the hub stops it at a station.
    static constexpr float restSpeed = 0.01f;

    struct Rest {
        bool rests = false; // false: the levers keep the train moving, or it rolls past the bound
        float metres = 0;   // run from `s` until it rests (up to the bound when it does not)
        int frames = 0;     // frames of `dt` until it rests
    };

    // Where the levers as they stand bring the train to rest, frame by frame of `dt` the way the
    // drive runs it: the throttle's frame (a speed below `restSpeed` taken to 0, then `step`),
    // then the cars move by the new applied speed. It rests in the first frame that leaves the
    // applied speed below `restSpeed` when the levers would not move it on from 0. A frame that
    // gains speed outside an emergency stop means the levers hold it moving: no rest. Looks at
    // most `maxSeconds` ahead. Pure: the same state gives the same answer.
    Rest runToRest(State s, bool advanced, float dt, float maxSeconds = 600) const {
        Rest r;
        if (!(dt > 0)) return r;
        const long bound = std::lround(maxSeconds / dt); // whole frames: 1 s at 1/30 s is 30
        for (long i = 0; i < bound; ++i) {
            if (s.appliedSpeed < restSpeed) s.appliedSpeed = 0;
            const float before = s.appliedSpeed;
            const bool braking = s.emergency;
            s = step(s, advanced, dt);
            r.metres += s.appliedSpeed * dt;
            r.frames = static_cast<int>(i + 1);
            if (s.appliedSpeed < restSpeed && !s.emergency) {
                State from = s;
                from.appliedSpeed = 0;
                r.rests = step(from, advanced, dt).appliedSpeed < restSpeed;
                return r;
            }
            if (!braking && s.appliedSpeed >= before) return r;
        }
        return r;
    }
};

} // namespace velmora::game
