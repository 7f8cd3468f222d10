#pragma once
// One AI train running by itself: it cruises, brakes in steps towards its next station, stands
// there with its doors open, and goes on; it sounds its horn at most once when it meets the
// player, and is removed once it is well behind the player (or at the end of its line).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class DummyTrainWalker;
class DummySoundManager;
class DoorsOpen;

enum class AITrainState { selecting = 0, running = 1, slowing = 2, stopped = 3 };

class AITrainRunning : public Component {
  public:
    static constexpr float kCruise = 30;       // metres per second
    static constexpr float kStep = 0.3f;       // speed change per frame at 30 frames a second
    static constexpr float kBrakeFrom = 200;   // metres before the stop where braking starts
    static constexpr float kPassedBy = 300;    // metres behind the player where it goes
    static constexpr float kEndMargin = 60;    // metres before its spline's end where it goes
    static constexpr float kMeetDistance = 30; // front to front, for the horn
    static constexpr double kDoorsOpen = 15;   // seconds standing with open doors
    static constexpr double kAfterClosing = 2; // seconds from closing to leaving

    float intermediateSpeed = 0; // target speed
    float stoppingDistance = 0;  // next stop, metres along the AI spline
    int trainNumber = 0;         // spawn count in this drive
    int splineNumber = 0;        // index in "AI Spline Group"
    int model = 0;               // train model 1-12
    int speedSlot = 0;           // its slot in DummyTrainWalker::Speed, given back when it goes
    bool hornFlag = true;        // the horn decision is still to be made
    bool initialized = false;
    Ref<DummyTrainWalker> firstCar;
    Ref<DoorsOpen> doors;
    Ref<DummySoundManager> sound;
    AITrainState state = AITrainState::selecting;

    // AI trains alive now, and those that have passed the player in this drive.
    static inline int present = 0;
    static inline int passedPlayer = 0;

    // Target speed while braking at `d` metres before the stop; `current` outside the steps.
    static float brakingTarget(float d, float current);
    // One frame's change of `speed` towards `target` over `dt` seconds.
    static float adjusted(float speed, float target, float dt);
    // The next stop more than 200 m ahead of `at` on route 3's AI spline `spline`; -1 for none.
    static float nextStop3(int spline, float at);
    // Where a train with no station left ahead heads for: beyond its line's end.
    static float noStop(float previous, float lineLength);

    void Awake() override { ++present; }
    void OnDestroy() override;
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }

    Routine waitAtStation();

    static void resetStatics() {
        present = 0;
        passedPlayer = 0;
    }

  private:
    float speed() const;
    void setSpeed(float s) const;
    void findNextStop();
    bool removeIfDone();
    void meet();
    float ahead_ = 0; // the AI train's lead over the player along the player's heading
    bool aheadKnown_ = false;
    bool counted_ = false;

    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "AITrainRunning", &AITrainRunning::resetStatics);
};

} // namespace velmora::game
