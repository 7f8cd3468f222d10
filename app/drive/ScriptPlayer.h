#pragma once
// Replays an input script (--input-script) through the player's hand at its game times. Game
// time stops while the drive is paused; the script's clock goes on through the pause in real
// seconds, so a script that pauses can also press on the pause menu.
#include "app/drive/InputScript.h"
#include "app/drive/PlayerHand.h"
#include "engine/core/Component.h"
#include "game/control/ThrottleModel.h"

#include <functional>

namespace velmora::app {

class ScriptPlayer : public Component {
  public:
    InputScript script;
    double startTime = 0;       // game time the script's seconds count from
    game::ThrottleModel levers; // counter units per pixel of drag: the throttle's own
    std::function<float()> throttleCounter, brakeCounter;
    // Told "line N: reason" when an action cannot be played (its widget or lever is not there).
    std::function<void(const std::string&)> onFailure;
    bool done() const { return next_ >= script.actions.size(); }

    // Hands one action to `hand`; a lever drag goes from the lever's position now (0-100).
    static void play(PlayerHand& hand, const ScriptAction& a, const game::ThrottleModel& levers,
                     float throttleNow, float brakeNow, PlayerHand::OnFail failed);

    void Start() override;
    void Update() override;

  private:
    PlayerHand* hand_ = nullptr;
    size_t next_ = 0;
    double pausedSeconds_ = 0; // unscaled time spent at time scale 0
};

} // namespace velmora::app
