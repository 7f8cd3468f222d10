#pragma once
// Keyboard helpers for desktop players: keys that move the HUD levers by dragging them with the
// player's hand, exactly as a mouse would (the game itself only knows pointer drags).
//   Up / W      throttle up a notch       Down / S    throttle down a notch
//   X           throttle to zero
//   PageUp      brake up a notch          PageDown    brake down a notch (separate brake lever)
#include "app/drive/PlayerHand.h"
#include "engine/core/Component.h"
#include "game/control/ThrottleModel.h"

#include <functional>

namespace velmora::app {

class KeyboardLevers : public Component {
  public:
    float notch = 10;           // counter units per key press
    game::ThrottleModel levers; // counter units per pixel of drag: the throttle's own
    // Current throttle and brake counters (read from the drive).
    std::function<float()> throttleCounter, brakeCounter;

    void Start() override;
    void Update() override;

  private:
    PlayerHand* hand_ = nullptr;
};

} // namespace velmora::app
