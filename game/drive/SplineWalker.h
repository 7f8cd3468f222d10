#pragma once
// Moves its object along a spline by a distance each frame. Followers share per-slot speed and
// direction tables: slot 0 stands still, slot 1 is for objects tagged "DummyTrain", slot 2 is the
// player's train, so every car of the train moves by the same distance each frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/spline/Spline.h"
#include "game/drive/DriveOrder.h"

#include <cstdint>

namespace velmora::game {

class SplineWalker : public Component {
  public:
    Ref<velmora::Spline> Spline;           // the spline followed
    ClampMode Clamping = ClampMode::Clamp; // what happens at the spline's ends
    bool SetOrientation = true;            // turn the object along the spline
    bool FastInterpolation = false;        // the spline's fast movement (ours is always fast)
    float InitialDistance = 0;             // metres along the spline at the start
    float mDistance = 0;                   // current metres along the spline; writable from outside
    int walkerIndex = 2;                   // slot

    // Shared by all followers, indexed by slot; 0 at program start.
    static inline float Speed[3] = {0, 0, 0}; // metres per second along the spline
    static inline int mDir[3] = {0, 0, 0};    // +1 along the spline, -1 backwards
    static inline float tempSpeed = 0;        // scratch copies of the current follower's slot
    static inline int tempDir = 0;

    void Start() override;
    void Update() override;
    int executionOrder() const override { return DriveOrder::movement; }

    static void resetStatics() {
        for (int i = 0; i < 3; ++i) {
            Speed[i] = 0;
            mDir[i] = 0;
        }
        tempSpeed = 0;
        tempDir = 0;
    }

  private:
    Routine startWalking();
    void place(float metres);

    // What the last placement left: placing again at the same distance on the same spline, with
    // nothing moved here or above since, would set the same values, so it is skipped.
    struct Placed {
        const Transform* transform = nullptr;
        const velmora::Spline* spline = nullptr;
        float metres = 0;
        bool oriented = false;
        uint64_t worldChanges = 0;
    };
    Placed placed_;

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "SplineWalker", &SplineWalker::resetStatics);
};

} // namespace velmora::game
