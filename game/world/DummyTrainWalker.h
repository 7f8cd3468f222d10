#pragma once
// Moves one car of an AI train along its spline. All cars of one train share a speed slot, so
// they keep their spacing; the train's AITrainRunning writes the slot's speed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/spline/Spline.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class DummyTrainWalker : public Component {
  public:
    static constexpr int kSlots = 100; // speed slots; slot 0 is never handed out

    Transform* mTransform = nullptr;        // the car's transform, taken at creation
    Ref<velmora::Spline> Spline;            // the AI spline followed
    ClampMode Clamping = ClampMode::Clamp;  // what happens at the spline's ends
    bool SetOrientation = true;             // turn the car along the spline
    bool FastInterpolation = false;         // the spline's fast movement (ours is always fast)
    int walkerIndex = 0;                    // the train's speed slot
    static inline int mDir = 1;             // AI trains only run forwards along their spline
    static inline float Speed[kSlots] = {}; // metres per second, by slot
    float InitialDistance = 0;              // metres along the spline at creation
    float mDistance = 0;                    // current metres along the spline
    float tempSpeed = 0;                    // the slot's speed this frame
    bool leading = false;                   // the train's first car: always placed, it tells the rest
    // Beyond this from the player's first car nothing is drawn: the other cars of a train whose
    // first car is that far keep counting their distance and are placed once it comes nearer.
    static constexpr float kPlaceWithin = 1700;
    static constexpr int kFarEvery = 15; // frames between placements of a far first car

    void Start() override;
    void Update() override;
    int executionOrder() const override { return DriveOrder::movement; }

    // Slots are handed out to live trains and given back when a train goes, so a long drive
    // with many trains never runs past the table. -1 when every slot is taken.
    static int takeSlot();
    static void freeSlot(int slot);
    static bool slotNear(int slot) { return slot > 0 && slot < kSlots ? near_[slot] : true; }
    static bool slotTaken(int slot) { return slot > 0 && slot < kSlots && taken_[slot]; }
    static float slotSpeed(int slot) { return slot >= 0 && slot < kSlots ? Speed[slot] : 0; }

    static void resetStatics() {
        for (int i = 0; i < kSlots; ++i) {
            Speed[i] = 0;
            taken_[i] = false;
            near_[i] = true;
        }
        mDir = 1;
    }

  private:
    Routine startWalking();
    void place(float metres, bool orient = true);
    bool placed_ = false;

    static inline bool taken_[kSlots] = {};
    static inline bool near_[kSlots] = {};
    bool stale_ = false; // moved without being placed
    int farFrames_ = 0;  // frames since a far first car was last placed
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "DummyTrainWalker", &DummyTrainWalker::resetStatics);
};

} // namespace velmora::game
