#pragma once
// One line-side signal. Its fields come with the route scene; only `currentState` changes while
// a drive runs (the signals' manager sets it, with the aspect texture of the renderer's second
// material).
#include "engine/core/Component.h"

namespace velmora::game {

class Signal : public Component {
  public:
    enum state { green = 0, yellow = 1, red = 2 };            // aspect
    enum type { station = 0, intermediate = 1, caution = 2 }; // role
    enum spline { forward = 0, reverse = 1 };                 // direction of travel it belongs to

    state currentState = red;
    type signalType = station;
    spline direction = forward;
    float position = 0; // metres along its direction's spline
};

} // namespace velmora::game
