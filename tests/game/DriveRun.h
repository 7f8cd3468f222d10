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
    void newWorld(double frameSeconds);
    void TearDown() override;
    // Loads "Route" + the chosen route and steps until the opening sequence waits for the doors.
    void load();
    // The opening: doors opened and closed; returns once the drive runs.
    void openingSequence();
    void startQuick(int route, int train, int cars, int from, int to, bool roam = false);
    // Puts the train's front `metres` along the spline and lets one frame pass.
    void placeFront(float metres);
    float front() const;
    float mark(int station) const;
    int doorState() const;
    // Steps until the doors report `state`; false after 20 s.
    bool waitDoors(int state);
};

} // namespace velmora::gametest
