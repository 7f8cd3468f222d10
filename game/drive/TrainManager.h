#pragma once
// Builds the player's train when the drive starts: copies the chosen model's template, names
// the cars, puts a spline follower on every car at its starting distance from the car-length
// table, computes the train's length and hands its doors to a door controller.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace velmora {
class Spline;
}

namespace velmora::game {

class DoorsOpen;
class SplineWalker;

class TrainManager : public Component {
  public:
    Ref<DoorsOpen> doorsOpen;             // added to the train by the door set-up
    bool doorOpenInited = false;          // the door set-up has run
    Ref<SplineWalker> engineSplineWalker; // the first car's follower
    Ref<velmora::Spline> route[2];        // the route's splines, [direction]; given by the hub
    int compartments = 0;                 // middle cars
    int totalDoors = 0;                   // door leaves found on the train
    Ref<GameObject> FirstCar;             // "FirstCarMain"
    float trainlength = 0;
    Ref<GameObject> trainObject; // "User Train"
    Ref<GameObject> LastCar, SecondCar, SecondLastCar;
    Ref<GameObject> MidCar[7];                  // middle cars at 1..compartments
    std::vector<Ref<GameObject>> temptrainDoor; // everything tagged "trainDoor" at set-up
    std::vector<Ref<GameObject>> trainDoor;     // this train's leaves; emptied after set-up
    int train = 0;                              // model 1-12; given by the hub
    int spline = 0;                             // direction 0/1; given by the hub

    // Buffer stop at the start of each route's spline, [route][direction].
    static constexpr float bufferDistance[4][2] = {
        {0, 0},          // route 0
        {3, 32},         // route 1
        {57.7f, 110.5f}, // route 2
        {50, 77},        // route 3
    };

    // Car lengths by model: c0 first car's reference point to the train's front, c1 middle car,
    // c2 gap between cars, c3 second car (0 where it is a middle-car type).
    // clang-format off
    static constexpr float trainArrangement[13][4] = {
        //  c0       c1      c2    c3
        {   0,       0,      0,    0     }, //  -
        {   8.8f,    17.935f, 0.1f, 17.6f  }, //  1
        {   7.9f,    10.6f,  0.1f, 10.19f }, //  2
        {   8.8f,    17.935f, 0.1f, 17.6f  }, //  3
        {   6.43f,   19.74f, 0.1f, 0     }, //  4
        {   6.43f,   19.74f, 0.1f, 0     }, //  5
        {   9.5f,    18,     0.1f, 0     }, //  6
        {   9.8f,    13.7f,  0.2f, 0     }, //  7
        {   10,      17.15f, 0.2f, 17.36f }, //  8
        {   9.6399f, 18.54f, 0.2f, 0     }, //  9
        {   9.6399f, 18.54f, 0.2f, 0     }, // 10
        {   9.6399f, 18.54f, 0.2f, 0     }, // 11
        {   8.8f,    17.935f, 0.1f, 17.6f  }, // 12
    };
    // clang-format on

    // ---- model families
    static bool isTrainSymmetric(int train);    // has a last car
    static bool ifTrainHasSecondCar(int train); // has second and second-last cars

    // ---- called by the hub
    void Initialize();

    void trainSetup(int train);
    float getTrainLength() const;
    void doorInit();

  private:
    SplineWalker* addFollower(GameObject& car, float distance);
};

} // namespace velmora::game
