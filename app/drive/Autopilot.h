#pragma once
// The built-in driver of --autopilot. It reads the drive as a player reads the HUD (distance to
// the mark, speed, limit, door state) and drives only through the player's hand: lever drags
// and door keys. It accelerates, keeps below a known limit, brakes so as to stand on each
// stopping mark, and works the doors at every stop.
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
};

class Autopilot : public Component {
  public:
    std::function<DriveView()> view;
    float cruiseCounter = 100; // throttle for open line
    float creepCounter = 8;    // throttle to close a short gap
    float doorDwell = 4;       // seconds the doors stay open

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
    bool slowing_ = false; // coasting down to the next section's limit
    float slowingFor_ = 0; // that limit
    std::vector<std::string> journal_;
    void enter(Phase p, const char* why);
    void setThrottle(const DriveView& v, float counter);
    void setBrake(const DriveView& v, float counter);
};

} // namespace velmora::app
