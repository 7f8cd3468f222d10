#pragma once
// Follows the player's train along the route. For now it holds the train's front `trainPos`,
// opens the drive (the departure signal, the leg timer) and checks the buffer stops at both
// ends of the track; the line-side signals themselves come with the signals.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/drive/DriveOrder.h"
#include "game/route/Signal.h"

#include <array>
#include <vector>

namespace velmora::game {

class SignalManager : public Component {
  public:
    using state = Signal::state;
    static constexpr state green = Signal::green, yellow = Signal::yellow, red = Signal::red;

    Ref<GameObject> signalDisp; // the HUD signal panel ("SignalDisp")
    float trainPos = 0;         // the train's front along the spline; written by the hub
    float signalDistance = 0;
    int signalCounter = 0;                      // signal being approached
    int startingStation = 0, endingStation = 0; // given by the hub
    bool ApproachingRedSignal = false;
    bool ApproachingStation = false;
    bool CaughtInCaution = false;
    bool stopTrain = false;     // a buffer collision was handled and the train is still there
    bool MissedStation = false; // set by the opening shot; only the line-side signals (to come) clear it
    bool withinHighSpeedZone = false;

    // Slots 1-18: the signals of the drive's direction, found by name at the opening shot;
    // slots 0 and 19 stay empty.
    std::array<Ref<Signal>, 20> routeSignal{};
    std::vector<Ref<Signal>> interSignal, cautionSignal; // in route order, six of each

    // First signal to approach for each starting station.
    static constexpr int initCounter[7] = {0, 1, 4, 7, 10, 13, 15};

    // Buffer limits [route][direction]: the rear limit is tested against the train's tail when
    // it runs backwards, the front limit against its front when it runs forwards.
    struct BufferLimits {
        float rear, front;
    };
    // clang-format off
    static constexpr BufferLimits bufferLimits[4][2] = {
        {{0, 0},         {0, 0}},          // route 0: no check
        {{3, 12836.5f},  {30.88f, 12859.5f}}, // route 1: forward, reverse
        {{57.63f, 11890.3f}, {110.6f, 11934}},  // route 2
        {{48, 12785},    {77.3f, 12814}},     // route 3
    };
    // clang-format on

    // ---- called by the hub
    void Initialize();
    void openingShotSignal();
    // ---- called here and by the stop evaluation
    void ChangeSignalState(int counter, state s);
    void signalDisplay(bool on);

    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }
    void bufferCheck();

  private:
    void crash();
};

} // namespace velmora::game
