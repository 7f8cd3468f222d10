#pragma once
// Other trains on the neighbouring track. Decides when an AI train comes, picks its model,
// builds its consist on a spline of "AI Spline Group" ahead of the player and gives it doors and
// sound; each train then runs by itself (AITrainRunning).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

#include <vector>

namespace velmora {
class SplineGroup;
class Spline;
} // namespace velmora

namespace velmora::game {

class AITrainManager : public Component {
  public:
    float trainPos = 0; // the player's front at the last spawn check
    std::vector<Ref<GameObject>> temptrainDoor, trainDoor;
    static inline bool waitFlag = false; // a spawn check is due
    Ref<GameObject> dFirstCar, dLastCar, dSecondCar, dSecondLastCar;
    Ref<GameObject> dsoundObject;
    Ref<GameObject> dummyLight;
    Ref<GameObject> dtrain;
    Ref<GameObject> dMidCar[5];
    int trainIndex = 0; // model of the AI train being built
    int dSpline = 0;    // its spline in "AI Spline Group"
    int cars = 0;       // its middle cars
    int totalDoors = 0;
    int count = 0; // AI trains spawned in this drive
    Ref<SplineGroup> dummy;
    bool initialized = false;

    // Length of the player's spline [route][direction] and of each AI spline [route][index].
    static constexpr float splineLength[4][2] = {
        {0, 0}, {12836.7f, 12859.8f}, {12000, 11992}, {12868, 12868}};
    static constexpr float AIsplineLength[4][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {12836.7f, 12859.8f, 0, 0, 0, 0, 0, 0},
        {12000, 11992, 0, 0, 0, 0, 0, 0},
        {5101, 1557, 1214, 3969, 5101, 1557, 1214, 3969},
    };
    static constexpr double kTier3Interval = 45; // seconds between AI trains in tier 3

    // ---- called by the hub
    void Initialize();
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }

    void TrainInit();
    void trainSetup();
    void doorInit();
    void soundInit();
    Routine tier3Wait();

    // The AI spline for the player's direction and front; `previous` where no band holds.
    static int aiSplineFor(int route, int direction, float front, int previous);
    // Start of the AI first car along its spline, for the player's front and a draw `a`.
    static float firstCarDistance(int route, int aiSpline, float front, float a);
    // The player's front, as the hub computes it, also before the drive runs.
    static float playerFront();
    // AI trains that have passed the player in this drive (kept for the drive's report).
    static int trainsMet();

  private:
    void spawn();
    void firstCarPosition(class DummyTrainWalker& w);
    bool tier3Running_ = false;

    static void resetStatics() { waitFlag = false; }
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "AITrainManager", &AITrainManager::resetStatics);
};

} // namespace velmora::game
