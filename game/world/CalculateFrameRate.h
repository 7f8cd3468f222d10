#pragma once
// Frame-time sampler for the drive's automatic graphics check: every tenth frame's duration.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "game/drive/DriveOrder.h"

namespace velmora::game {

class CalculateFrameRate : public Component {
  public:
    bool running = false;
    static inline float average = 0; // mean sampled frame time, seconds
    float total_time = 0;
    int total_frames = 0;
    int counter = 0;

    void Awake() override { average = 0; }
    void Update() override;
    int executionOrder() const override { return DriveOrder::readers; }

    static void resetStatics() { average = 0; }

  private:
    static inline const bool staticsRegistered_ =
        Statics::registerReset(StaticsKind::Level, "CalculateFrameRate", &CalculateFrameRate::resetStatics);
};

} // namespace velmora::game
