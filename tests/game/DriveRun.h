#pragma once
// A drive in a test route scene, taken through its opening sequence the way a player does it:
// doors opened with O, closed with C. Tests then place the train and watch the hub.
#include "engine/testing/HeadlessWorld.h"
#include "tests/game/GameTestSupport.h"

namespace velmora::gametest {

class DriveRun : public PrefsTest {
  protected:
    std::unique_ptr<HeadlessWorld> world;

    void SetUp() override;
    // A fresh engine at another frame time, with the test scenes registered again.
    // `realRoutes`: the authored route scenes and train models instead of the test stand-ins.
    void newWorld(double frameSeconds, bool realRoutes = false);
    void TearDown() override;
    // Loads "Route" + the chosen route and steps until the opening sequence waits for the doors.
    void load();
    // The opening: doors opened and closed; returns once the drive runs.
    void openingSequence();
    void startQuick(int route, int train, int cars, int from, int to, bool roam = false);
    // Puts the train's front `metres` along the spline and lets one frame pass.
    void placeFront(float metres);
    // The same with the front exactly at `metres` as the hub computes it (boundary rows); the
    // train must stand still, or the frame moves it off again.
    void placeFrontExactly(float metres);
    float front() const;
    float mark(int station) const;
    int doorState() const;
    // Steps until the doors report `state`; false after 20 s.
    bool waitDoors(int state);

    // ---- driving as a player does: through the HUD levers
    // Where a lever's touch area is on screen, as the HUD camera shows it; (-1, -1) when absent.
    static Vector2 leverPoint(const char* collider);
    // Drags the throttle from where it stands to `counter`.
    void throttleTo(float counter);
    // Metres the train still rolls from `v` with the throttle closed (simple braking).
    static float brakingDistance(float v);
    // Drives to the current target and stands within the stop window; false after `limit` s.
    bool driveToTarget(float cruise, double limit = 400);
};

} // namespace velmora::gametest
