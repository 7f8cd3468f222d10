#pragma once
// Where along each route the speed limit changes and what each limit is; the counter of the
// section the train is in, the next limit and the distance to it on the HUD, the high-speed
// zone of route 2, and the overspeed warning with its penalty.
#include "engine/core/Component.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class SpeedManager : public Component {
  public:
    float limitChangeDistance = 0; // end of the current section - the train's front
    int speedCounter = 0;          // section the train is in
    int nextlimit = 0;             // next section's limit as shown, in the chosen unit
    bool speedPenFlag = true;      // no overspeed check is running

    // Top speed shown per model (the full throttle scale).
    static constexpr int trainMaxSpeed[18] = {0,   150, 120, 120, 150, 150, 150, 150, 150,
                                              150, 150, 150, 150, 150, 150, 150, 150, 150};
    // clang-format off
    // Section ends [route][direction][section], metres along the spline; routes 1 and 3 alike.
    static constexpr int speedDistance[4][2][19] = {
        {{0}, {0}},
        {{0, 500, 1750, 2500, 4084, 5100, 6600, 7900, 8700, 11300, 11600, 11900, 12300, 12500, 15000, 15000, 15000, 15000, 15000},
         {0, 562, 762, 962, 1262, 1562, 4162, 4900, 6200, 7700, 8716, 10300, 11050, 12300, 15000, 15000, 15000, 15000, 15000}},
        {{0, 220, 500, 1100, 1400, 1530, 1900, 4200, 4700, 5300, 5500, 6400, 7200, 7530, 9000, 9300, 9800, 11700, 12000},
         {0, 310, 2200, 2700, 3000, 4500, 4800, 5600, 6500, 6700, 7000, 9500, 9900, 10470, 10600, 10900, 11500, 11780, 12000}},
        {{0, 500, 1750, 2500, 4084, 5100, 6600, 7900, 8700, 11300, 11600, 11900, 12300, 12500, 15000, 15000, 15000, 15000, 15000},
         {0, 562, 762, 962, 1262, 1562, 4162, 4900, 6200, 7700, 8716, 10300, 11050, 12300, 15000, 15000, 15000, 15000, 15000}},
    };
    // Section limits [route][direction][section] in applied units (0-50).
    static constexpr int speedLimit[4][2][19] = {
        {{0}, {0}},
        {{0, 15, 30, 20, 50, 30, 20, 40, 35, 50, 40, 30, 20, 10, 10, 50, 50, 50, 50},
         {0, 10, 20, 30, 40, 50, 35, 40, 20, 30, 35, 40, 50, 30, 10, 50, 50, 50, 50}},
        {{0, 10, 20, 30, 20, 10, 20, 50, 50, 30, 10, 40, 25, 10, 40, 10, 20, 45, 10},
         {0, 10, 45, 25, 10, 40, 10, 25, 40, 10, 15, 50, 50, 30, 10, 20, 30, 20, 10}},
        {{0, 15, 30, 20, 50, 30, 20, 40, 35, 50, 40, 30, 20, 10, 10, 50, 50, 50, 50},
         {0, 10, 20, 30, 40, 50, 35, 40, 20, 30, 35, 40, 50, 30, 10, 50, 50, 50, 50}},
    };
    // Section a train starting at a station stands in, [route][direction][first station].
    static constexpr int speedCounterInit[4][2][6] = {
        {{0}, {0}},
        {{0, 1, 3, 5, 7, 9},  {0, 1, 6, 8, 10, 12}},
        {{0, 1, 5, 11, 14, 16}, {0, 1, 4, 6, 10, 16}},
        {{0, 1, 3, 5, 7, 9},  {0, 1, 6, 8, 10, 12}},
    };
    // clang-format on

    // Table reads; route 0 (no drive set up yet) reads zeros.
    static int limitAt(int route, int dir, int section);
    static int distanceAt(int route, int dir, int section);
    // A limit in applied units as the HUD shows it for the drive's train and unit.
    static int shown(int appliedLimit);

    // ---- called by the hub
    void Initialize();
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }
    Routine overspeeding();
};

} // namespace velmora::game
