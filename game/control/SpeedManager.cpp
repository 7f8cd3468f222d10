/*
 * Tracks which speed-limit section of the route the train is in and warns and penalises a driver
 * who goes too fast. Initialize picks the first section from the starting station; Update compares
 * the train's position with the section's end, moves the counter on and refreshes the HUD.
 * ThrottleManager reads that counter to work out the limit in force, and Update compares the
 * resulting limit and speed to start the overspeeding coroutine.
 */
#include "game/control/SpeedManager.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/control/InputController.h"
#include "game/control/ThrottleManager.h"
#include "game/drive/Game.h"
#include "game/route/SignalManager.h"
#include "game/scoring/MessageSystem.h"
#include "game/scoring/PenaltyManager.h"
#include "game/world/SoundManager.h"

#include <string>

namespace velmora::game {
namespace {
// The bounds are the dimensions of the section tables, so 18 is the last section that can be read.
void checkIndex(int route, int dir, int section) {
    VELMORA_ASSERT(route >= 0 && route <= 3 && dir >= 0 && dir <= 1 && section >= 0 && section <= 18,
                   "no section " + std::to_string(section) + " of route " + std::to_string(route));
}
} // namespace

int SpeedManager::limitAt(int route, int dir, int section) {
    checkIndex(route, dir, section);
    return speedLimit[route][dir][section];
}

int SpeedManager::distanceAt(int route, int dir, int section) {
    checkIndex(route, dir, section);
    return speedDistance[route][dir][section];
}

// Uses the same steps and truncations as ThrottleManager::Update, so the announced limit matches
// the one later in force. For train 1, an applied limit of 40 gives 40 / 50 * 150 = 120, and with
// unit 0 it becomes 74.
int SpeedManager::shown(int appliedLimit) {
    VELMORA_ASSERT(Game::train >= 1 && Game::train <= 12, "no train model " + std::to_string(Game::train));
    float half = Game::throttleManager ? Game::throttleManager->upperSpeedLimit * 0.5f : 50.0f;
    int v = static_cast<int>(static_cast<float>(appliedLimit) / half *
                             static_cast<float>(trainMaxSpeed[Game::train]));
    if (Game::unit == 0) v = static_cast<int>(static_cast<float>(v) * 0.621371f);
    return v;
}

void SpeedManager::Initialize() {
    // Only a first station equal to the last (free roam allows it) starts at 6, past the table.
    int st = Game::stationSlot(Game::startingStation);
    if (st > 5) {
        Log::error("a drive starting at station 6 takes station 5's first section");
        st = 5;
    }
    speedCounter = speedCounterInit[Game::route][Game::spline][st];
    nextlimit = shown(limitAt(Game::route, Game::spline, speedCounter + 1));
}

void SpeedManager::Update() {
    if (!Game::isRunning || !Game::signalManager) return;
    const float trainPos = Game::signalManager->trainPos;
    InputController* hud = Game::inputController;
    limitChangeDistance = static_cast<float>(distanceAt(Game::route, Game::spline, speedCounter)) - trainPos;
    if (hud && hud->limitDistanceText) {
        // Below 1 both tests hold: the text is written and its object then hidden, until the next
        // section's end is near.
        if (limitChangeDistance < 200) {
            hud->limitDistanceText->gameObject()->SetActive(true);
            hud->limitDistanceText->text = std::to_string(static_cast<int>(limitChangeDistance));
        }
        if (limitChangeDistance < 1) hud->limitDistanceText->gameObject()->SetActive(false);
    }
    // Moves on by at most one section per frame and stops at 18, the end of the table.
    if (trainPos > static_cast<float>(distanceAt(Game::route, Game::spline, speedCounter)) &&
        speedCounter < 18) {
        ++speedCounter;
        if (!Game::freeRoamActive && Game::soundManager) Game::soundManager->playNotification(1);
        if (hud && hud->limitLabelPack && Game::scriptObject)
            if (auto* hub = Game::scriptObject->GetComponent<Game>())
                hub->StartCoroutine(hub->blink(hud->limitLabelPack, 5));
        if (Game::route == 2) {
            // The zone lasts one section: entering section 7 (11 in the other direction) sets the
            // flag, and entering the next one clears it.
            const int begins = Game::spline == 0 ? 7 : 11;
            if (speedCounter == begins || speedCounter == begins + 1) {
                const bool entering = speedCounter == begins;
                Game::signalManager->withinHighSpeedZone = entering;
                if (Game::messageSystem) Game::messageSystem->messageQueue(entering ? 6 : 7);
            }
        }
        // At section 18 there is no next entry to read, so nextlimit and its text keep their last
        // value.
        if (speedCounter <= 17) {
            nextlimit = shown(limitAt(Game::route, Game::spline, speedCounter + 1));
            if (hud && hud->nextLimitText) hud->nextLimitText->text = std::to_string(nextlimit);
        }
    }
    if (Game::throttleManager && Game::throttleManager->limit < Game::throttleManager->speed &&
        speedPenFlag) {
        // Cleared before the coroutine starts, so later frames cannot start a second check
        // alongside it.
        speedPenFlag = false;
        StartCoroutine(overspeeding());
    }
}

// The penalty depends on the speed at the end of the five seconds, not on what happened in
// between. Raising the flag again lets a train still over the limit be warned and checked anew.
Routine SpeedManager::overspeeding() {
    if (Game::messageSystem) Game::messageSystem->messageQueue(10);
    co_await seconds(5);
    if (Game::throttleManager && Game::throttleManager->limit < Game::throttleManager->speed &&
        Game::penaltyManager)
        Game::penaltyManager->setPenalty(3);
    speedPenFlag = true;
}

} // namespace velmora::game
