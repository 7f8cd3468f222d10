#pragma once
// Counts down the time allowed for the current leg and shows it on the HUD.
#include "engine/core/Component.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class TimingManager : public Component {
  public:
    bool initialized = false; // set by the hub's start sequence
    float initTime = 0;       // game time at which the current leg began
    float timeLeft = 0;       // whole seconds left for the leg, negative when late

    // Seconds allowed to reach each station [route][direction][target station]; a fresh copy
    // per drive, as red-signal waits add to it.
    // clang-format off
    static constexpr float travelTimeTable[4][2][7] = {
        {{0}, {0}},
        //  -  -  st2  st3  st4  st5  st6
        {{0, 0, 110, 110, 150, 140, 150},   // route 1, direction 0
         {0, 0, 150, 140, 100, 110, 110}},  // route 1, direction 1
        {{0, 0, 110, 170, 150, 180, 120},   // route 2, direction 0
         {0, 0, 120, 180, 150, 150, 110}},  // route 2, direction 1
        {{0, 0, 110, 110, 150, 140, 150},   // route 3, direction 0
         {0, 0, 150, 140, 100, 110, 110}},  // route 3, direction 1
    };
    // clang-format on
    float travelTime[4][2][7] = {};

    TimingManager();
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }
    float allowance() const; // of the current leg
};

} // namespace velmora::game
