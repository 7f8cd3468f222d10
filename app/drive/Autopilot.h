#pragma once
// The built-in driver of --autopilot. It reads the drive as a player reads the HUD (distance to
// the mark, speed, limit, door state) and drives only through the player's hand: lever drags
// and door keys. It accelerates, keeps below a known limit, brakes so as to stand on each
// stopping mark, and works the doors at every stop. It obeys the line-side signals as the HUD's
// signal card shows them (stands short of a red signal until it clears, slows for a caution at
// yellow) and paces each leg to arrive with a little of the allowance to spare.
#include "app/drive/PlayerHand.h"
#include "engine/core/Component.h"
#include "game/control/ThrottleModel.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora::app {

// What the autopilot reads each frame.
struct DriveView {
    bool running = false;   // the drive runs (HUD shown, signal cleared)
    bool armed = false;     // a stop would be detected now
    bool opening = false;   // the opening sequence waits for the doors
    int stopsMade = 0;      // station of the last stop (changes at every stop)
    float toMark = 0;       // metres from the train's front to the stopping mark, ahead > 0
    float trainPos = 0;     // the train's front, metres along the spline
    float appliedSpeed = 0; // applied units (metres per second along the spline)
    float accCounter = 0;   // throttle position 0-100
    float brakeCounter = 1; // brake position 1-100
    bool advancedBraking = false;
    float limitApplied = 0;       // limit in force in applied units; 0 when none is known
    float nextLimitApplied = 0;   // the next section's limit, applied units; 0 when none
    float toNextLimit = 1e9f;     // metres from the train's front to where it begins
    int doorState = -1;           // -1 closed, 0 moving, 1 open
    bool departureAllowed = true; // the stop routine has cleared the way
    bool finished = false;        // last stop handled or drive over
    bool hudShown = true;         // the levers are on screen
    bool night = false;           // the drive is at night: a driver runs with the head light on
    bool headlightOn = false;

    // Line-side signals, as the HUD's signal card shows them: the signal being approached and
    // the one after it. An aspect is 0 green, 1 yellow, 2 red, -1 no signal there; a role is 0
    // station, 1 intermediate, 2 caution.
    bool signalsApply = false; // the drive obeys signals (not in free roam)
    int signalAspect = -1;
    int signalRole = -1;
    float toSignal = 1e9f; // metres from the train's front to it, ahead > 0
    int afterAspect = -1;
    int afterRole = -1;
    float toAfter = 1e9f;

    // The leg's allowance: whole seconds left, while the leg timer runs.
    bool timed = false;
    float timeLeft = 0;

    // The limit sections after the current one, in order: where each begins (metres ahead of
    // the front) and its limit in applied units.
    struct LimitAhead {
        float at = 0;
        float limit = 0;
    };
    static constexpr int kLimitsAhead = 8;
    LimitAhead limitsAhead[kLimitsAhead];
    int limitsAheadCount = 0;
};

class Autopilot : public Component {
  public:
    std::function<DriveView()> view;
    float cruiseCounter = 100; // throttle for open line
    float creepCounter = 8;    // throttle to close a short gap
    float doorDwell = 4;       // seconds the doors stay open
    float signalMargin = 10;   // metres short of a red signal the train stands
    float spareSeconds = 12;   // of the leg's allowance left on arrival: perfect timing

    enum class Phase {
        Opening,
        Driving,
        Stopped,
        DoorsOpening,
        Boarding,
        DoorsClosing,
        WaitRun,
        Departing,
        Done
    };
    Phase phase() const { return phase_; }
    const std::vector<std::string>& journal() const { return journal_; }

    // Braking distance from `v` with the throttle closed (and the brake full in advanced mode),
    // by the throttle's own law at 30 frames a second.
    static float brakingDistance(float v, bool advanced);
    // Seconds until the train stands on the mark, driving from `v` as the autopilot drives
    // with its speed held at or below `cap` (applied units); a large number when it never does.
    static float legSeconds(const DriveView& v, float cap);
    // The lowest cruising speed that still arrives with `spare` seconds of the allowance left;
    // the top speed when none does or no allowance runs.
    static float cruiseFor(const DriveView& v, float spare);

    void Start() override;
    void Update() override;

  private:
    PlayerHand* hand_ = nullptr;
    game::ThrottleModel levers_; // counter units per pixel of drag: the throttle's own
    Phase phase_ = Phase::Opening;
    float wantAcc_ = 0;
    float wantBrake_ = 1;
    double phaseSince_ = 0;
    int lastStop_ = -1;
    bool braking_ = false;
    bool headlightAsked_ = false; // the head light is pressed on once a drive, not fought over
    bool brakingForSignal_ = false;
    bool slowing_ = false; // coasting down to the next section's limit
    float slowingFor_ = 0; // that limit
    float cruiseCap_ = 50; // applied units: the leg's planned cruising speed
    double plannedAt_ = -1e9;
    int settle_ = 0; // frames to wait before the levers are read again
    std::vector<std::string> journal_;
    float slowingAt_ = 0; // where that point is, along the spline
    void enter(Phase p, const char* why);
    // Metres ahead where the train must stand for a signal; far away when none holds it.
    float holdPoint(const DriveView& v) const;
    void drive(const DriveView& v);
    // The highest speed the train stops from within `within` metres.
    static float stoppingSpeed(float within, bool advanced);
    void setThrottle(const DriveView& v, float counter);
    void setBrake(const DriveView& v, float counter);
};

} // namespace velmora::app
