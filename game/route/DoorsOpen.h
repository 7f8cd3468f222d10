#pragma once
// Opens and closes the passenger doors of one train, on the platform side only. Each leaf is a
// plug-sliding door: opening pushes it out from the body, then slides it along the car; closing
// reverses both moves. `doorState` tells the drive when passengers may board.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/drive/DriveOrder.h"

#include <vector>

namespace velmora::game {

class DoorsOpen : public Component {
  public:
    int doorState = -1;                      // -1 closed, 0 moving, 1 open
    std::vector<Ref<GameObject>> door;       // the leaves; set by the owner right after adding this
    std::vector<int> type;                   // 2: leaf under a "Double" parent, else 1
    std::vector<int> doorLR;                 // car side: 1 when the closed local x < 0, else 2
    std::vector<int> doorFB;                 // sliding direction: 1 towards -z, 2 towards +z (0: other)
    float incrementValue = 0.5f;             // local units per second
    float outDistance[2] = {0.1f, 0.02f};    // outward travel by travel kind
    float slideDistance[2] = {0.89f, 0.22f}; // sliding travel by travel kind
    std::vector<float> origX, origZ;         // closed local x and z of each leaf
    // Spawn count of an AI train (its doors move by that number's travel kind); the player's
    // train uses its model number.
    int trainNumber = 0;

    // ---- engine callbacks
    void Start() override; // reads the leaves' closed positions
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }

    // ---- called by the cab door button and the AI trains
    void openDoors();
    void closeDoors();
    Routine DoorOpen(Ref<GameObject> d, int DLR, int DFB, float OGX, float OGZ, int type);
    Routine DoorClose(Ref<GameObject> d, int DLR, int DFB, float OGX, float OGZ);

    // Platform side of the current station: 1 or 2, compared with `doorLR`.
    static int getDoorSide();
    bool isPlayerTrain() const;
    int number() const; // the train number above
    int travelKind() const { return number() == 2 ? 1 : 0; }

  private:
    void refreshButton();
    bool isLastCarLeaf(size_t i) const;
    void settle(int state); // the state the leaves reach, when none moves
};

} // namespace velmora::game
