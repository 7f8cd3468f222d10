/*
 * Works out the leg's remaining seconds each frame from its start time and this drive's own copy
 * of the allowances, and shows them on the HUD.
 */
#include "game/scoring/TimingManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/drive/Game.h"
#include "game/scoring/CompletionManager.h"

#include <cmath>
#include <cstring>
#include <string>

namespace velmora::game {

TimingManager::TimingManager() {
    std::memcpy(travelTime, travelTimeTable, sizeof travelTime);
}

float TimingManager::allowance() const {
    VELMORA_ASSERT(Game::route >= 0 && Game::route <= 3 && Game::spline >= 0 && Game::spline <= 1,
                   "no route " + std::to_string(Game::route));
    return travelTime[Game::route][Game::spline][Game::stationSlot(Game::stCount)];
}

void TimingManager::Update() {
    if (!initialized) return;
    Text* text = Game::inputController ? Game::inputController->timeText.get() : nullptr;
    // The starting station and anything past the last have no leg to time, so the text is hidden.
    if (Game::stCount != Game::startingStation && Game::stCount <= Game::endingStation) {
        if (text && !text->gameObject()->activeSelf() && !Game::freeRoamActive)
            text->gameObject()->SetActive(true);
        // Otherwise this would overwrite the countdown on screen.
        if (Game::completionManager && Game::completionManager->timeSpinFlag) return;
        // With 110 allowed and 30.5 gone, 79.5 becomes 79. Truncation goes toward zero, so -0.5
        // reads 0, already in red.
        timeLeft = std::trunc(allowance() - static_cast<float>(Time::time - initTime));
        if (text) {
            text->text = std::to_string(static_cast<int>(timeLeft));
            text->color = timeLeft > 0 ? Color::bytes(255, 207, 0) : Color::bytes(255, 0, 0);
        }
    } else if (text) {
        text->gameObject()->SetActive(false);
    }
}

} // namespace velmora::game
